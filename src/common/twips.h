// Window layouts are given in twips (1/1440 inch); at the usual 96 dots per inch a
// pixel is 15 twips.
#pragma once

#include <QRect>

constexpr int TwipsPerPixel = 15;

constexpr int tw(int twips)
{
    return twips / TwipsPerPixel;
}

// A rectangle given as left, top, width, height in twips.
inline QRect twRect(int x, int y, int w, int h)
{
    return QRect(tw(x), tw(y), tw(w), tw(h));
}
