/*
 * Paints a group box as an etched rectangle whose top edge runs through the middle of the caption
 * line. It then blanks a strip in the background brush and draws the title over it.
 */
#include "app/qt/frame.h"

#include <QPainter>
#include <qdrawutil.h>

void PaintedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int textTop = 0;
    // With a font 16 pixels high, the edge runs at y = 8, and the rectangle is height() − 8 tall,
    // so it still ends at the bottom.
    const int lineY = textTop + metrics.height() / 2;
    qDrawShadeRect(&painter, 0, lineY, width(), height() - lineY, palette(), true, 1);

    // The caption interrupts the top edge.
    const int textLeft = 6;
    const QRect textRect(textLeft, textTop, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(textRect, palette().brush(backgroundRole()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter, title());
}
