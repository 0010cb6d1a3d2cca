#include "app/qt/command_button.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {

QColor toQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

} // namespace

PaintedButton::PaintedButton(Look look, QWidget *parent) : QPushButton(parent), m_look(std::move(look))
{
    // Not marked opaque, although the edge and the fill cover the button:
    // at a fractional scale (150 %) its edge falls inside a device pixel that
    // it paints only in part, and a window told that the button paints it
    // leaves the rest unpainted, black with some styles.
}

QColor PaintedButton::backColor() const { return toQColor(m_look(false).face); }

void PaintedButton::paintEdge(QPainter &painter, const look::ButtonLook &look)
{
    const QBrush fill(toQColor(look.face));
    if (look.edge != look::ButtonLook::Edge::Flat) {
        // The classic bevel in the window's pinned palette's greys.
        qDrawWinButton(&painter, rect(), palette(), look.edge == look::ButtonLook::Edge::Sunken, &fill);
        return;
    }
    painter.fillRect(rect(), fill);
    painter.setPen(toQColor(look.text));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PaintedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const look::ButtonLook look = m_look(isDown());
    paintEdge(painter, look);

    QRect textRect = rect().adjusted(2, 2, -2, -2);
    if (look.edge == look::ButtonLook::Edge::Sunken)
        textRect.translate(1, 1);
    if (look.caption) {
        if (look.embossed) {
            painter.setPen(toQColor(look.emboss));
            painter.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        }
        painter.setPen(toQColor(look.text));
        painter.drawText(textRect, Qt::AlignCenter, text());
    }

    if (hasFocus()) {
        // A dotted rectangle around the caption area, whatever the style
        // would draw.
        QPen pen(toQColor(look.mark), 0, Qt::CustomDashLine);
        pen.setDashPattern({ 1, 1 });
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}
