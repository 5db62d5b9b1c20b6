/*
 * Holds the current gang count, array width and position width per thread, with guards that set
 * them for a scope and restore the earlier values. Guards may nest, provided they end in reverse
 * order of creation.
 */
#include "formats/save/layout.hpp"

namespace formats::save {

namespace detail {
thread_local std::size_t GANG_SLOTS = 4;
thread_local std::size_t GANG_WIDTH = 4;
thread_local bool WIDE = false;
}  // namespace detail

LayoutGuard::LayoutGuard(std::size_t slots, std::size_t width, bool is_wide)
    : slots_(detail::GANG_SLOTS), width_(detail::GANG_WIDTH), wide_(detail::WIDE) {
  detail::GANG_SLOTS = slots;
  detail::GANG_WIDTH = width;
  detail::WIDE = is_wide;
}

LayoutGuard::~LayoutGuard() {
  detail::WIDE = wide_;
  detail::GANG_WIDTH = width_;
  detail::GANG_SLOTS = slots_;
}

WideGuard::WideGuard(bool is_wide) : wide_(detail::WIDE) { detail::WIDE = is_wide; }
WideGuard::~WideGuard() { detail::WIDE = wide_; }

// Derives the width from n, so 5 gangs give width 8; WIDE stays as it was.
GangsGuard::GangsGuard(std::size_t n) : slots_(detail::GANG_SLOTS), width_(detail::GANG_WIDTH) {
  detail::GANG_WIDTH = width_for_gangs(n);
  detail::GANG_SLOTS = n;
}

GangsGuard::~GangsGuard() {
  detail::GANG_WIDTH = width_;
  detail::GANG_SLOTS = slots_;
}

}  // namespace formats::save
