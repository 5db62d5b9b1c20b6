#pragma once
// Headless runs: the week hash and the thread's time.
#include <cstdint>
#include <span>

namespace game {

// 64-bit FNV-1a of a saved game's bytes.
std::uint64_t week_hash(std::span<const std::uint8_t> bytes);

// The calling thread's CPU time in nanoseconds; the runs print it as cycles.
std::uint64_t thread_cycles();

}  // namespace game
