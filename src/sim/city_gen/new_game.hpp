#pragma once
// What a new game takes of the player's leader.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::city_gen::new_game {

struct LeaderDetails {
  std::string first;
  std::string last;
  std::string nick;
  std::uint32_t face = 0;  // 15 bits used
  std::uint8_t female = 0;
  std::uint8_t name_group = 0;
  bool operator==(const LeaderDetails&) const = default;
};

// Starts a scenario game on a loaded world with the given leaders, stepping
// the caller's generator state; the informer levels drawn.
std::vector<std::uint8_t> start_scenario(world::World& w, std::span<const std::optional<LeaderDetails>> leaders,
                                         std::uint32_t& state);
// Puts the leaders into the gang slots of a tutorial and sets the world's
// tutorial flag.
void start_tutorial(world::World& w, std::span<const std::optional<LeaderDetails>> leaders);

// The leader's names, display name and looks into gang slot `slot`'s
// record, the texts in Latin-1 as saved names are; nothing for an empty
// first name or a slot without a gang.
void apply_leader(world::World& w, std::size_t slot, const LeaderDetails& leader);
// The display name of a leader: the first name's first character, ". ",
// the second name, read as UTF-8 (invalid sequences U+FFFD).
std::string display_name(const LeaderDetails& leader);
// An informer's level (at least 1); none for another object.
std::optional<std::uint8_t> informer_level(const world::World& w, world::object::ObjId id);
// One level 1 to 3 per entry of the informers' list, stepping the caller's
// generator state; informers keep theirs in the high half of f_90.
std::vector<std::uint8_t> draw_informer_levels(world::World& w, std::uint32_t& state);
// Scenario layout only: the free trucks and cars beyond a fifth of the
// traffic blocks (at most 150) taken off the street; their number.
std::size_t cap_free_vehicles(world::World& w);

}  // namespace sim::city_gen::new_game
