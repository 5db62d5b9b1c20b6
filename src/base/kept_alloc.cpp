#include "base/kept_alloc.hpp"

#include <array>

namespace base::kept {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(TOLVANE_FUZZ_BUILD)
constexpr bool KEEPING = false;
#else
constexpr bool KEEPING = true;
#endif

constexpr std::size_t STEP = 16;
constexpr std::size_t CLASSES = MAX_KEPT / STEP;

struct Free {
  Free* next;
};

// Trivially destructible, so that a block given back while the thread's
// other objects are destroyed still finds it; `Drain` empties it first.
struct Lists {
  std::array<Free*, CLASSES> head;
  std::array<std::size_t, CLASSES> count;
  bool closed;
};
// Freed blocks kept for reuse; they hold no values.
thread_local constinit Lists lists{};

struct Drain {
  ~Drain() {
    for (std::size_t c = 0; c < CLASSES; ++c)
      for (Free* f = lists.head[c]; f;) {
        Free* next = f->next;
        ::operator delete(f);
        f = next;
      }
    lists = {};
    lists.closed = true;
  }
};

// The class of a block, CLASSES when it is not kept.
std::size_t class_of(std::size_t bytes, std::size_t align) {
  if (!KEEPING || bytes == 0 || bytes > MAX_KEPT || align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return CLASSES;
  return (bytes - 1) / STEP;
}

}  // namespace

void* take(std::size_t bytes, std::size_t align) {
  const std::size_t c = class_of(bytes, align);
  if (c == CLASSES) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes, std::align_val_t(align));
    return ::operator new(bytes);
  }
  if (Free* f = lists.head[c]) {
    lists.head[c] = f->next;
    --lists.count[c];
    return f;
  }
  return ::operator new((c + 1) * STEP);
}

void give(void* p, std::size_t bytes, std::size_t align) noexcept {
  if (!p) return;
  const std::size_t c = class_of(bytes, align);
  if (c == CLASSES) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator delete(p, std::align_val_t(align));
    return ::operator delete(p);
  }
  if (lists.closed || lists.count[c] >= KEEP) return ::operator delete(p);
  thread_local Drain drain;
  (void)drain;
  Free* f = static_cast<Free*>(p);
  f->next = lists.head[c];
  lists.head[c] = f;
  ++lists.count[c];
}

std::size_t kept_here() noexcept {
  std::size_t n = 0;
  for (std::size_t c : lists.count) n += c;
  return n;
}

}  // namespace base::kept
