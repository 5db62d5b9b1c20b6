#pragma once
// A one-byte switch of a simulation module: written once at start, before
// any simulation runs, and only read afterwards (from any thread).
#include <atomic>
#include <cstdint>

namespace sim::core {

struct Switch {
  std::atomic<std::uint8_t> byte;

  constexpr explicit Switch(std::uint8_t initial = 0) : byte(initial) {}
  void set(bool on) { byte.store(on ? 1 : 0, std::memory_order_relaxed); }
  void set_value(std::uint8_t v) { byte.store(v, std::memory_order_relaxed); }
  bool on() const { return byte.load(std::memory_order_relaxed) != 0; }
  std::uint8_t value() const { return byte.load(std::memory_order_relaxed); }
};

}  // namespace sim::core
