/*
 * Converts twips to Qt logical pixels at the primary screen's logical DPI, leaving the rounding to
 * look::toPixels.
 */
#include "app/qt/twips.h"

#include "app/platform/look.h"

#include <QGuiApplication>
#include <QScreen>

namespace twips {

double pixelsPerTwip()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen it falls back to 96 DPI: 96 / 1440 is one pixel per 15 twips.
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 1440.0;
}

int toPixels(float twips) { return look::toPixels(twips, pixelsPerTwip()); }

QRect toPixels(float left, float top, float width, float height)
{
    const look::PixelRect r = look::toPixels(left, top, width, height, pixelsPerTwip());
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace twips
