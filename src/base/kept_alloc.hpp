#pragma once
// An allocator that keeps the blocks it is given back, per thread and size,
// and hands them out again before it asks operator new: a container that
// grows and shrinks over and over (a deque's blocks, its map) allocates only
// until its largest size has been reached once on that thread.
//
// Blocks of up to MAX_KEPT bytes are kept, at most KEEP of each size on a
// thread; a block may be given back on another thread than the one that
// took it. The sanitizer and fuzzing builds keep nothing, so that every
// block is a fresh allocation the sanitizers can follow.
#include <cstddef>
#include <new>

namespace base::kept {

inline constexpr std::size_t MAX_KEPT = 1024;
inline constexpr std::size_t KEEP = 4096;

// A block of at least `bytes`, aligned to `align`.
void* take(std::size_t bytes, std::size_t align);
// Gives back a block `take(bytes, align)` returned.
void give(void* p, std::size_t bytes, std::size_t align) noexcept;
// Blocks kept on this thread (for the tests).
std::size_t kept_here() noexcept;

}  // namespace base::kept

namespace base {

template <class T>
struct KeptAlloc {
  using value_type = T;
  KeptAlloc() noexcept = default;
  template <class U>
  KeptAlloc(const KeptAlloc<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(kept::take(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { kept::give(p, n * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const KeptAlloc<U>&) const noexcept {
    return true;
  }
};

}  // namespace base
