// The first-phase results of the win-percentage window, as the listing prints them:
// the captions of lblPuntiMin(1..4), lblPuntiMax(1..4), lblPerc(1..4) (index 0 unused)
// and lblGaranzia.
#pragma once

#include <QString>

#include <array>

struct EtichettePercentuali {
    std::array<QString, 5> lblPuntiMin;
    std::array<QString, 5> lblPuntiMax;
    std::array<QString, 5> lblPerc;
    QString lblGaranzia;
};
