#pragma once
// The program's own allocator: blocks of at most 1024 bytes (alignment at
// most 16) come from per-size-class slabs, carved from 64 KiB chunks and
// recycled through last-in first-out free lists under one byte spin lock;
// everything else goes to the system allocator. Every chunk lies in one
// reserved address range with a class per chunk, so a block's class comes
// from its address, whatever size a caller gives when it releases it.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace game::shell::slab_alloc {

inline constexpr std::size_t CLASS_COUNT = 64;
inline constexpr std::size_t MAX_SMALL = 1024;
inline constexpr std::size_t MAX_SMALL_ALIGN = 16;
inline constexpr std::size_t CHUNK = 65536;
// The address range the program's own slab reserves.
inline constexpr std::size_t GLOBAL_RESERVE = std::size_t(32) << 30;

// (max(size, 1) + 15) / 16 - 1; slot size 16 * (class + 1).
constexpr std::size_t class_of(std::size_t size) { return ((size == 0 ? 1 : size) + 15) / 16 - 1; }
constexpr std::size_t slot_size(std::size_t cls) { return 16 * (cls + 1); }
constexpr bool small(std::size_t size, std::size_t align) { return size <= MAX_SMALL && align <= MAX_SMALL_ALIGN; }

class Slab {
 public:
  // Reserves `reserve` bytes of address space (whole chunks) without
  // committing them; when that fails every block goes to the system.
  explicit Slab(std::size_t reserve);
  ~Slab();
  Slab(const Slab&) = delete;
  Slab& operator=(const Slab&) = delete;

  // A block of at least `size` bytes aligned to `align` (a power of two),
  // or null when memory is exhausted.
  void* allocate(std::size_t size, std::size_t align);
  // As allocate, with the first `size` bytes zero.
  void* allocate_zeroed(std::size_t size, std::size_t align);
  // Releases a block; the size and alignment it was allocated with are
  // accepted but not needed.
  void release(void* p, std::size_t size, std::size_t align);
  void release(void* p);
  // Keeps the first min(old, new) bytes; null when memory is exhausted (the
  // old block is then still valid).
  void* resize(void* p, std::size_t old_size, std::size_t align, std::size_t new_size);

  // The block lies in this slab's range.
  bool owns(const void* p) const;
  bool reserved() const { return base_ != nullptr; }
  // The class of a block of this slab.
  std::size_t class_at(const void* p) const;
  // Chunks handed to classes so far.
  std::size_t chunks_used() const;

 private:
  struct Class {
    void* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
  };
  Class classes_[CLASS_COUNT];
  std::atomic<std::uint8_t> lock_{0};
  char* base_ = nullptr;
  std::size_t chunk_count_ = 0;
  std::size_t next_chunk_ = 0;       // guarded by lock_
  std::uint8_t* chunk_class_ = nullptr;  // class + 1 per chunk, 0 unused

  void lock();
  void unlock();
  void* take(std::size_t cls);
  void give(void* p, std::size_t cls);
};

// The program's slab (`game::ALLOC`), made on first use and never torn down.
Slab& global();

}  // namespace game::shell::slab_alloc
