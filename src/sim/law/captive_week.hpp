#pragma once
// The captives' week.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/person_tree.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::captive_week {

using Unlinked = std::vector<std::pair<world::object::ObjId, std::string_view>>;

// What a gang's weekly walk over its captives did.
struct CaptiveWalkCounts {
  std::uint32_t visited = 0;
  std::uint32_t attitude_hits = 0;
  std::uint32_t talks = 0;
  std::uint32_t people_revealed = 0;
  std::uint32_t places_revealed = 0;
  std::uint32_t without_captive = 0;
  bool operator==(const CaptiveWalkCounts&) const = default;
};

// What an assault or a killing did to the captive.
struct CaptiveOutcome {
  Unlinked unlinked;        // the lists a dead captive left
  std::int32_t members = 0;  // living people of his gang's wage list
  bool died = false;
  bool questioned = false;  // newly questioned by this assault
  bool talked = false;
  bool operator==(const CaptiveOutcome&) const = default;
};

// The saved captive record's fields.
inline constexpr std::uint8_t HELD = 0, RELEASED = 1, DEAD = 2;
std::int32_t wounds(const formats::save::objects::person::GangPath& r);
std::int32_t weeks_held(const formats::save::objects::person::GangPath& r);
std::uint8_t talked(const formats::save::objects::person::GangPath& r);
std::uint8_t holder_slot(const formats::save::objects::person::GangPath& r);
std::uint8_t state(const formats::save::objects::person::GangPath& r);

// The person's attitude toward the slot: (hostility - fear) halved, plus
// 128; 128 for a slot above 7 or a person without an actor part.
std::int32_t attitude_toward(const world::World& w, world::object::ObjId person, std::uint32_t slot);

// The weekly walk over the captives of the gang in the slot: wounds heal,
// resolve grows, the captive's gang takes a hit in his first four weeks;
// in the game he is questioned and may talk, out of it he is forgotten.
CaptiveWalkCounts captives_walk(world::World& w, std::uint32_t slot, bool in_game);
CaptiveWalkCounts captives_week(world::World& w, std::uint32_t slot);
CaptiveWalkCounts captives_week_out_of_game(world::World& w, std::uint32_t slot);

// Whether the captive talks to the gang in the holder slot.
bool talks(const world::World& w, world::object::ObjId captive, std::uint32_t holder);
// Tells the holding gang the people and places captive n knows.
void talk_effects(world::World& w, world::object::ObjId gang, std::size_t n, std::uint32_t holder,
                  CaptiveWalkCounts& counts);

// The organiser's actions on captive n of the gang; none (false) when the
// object is no gang, n is past its list, the captive is not held or (for
// assault and kill) the record names nobody.
std::optional<CaptiveOutcome> assault(world::World& w, world::object::ObjId gang, std::size_t n,
                                      std::uint8_t strength, std::uint8_t second);
std::optional<CaptiveOutcome> kill(world::World& w, world::object::ObjId gang, std::size_t n);
bool release(world::World& w, world::object::ObjId gang, std::size_t n);

// Captive n dies: out of his gang's lists, his gang turns on the holder,
// he is retired and the record marked dead.
void victim_dies(world::World& w, world::object::ObjId gang, std::size_t n, world::object::ObjId captive,
                 std::uint32_t holder, CaptiveOutcome& outcome);

// Takes a dead member out of his gang's lists: the gang's own, then each
// lieutenant's and his squads'; a squad that is the member himself is
// dissolved. Answers the (object, list) pairs he left. Off, `gz1` follows
// the played game: a lieutenant's squads are searched only after his
// "hoods_b" held the member, and the search ends at the first lieutenant
// whose "hoods_b" does not.
Unlinked unlink_member_with(world::World& w, world::object::ObjId gang, world::object::ObjId person, bool gz1);
Unlinked unlink_member(world::World& w, world::object::ObjId gang, world::object::ObjId person);

// An assault's strength and second value over the assailants: the largest
// second skill byte (hoods, squads and lieutenants) and the largest
// intelligence of the gang people among them.
std::pair<std::uint8_t, std::uint8_t> assault_values(const world::World& w, std::span<const world::object::ObjId> people);

}  // namespace sim::law::captive_week
