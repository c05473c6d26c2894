#pragma once

#include <QRect>

// Places and sizes are designed in twips: 1440 to the inch, so 15 to a pixel at 96 dpi.
namespace twips {

inline constexpr int kPerPixel = 15;

// Rounded to the nearest pixel, so 1850 (123.3 px) and 1845 (123 px) land on the same column;
// places left of or above the window (the about box's picture) round the same way.
constexpr int toPixels(int twips)
{
    if (twips < 0)
        return -toPixels(-twips);
    return (2 * twips + kPerPixel) / (2 * kPerPixel);
}

inline QRect toRect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace twips
