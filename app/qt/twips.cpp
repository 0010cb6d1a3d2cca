#include "app/qt/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace twips {

double pixelsPerTwip()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 1440.0;
}

int toPixels(float twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip())); }

QRect toPixels(float left, float top, float width, float height)
{
    const double scale = pixelsPerTwip();
    const auto px = [scale](double t) { return static_cast<int>(std::lround(t * scale)); };
    const int x = px(left);
    const int y = px(top);
    return QRect(x, y, px(double(left) + width) - x, px(double(top) + height) - y);
}

} // namespace twips
