// Comparison windows of the guarantee reduction: which kept columns a candidate is
// compared with, given the kept count j and the window size W. A window always ends
// at the newest kept column j and never starts below kept column 1.
#pragma once

#include <algorithm>
#include <cstdint>

namespace riduzione {

enum class RegolaFinestra {
    Tutte,  // kept columns 1..j
    A,      // 1..j while j <= W, else the j / W + 1 most recent
    B,      // 1..j while j <= W, else the W + 1 most recent
    C,      // always the j / W + 1 most recent, also while j <= W
};

// First kept column of the window. Rules A and C need W >= 1 (the caller checks it);
// rule B with W < 0 gives a start above j, an empty window.
inline int32_t InizioFinestra(RegolaFinestra r, int32_t j, int32_t w)
{
    switch (r) {
    case RegolaFinestra::Tutte:
        return 1;
    case RegolaFinestra::A:
        return j <= w ? 1 : std::max<int32_t>(1, j - j / w);
    case RegolaFinestra::B:
        return j <= w ? 1 : std::max<int32_t>(1, j - w);
    case RegolaFinestra::C:
        return std::max<int32_t>(1, j - j / w);
    }
    return 1;
}

}  // namespace riduzione
