#pragma once
// Large buffers that are filled right after they are made: backed by 2 MiB
// pages, they take one page fault (and one page clear) per 2 MiB instead of
// one per 4 KiB, which for a buffer of tens of megabytes is most of the time
// spent filling it.
#include <cstddef>

namespace base {

// Asks the system to back the whole 2 MiB pages inside [p, p + n) with huge
// pages. Nothing happens for smaller ranges, on systems without them, or
// when the request is refused; the memory itself is unchanged either way.
// Call it before the memory is first written.
void prefer_huge_pages(void* p, std::size_t n);

// The same for a vector's whole capacity.
template <class Vec>
void prefer_huge_pages_for(Vec& v) {
  prefer_huge_pages(v.data(), v.capacity() * sizeof(typename Vec::value_type));
}

}  // namespace base
