/*
 * Looks up, saves and loads the difficulty byte of each gang slot, and converts between that slot
 * list and a list of rivals that leaves one slot out. A byte of 4 or more, or a slot past the end
 * of the list, means no level of its own.
 */
#include "sim/gangs/gang_difficulty.hpp"

#include <algorithm>

#include "sim/core/ext_records.hpp"
#include "sim/world/world.hpp"

namespace sim::gangs::gang_difficulty {

std::uint8_t effective(const world::World& w, std::uint32_t slot) {
  if (slot < w.difficulty_bytes.size() && w.difficulty_bytes[slot] < 4) return w.difficulty_bytes[slot];
  return w.level;
}

std::optional<std::vector<std::uint8_t>> fan_records(const world::World& w) {
  const auto& b = w.difficulty_bytes;
  if (std::ranges::none_of(b, [](std::uint8_t v) { return v < 4; })) return std::nullopt;
  return core::ext_records::record(TAG, b);
}

std::expected<void, std::string> load_fan_records(world::World& w, std::span<const std::uint8_t> area) {
  if (!w.rules.gang_difficulty) return {};
  std::optional<std::vector<std::uint8_t>> found;
  auto r = core::ext_records::scan(area, TAG, "difficulty", [&](std::span<const std::uint8_t> p, std::uint64_t)
                                       -> std::expected<void, std::string> {
    std::vector<std::uint8_t> list(p.begin(), p.end());
    for (auto& v : list)
      if (v >= 4) v = 255;
    found = std::move(list);
    return {};
  });
  if (!r) return r;
  // Stored after the whole scan has succeeded, so a failed scan leaves the world's bytes as they
  // were.
  if (found) w.difficulty_bytes = std::move(*found);
  return {};
}

// Later rivals move down one place over the excluded slot: slots {2, 255, 1} with slot 1 excluded
// and a count of 4 give {2, 1, none}.
Rivals rivals_from_slots(std::span<const std::uint8_t> slots, std::uint32_t excluded, std::uint32_t count,
                         std::size_t min_len) {
  Rivals out;
  for (std::uint32_t s = 0; s < count; ++s) {
    if (s == excluded) continue;
    out.push_back(s < slots.size() && slots[s] < 4 ? std::optional<std::uint8_t>(slots[s]) : std::nullopt);
  }
  if (out.size() < min_len) out.resize(min_len);
  return out;
}

// Undoes the shift: {2, 1, none} with slot 1 excluded and a count of 4 gives {2, 255, 1, 255}.
// With no level set the result is empty, not a row of 255s.
std::vector<std::uint8_t> slots_from_rivals(const Rivals& rivals, std::uint32_t excluded, std::uint32_t count) {
  if (std::ranges::none_of(rivals, [](const auto& r) { return r && *r <= 3; })) return {};
  std::vector<std::uint8_t> out;
  std::size_t next = 0;
  for (std::uint32_t s = 0; s < count; ++s) {
    if (s == excluded) {
      out.push_back(255);
      continue;
    }
    const auto r = next < rivals.size() ? rivals[next++] : std::nullopt;
    out.push_back(r && *r < 4 ? *r : 255);
  }
  return out;
}

}  // namespace sim::gangs::gang_difficulty
