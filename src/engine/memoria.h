// Large blocks of fresh memory are mapped by the kernel page by page at their first
// write: a full development (42 MB) costs some ten thousand page faults. Asked for huge
// pages, the kernel maps the same block with a few dozen. Only a hint: where it is not
// available, or the block is small, nothing changes.
#pragma once

#include <cstddef>

void ConsigliaPagineGrandi(const void* inizio, std::size_t byte);
