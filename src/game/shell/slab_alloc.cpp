/*
 * Serves small allocations from one reserved address range, cut into chunks that each belong to a
 * single size class for good; other requests go to the system allocator. take hands out a slot
 * from the class's free list, then from its current chunk, then from a new chunk, and give puts a
 * slot back on the list. One spin lock guards the lists and the chunk counter. A block's address
 * tells whether the slab owns it and its chunk's table entry tells the class, so release needs no
 * size. With TOLVANE_SLAB defined, operator new and delete run on the global slab.
 */
#include "game/shell/slab_alloc.hpp"

#include <sched.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TVN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TVN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TVN_POISON(p, n) ((void)(p), (void)(n))
#define TVN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace game::shell::slab_alloc {

namespace {

// A size of 0 asks for at least one byte, because malloc may answer 0 with null, which callers
// read as a failure. Larger alignments round the size up to a multiple, as aligned_alloc expects:
// 100 bytes at 64 become 128. Either kind of block can go to std::free.
void* system_allocate(std::size_t size, std::size_t align, bool zeroed) {
  if (align <= MAX_SMALL_ALIGN) return zeroed ? std::calloc(size == 0 ? 1 : size, 1) : std::malloc(size == 0 ? 1 : size);
  std::size_t n = (size + align - 1) / align * align;
  void* p = std::aligned_alloc(align, n == 0 ? align : n);
  if (p && zeroed) std::memset(p, 0, size);
  return p;
}

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// The range is only reserved here, without access; take opens it chunk by chunk. When a mapping
// fails base_ is not set, and every request goes to the system allocator.
Slab::Slab(std::size_t reserve) {
  std::size_t count = reserve / CHUNK;
  if (count == 0) return;
  void* range = ::mmap(nullptr, count * CHUNK, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) return;
  // One byte per chunk, holding its class plus one. Fresh pages read as zero, which marks a chunk
  // not yet handed out.
  void* table = ::mmap(nullptr, count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (table == MAP_FAILED) {
    ::munmap(range, count * CHUNK);
    return;
  }
  base_ = static_cast<char*>(range);
  chunk_class_ = static_cast<std::uint8_t*>(table);
  chunk_count_ = count;
}

Slab::~Slab() {
  if (!base_) return;
  // Poisoned shadow outlives the mapping: a later mapping at the same
  // address would start out poisoned.
  TVN_UNPOISON(base_, chunk_count_ * CHUNK);
  ::munmap(base_, chunk_count_ * CHUNK);
  ::munmap(chunk_class_, chunk_count_);
}

// Not recursive: a thread that already holds the lock would spin here forever.
void Slab::lock() {
  std::uint8_t want = 0;
  if (lock_.compare_exchange_strong(want, 1, std::memory_order_acquire)) return;
  for (unsigned tries = 1;; ++tries) {
    if (tries < 64) pause();
    else sched_yield();
    // A failed exchange stores the value it saw, 1, in `want`. Without this reset the next try
    // would match a held lock and enter beside its owner.
    want = 0;
    if (lock_.compare_exchange_weak(want, 1, std::memory_order_acquire)) return;
  }
}

void Slab::unlock() { lock_.store(0, std::memory_order_release); }

// Testing a >= b first keeps the subtraction from wrapping for addresses below the range.
bool Slab::owns(const void* p) const {
  auto a = reinterpret_cast<std::uintptr_t>(p), b = reinterpret_cast<std::uintptr_t>(base_);
  return base_ && a >= b && a - b < chunk_count_ * CHUNK;
}

// p must lie in a chunk already handed out. No lock is needed: the entry is written before the
// chunk's first slot leaves take and never changes afterwards.
std::size_t Slab::class_at(const void* p) const {
  std::size_t chunk = std::size_t(static_cast<const char*>(p) - base_) / CHUNK;
  return std::size_t(chunk_class_[chunk]) - 1;
}

std::size_t Slab::chunks_used() const {
  const_cast<Slab*>(this)->lock();
  std::size_t n = next_chunk_;
  const_cast<Slab*>(this)->unlock();
  return n;
}

void* Slab::take(std::size_t cls) {
  const std::size_t slot = slot_size(cls);
  lock();
  Class& c = classes_[cls];
  if (void* head = c.free) {
    // Lifts the mark that give put on the slot, before the caller writes to it.
    TVN_UNPOISON(head, slot);
    c.free = *static_cast<void**>(head);
    unlock();
    return head;
  }
  // A rest shorter than one slot is left unused once a new chunk takes over bump and end.
  if (c.bump && std::size_t(c.end - c.bump) >= slot) {
    void* p = c.bump;
    c.bump += slot;
    unlock();
    return p;
  }
  if (next_chunk_ >= chunk_count_) {
    unlock();
    return nullptr;
  }
  char* chunk = base_ + next_chunk_ * CHUNK;
  // On failure next_chunk_ has not moved, so a later call tries the same chunk again.
  if (::mprotect(chunk, CHUNK, PROT_READ | PROT_WRITE) != 0) {
    unlock();
    return nullptr;
  }
  chunk_class_[next_chunk_] = std::uint8_t(cls + 1);
  ++next_chunk_;
  c.end = chunk + CHUNK;
  // The chunk's first slot is the one returned, so bump starts at the second.
  c.bump = chunk + slot;
  unlock();
  return chunk;
}

// A free slot's first word links to the next free one, so a slot must hold at least a pointer.
// That word stays unpoisoned because take reads it. Giving the same slot twice in a row would link
// it to itself.
void Slab::give(void* p, std::size_t cls) {
  lock();
  Class& c = classes_[cls];
  *static_cast<void**>(p) = c.free;
  c.free = p;
  TVN_POISON(static_cast<char*>(p) + sizeof(void*), slot_size(cls) - sizeof(void*));
  unlock();
}

void* Slab::allocate(std::size_t size, std::size_t align) {
  // Once the reserve is used up, a small request gets null from take; it does not turn to the
  // system allocator.
  if (!base_ || !small(size, align)) return system_allocate(size, align, false);
  return take(class_of(size));
}

void* Slab::allocate_zeroed(std::size_t size, std::size_t align) {
  if (!base_ || !small(size, align)) return system_allocate(size, align, true);
  void* p = take(class_of(size));
  // A reused slot still holds its old link and contents. Only the requested bytes are cleared, not
  // the rest of the slot.
  if (p) std::memset(p, 0, size);
  return p;
}

void Slab::release(void* p, std::size_t, std::size_t) { release(p); }

void Slab::release(void* p) {
  if (!p) return;
  if (owns(p)) give(p, class_at(p));
  else std::free(p);
}

// Null acts as a plain allocation. On failure the result is null and the old block stays valid and
// unchanged; bytes gained by growing are not cleared.
void* Slab::resize(void* p, std::size_t old_size, std::size_t align, std::size_t new_size) {
  if (!p) return allocate(new_size, align);
  const std::size_t keep = old_size < new_size ? old_size : new_size;
  if (owns(p)) {
    std::size_t cls = class_at(p);
    if (small(new_size, align) && class_of(new_size) == cls) return p;
    void* q = small(new_size, align) ? take(class_of(new_size)) : system_allocate(new_size, align, false);
    if (!q) return nullptr;
    // The copy is also bounded by the slot, so an old_size that is too large cannot read past it.
    // It has to come before give, which overwrites the slot's first word.
    std::memcpy(q, p, keep < slot_size(cls) ? keep : slot_size(cls));
    give(p, cls);
    return q;
  }
  // A system block that has become small enough moves into the slab.
  if (base_ && small(new_size, align)) {
    void* q = take(class_of(new_size));
    if (!q) return nullptr;
    std::memcpy(q, p, keep);
    std::free(p);
    return q;
  }
  // realloc keeps only malloc's own alignment, so stricter ones take the copying path below.
  if (align <= MAX_SMALL_ALIGN) return std::realloc(p, new_size == 0 ? 1 : new_size);
  void* q = system_allocate(new_size, align, false);
  if (!q) return nullptr;
  std::memcpy(q, p, keep);
  std::free(p);
  return q;
}

Slab& global() {
  alignas(Slab) static unsigned char storage[sizeof(Slab)];
  // Built in static storage and never destroyed, so blocks freed while other static objects are
  // torn down still find the slab. Its constructor must not use operator new, which would come
  // back here before `s` is set.
  static Slab* s = new (storage) Slab(GLOBAL_RESERVE);
  return *s;
}

}  // namespace game::shell::slab_alloc

#if defined(TOLVANE_SLAB)
// The slab as the program's operator new and delete.
namespace {
using game::shell::slab_alloc::global;
// Turns null into the exception the throwing forms must raise; the nothrow forms return the null
// itself.
void* must(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return must(global().allocate(n, __STDCPP_DEFAULT_NEW_ALIGNMENT__)); }
void* operator new[](std::size_t n) { return must(global().allocate(n, __STDCPP_DEFAULT_NEW_ALIGNMENT__)); }
void* operator new(std::size_t n, std::align_val_t a) { return must(global().allocate(n, std::size_t(a))); }
void* operator new[](std::size_t n, std::align_val_t a) { return must(global().allocate(n, std::size_t(a))); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return global().allocate(n, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return global().allocate(n, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return global().allocate(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return global().allocate(n, std::size_t(a));
}
// Each form of delete ends in the same release, which accepts null and finds the block's origin
// from its address.
void operator delete(void* p) noexcept { global().release(p); }
void operator delete[](void* p) noexcept { global().release(p); }
void operator delete(void* p, std::size_t) noexcept { global().release(p); }
void operator delete[](void* p, std::size_t) noexcept { global().release(p); }
void operator delete(void* p, std::align_val_t) noexcept { global().release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { global().release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { global().release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { global().release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { global().release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { global().release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { global().release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { global().release(p); }
#endif
