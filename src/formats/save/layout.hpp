#pragma once
// Per-thread layout switches of a saved game being read or written.
#include <cstddef>
#include <utility>

namespace formats::save {

namespace detail {
// Change only through LayoutGuard / with_gangs.
extern thread_local std::size_t GANG_SLOTS;  // gangs of the save (2..8)
extern thread_local std::size_t GANG_WIDTH;  // width of per-gang arrays: 4 or 8
extern thread_local bool WIDE;               // 16-bit map positions
}  // namespace detail

inline std::size_t gang_slots() { return detail::GANG_SLOTS; }
inline std::size_t gang_width() { return detail::GANG_WIDTH; }
inline bool wide() { return detail::WIDE; }

// Width of the per-gang arrays for a gang count: 4 up to 4 gangs, else 8.
constexpr std::size_t width_for_gangs(std::size_t n) { return n <= 4 ? 4 : 8; }

// Sets all three switches; restores WIDE, GANG_WIDTH, GANG_SLOTS on exit.
class LayoutGuard {
 public:
  LayoutGuard(std::size_t slots, std::size_t width, bool is_wide);
  ~LayoutGuard();
  LayoutGuard(const LayoutGuard&) = delete;
  LayoutGuard& operator=(const LayoutGuard&) = delete;

 private:
  std::size_t slots_, width_;
  bool wide_;
};

// Sets WIDE alone for a span; restores it on exit.
class WideGuard {
 public:
  explicit WideGuard(bool is_wide);
  ~WideGuard();
  WideGuard(const WideGuard&) = delete;
  WideGuard& operator=(const WideGuard&) = delete;

 private:
  bool wide_;
};

// Sets GANG_SLOTS to n and GANG_WIDTH to width_for_gangs(n) while op runs.
class GangsGuard {
 public:
  explicit GangsGuard(std::size_t n);
  ~GangsGuard();
  GangsGuard(const GangsGuard&) = delete;
  GangsGuard& operator=(const GangsGuard&) = delete;

 private:
  std::size_t slots_, width_;
};

template <class Op>
decltype(auto) with_gangs(std::size_t n, Op&& op) {
  GangsGuard guard(n);
  return std::forward<Op>(op)();
}

}  // namespace formats::save
