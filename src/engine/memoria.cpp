/*
 * Rounds a memory block inward to whole pages and asks the kernel to back that range with huge
 * pages.
 */
#include "engine/memoria.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void ConsigliaPagineGrandi([[maybe_unused]] const void* inizio, [[maybe_unused]] std::size_t byte)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t Soglia = std::size_t{4} << 20;
    if (byte < Soglia) return;
    const long pagina = ::sysconf(_SC_PAGESIZE);
    if (pagina <= 0) return;
    const auto maschera = ~(static_cast<std::uintptr_t>(pagina) - 1);
    const auto p = reinterpret_cast<std::uintptr_t>(inizio);
    // The start rounds up and the end down, keeping neighbouring data out: with 4096-byte pages,
    // 5000 becomes 8192.
    const std::uintptr_t a = (p + static_cast<std::uintptr_t>(pagina) - 1) & maschera;
    const std::uintptr_t b = (p + byte) & maschera;
    if (b > a) ::madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);
#endif
}
