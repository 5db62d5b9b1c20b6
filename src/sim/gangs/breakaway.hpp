#pragma once
// A breakaway gang founded by one group of an ended gang's hoods.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/world/gang_tiles.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::breakaway {

using world::object::ObjId;

// One hood of a breakaway group.
struct SplitHood {
  std::uint8_t loyalty = 0;
  std::uint8_t hostility = 0;  // towards the old gang
  std::uint8_t fear = 0;       // of the old gang
  std::uint8_t intelligence = 0;
  std::uint8_t leadership = 0;
  bool operator==(const SplitHood&) const = default;
};

// A time stamp for the new gang's record; empty for none.
using Clock = std::function<std::uint32_t()>;

// The first gang of a pass is made in mode 2; the second gets the first's
// result (1 created, 0 not) and its id.
inline constexpr std::uint8_t MODE_FIRST = 2;

struct Created {
  bool created = false;
  ObjId id = 0;
  bool operator==(const Created&) const = default;
};

// The 24 personality rows: three bands of eight.
extern const std::array<std::array<std::uint8_t, 7>, 24> PERSONALITIES;

// The first hood with the highest intelligence + 4 x leadership.
std::optional<std::size_t> pick_leader(std::span<const SplitHood> group);
// One draw: a row of the look kind's band, or of all 24 for kinds past 2.
std::uint8_t gang_profile(std::uint8_t look, core::rng::GameRng& rng);
// Takes the vehicles out of the list: all, or the first one.
std::vector<ObjId> breakaway_vehicles(std::vector<ObjId>& vehicles, bool all);

// Founds the group's gang in `slot`: a headquarters from the old list 2, a
// look and a boss drawn, the record made from the old gang's, the slot
// taken and the hoods attached. Nothing is made without a headquarters, a
// group or an old gang.
Created new_gang(world::World& world, ObjId old_gang, std::uint8_t look, std::uint32_t explosives,
                 std::vector<ObjId>& ids, std::span<const SplitHood> group, world::GangTiles& old_tiles,
                 std::uint32_t slot, std::uint8_t mode, ObjId first, const Clock& clock);

}  // namespace sim::gangs::breakaway
