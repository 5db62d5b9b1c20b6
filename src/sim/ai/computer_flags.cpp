/*
 * Converts the world's per-slot computer flags to an extension record and back. Loading scans the
 * whole area before it touches the world, so a refused area leaves the flags as they were. When it
 * answers false nothing has been set, and `set_default` can derive the flags from the gangs' own
 * state instead.
 */
#include "sim/ai/computer_flags.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/core/ext_records.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::computer_flags {

std::vector<std::uint8_t> payload(const world::World& w) {
  const std::size_t n = w.gang_count();
  return {w.computer_gangs.begin(), w.computer_gangs.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::vector<std::uint8_t> fan_record(const world::World& w) { return core::ext_records::record(TAG, payload(w)); }

std::expected<bool, std::string> load_fan_records(world::World& w, std::span<const std::uint8_t> area) {
  std::optional<std::vector<std::uint8_t>> last;
  auto r = core::ext_records::scan(area, TAG, "computer flags", [&](std::span<const std::uint8_t> p, std::uint64_t at)
                                                                    -> std::expected<void, std::string> {
    if (p.size() > w.computer_gangs.size())
      return std::unexpected(base::cat("computer flags record at byte ", at, ": ", p.size(), " slots, at most 8"));
    last.emplace(p.begin(), p.end());
    return {};
  });
  if (!r) return std::unexpected(r.error());
  if (!last) return false;
  // A short record covers just the first slots, so the rest are cleared first: 4 bytes leave slots
  // 4 and up at 0.
  w.computer_gangs.fill(0);
  std::copy(last->begin(), last->end(), w.computer_gangs.begin());
  return true;
}

void set_default(world::World& w) {
  w.computer_gangs.fill(0);
  for (std::size_t s = 0; s < w.gang_count(); ++s) {
    if (s == w.player_gang) continue;
    // A slot may hold an id past the object store or one of another class; its flag then stays 0.
    const auto g = w.gang_slots[s].gang;
    const auto* gang = g < w.objects.size() ? w.obj(g).data.get<world::object::Class::Gang>() : nullptr;
    if (gang && gang->out_of_game == 0 && world::life_state(*gang) == 0) w.computer_gangs[s] = 1;
  }
}

}  // namespace sim::ai::computer_flags
