#include "app/qt/command_button.h"

#include "app/platform/look.h"

#include <QPainter>
#include <qdrawutil.h>

#include <cstdint>

namespace {

// Dark on light colours, light on dark ones (the blank).
QColor markOn(const QColor &color)
{
    const Colour mark = look::markOn(Colour { std::uint8_t(color.red()), std::uint8_t(color.green()),
                                              std::uint8_t(color.blue()) });
    return QColor(mark.red, mark.green, mark.blue);
}

} // namespace

PaintedButton::PaintedButton(QWidget *parent) : QPushButton(parent)
{
    // Not marked opaque, although the bevel and the fill cover the button:
    // at a fractional scale (150 %) its edge falls inside a device pixel that
    // it paints only in part, and a window told that the button paints it
    // leaves the rest unpainted, black with some styles.
    m_backColor = palette().color(QPalette::Button);
}

void PaintedButton::setBackColor(const QColor &color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void PaintedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool sunken = isDown();
    const QBrush fill(m_backColor);
    qDrawWinButton(&painter, rect(), palette(), sunken, &fill);

    QRect textRect = rect().adjusted(2, 2, -2, -2);
    if (sunken)
        textRect.translate(1, 1);
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    } else {
        // Disabled captions are embossed: a light copy below right, then grey.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
    }
    painter.drawText(textRect, Qt::AlignCenter, text());

    if (hasFocus()) {
        // A dotted rectangle around the caption area, whatever the style
        // would draw: dark on light colours, light on dark ones (the blank).
        QPen pen(markOn(m_backColor), 0, Qt::CustomDashLine);
        pen.setDashPattern({ 1, 1 });
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}
