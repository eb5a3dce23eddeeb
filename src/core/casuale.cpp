#include "core/casuale.h"

#include <chrono>

namespace casuale {
namespace {

// A 24-bit linear congruential sequence: every value is an exact single-precision
// fraction of 2^24, so Rnd() never reaches 1.
constexpr uint32_t Modulo = 1u << 24;
uint32_t stato = 0x50000u;

}  // namespace

void Randomize(uint32_t seme)
{
    // Mix the seed so that close seeds (consecutive clock readings) start far apart.
    uint32_t x = seme ^ 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    stato = x & (Modulo - 1);
}

void Randomize()
{
    if (orologio) {
        Randomize(orologio());
        return;
    }
    const auto a = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto b = std::chrono::system_clock::now().time_since_epoch().count();
    Randomize(static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b >> 7) ^ static_cast<uint32_t>(a >> 32));
}

float Rnd()
{
    stato = (stato * 1140671485u + 12820163u) & (Modulo - 1);
    return static_cast<float>(stato) / static_cast<float>(Modulo);
}

}  // namespace casuale
