#pragma once
// Small worlds for the city rules' tests: look records whose words tell each
// look, a controller world, records and people.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "city_fx.hpp"
#include "sim/economy/building_construct.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/drift.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/law/judge.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace rules_fx {

namespace w = sim::world;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using base::cat;
using w::object::Class;
using w::object::ObjId;

// The generator's state after n draws from s.
inline std::uint32_t advanced(std::uint32_t s, std::size_t n) {
  sim::core::rng::GameRng r{s};
  for (std::size_t i = 0; i < n; ++i) r.next();
  return r.state;
}

// The state one draw before s.
inline std::uint32_t state_before_draw(std::uint32_t s) {
  // The multiplier's inverse modulo 2^32.
  std::uint32_t inv = sim::core::rng::MUL;
  for (int i = 0; i < 5; ++i) inv *= 2 - sim::core::rng::MUL * inv;
  return (s - sim::core::rng::ADD) * inv;
}

// Look records for the look classes 0 to 13: record 200 c + k is class c's
// look at offset k, its first word the record's number, with one choice
// whose lists give 1 for each middle word and 3 for the last. A drawn look
// of middle n is (number, 1 n times, 3).
inline void look_assets(w::assets::GameAssets& a) {
  a.look_starts.clear();
  for (std::uint32_t c = 0; c < 14; ++c) a.look_starts.push_back(200 * c);
  a.look_records.assign(14 * 200, w::LookRecord{{0}, 0});
  for (std::size_t i = 0; i < a.look_records.size(); ++i) a.look_records[i].first = static_cast<std::uint16_t>(i);
  a.look_sequences.assign(1, w::LookSequence{{std::vector<std::uint16_t>{1}, {}, {3}}});
}
// Draws of a look of middle n drawn from look_assets: the mode's draw for
// mode 2, two colours, the choice, the middle words and the last word.
inline constexpr std::size_t look_draws(std::size_t middle, bool mode_2 = true) { return middle + 4 + mode_2; }
// Draws of an owner (actor_init over blank face grids): the tick counter,
// eight values, sex and face group, the face's cell and the body's five.
inline constexpr std::size_t OWNER_DRAWS = 18;

// A tile's look as "class offset middle" read from look_assets' words;
// "none" without words.
inline std::string look_of(const formats::save::city::Tile& t) {
  const auto& words = t.base.path_words;
  if (words.empty()) return "none";
  return cat(words[0] / 200, " ", words[0] % 200, " ", std::count(words.begin(), words.end(), 1));
}

// Constant i holds 1000 + i.
inline void number_constants(w::World& wd) {
  for (std::size_t i = 0; i < wd.tables.constants.items.size(); ++i)
    wd.tables.constants.items[i] = static_cast<std::int32_t>(1000 + i);
}

// A gang object of the slot with a block grid of the city's size.
inline o::person::Gang gang_record(std::uint8_t slot, std::uint32_t w_blocks, std::uint32_t h_blocks) {
  o::person::Gang g;
  g.gang_index = slot;
  g.base.flags = slot;
  g.grid_b.w = w_blocks;
  g.grid_b.h = h_blocks;
  g.grid_b.data = o::GridBytes(std::vector<std::uint8_t>((w_blocks * h_blocks + 7) / 8, 0));
  return g;
}

namespace city = formats::save::city;
using sim::world::World;

// Objects of the controller world.
enum : ObjId { GANG0, GANG1, GANG2, LIEUTENANT, HOOD, POLICE, ACTOR, SQUAD };

// 2 x 2 blocks of legal businesses of building kind 3; three gangs, a
// lieutenant of gang 1, a squad of gang 2, a hood, the police and an actor.
inline World controller_world(std::size_t slots = 3) {
  World wd = city_fx::city_of(2, 2, 3, city::body::Kind3{});
  for (auto& b : wd.game.city.blocks.iter_mut())
    for (auto& t : b.tiles.v) {
      t.base.own_kind = 3;
      t.a = t.b = -1;
    }
  for (std::uint8_t g = 0; g < 3; ++g) wd.add_object(Class::Gang, w::object::ObjData(gang_record(g, 2, 2)));
  wd.obj_mut(GANG1).data.get<Class::Gang>()->pos_2d0 = o::Pos{7, 8, 10, 20};
  p::Type1F lt;
  lt.base.base.base.flags = 1;
  wd.add_object(Class::Lieutenant, w::object::ObjData(lt), w::object::Owner{GANG1, "t1f_a"});
  wd.add_object(Class::Hood, w::object::ObjData(p::Hood{}));
  wd.add_object(Class::PoliceHead, w::object::ObjData(p::Type21{}));
  wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));
  p::Type1C squad;
  squad.base.base.flags = 2;
  wd.add_object(Class::Gangster, w::object::ObjData(squad), w::object::Owner{GANG2, "t1c"});
  wd.obj_mut(SQUAD).links.push_back(w::object::Link{"+0x74", {}, w::object::To{GANG2}});
  wd.gang_slots.resize(slots);
  for (std::size_t g = 0; g < slots; ++g) wd.gang_slots[g].gang = g < 3 ? static_cast<ObjId>(g) : GANG0;
  return wd;
}

inline const city::Building& building(const World& wd, std::uint32_t block, std::uint32_t tile) {
  return *sim::economy::buildings::building_of(wd.game.city.blocks[block].tiles[tile].body);
}

inline bool area(const World& wd, ObjId gang, std::uint32_t bx, std::uint32_t by) {
  const auto& g = wd.obj(gang).data.get<Class::Gang>()->grid_b;
  const std::uint32_t i = by * g.w + bx;
  return (g.data[i / 8] >> (7 - i % 8)) & 1;
}

inline const p::Actor& actor(const World& wd, ObjId id) { return *wd.obj(id).data.actor(); }
// A civilian of the entity kind standing at (x, y).
inline w::object::ObjData person_of_kind(std::uint8_t kind, std::int16_t x, std::int16_t y) {
  p::Civilian c;
  c.base.base.base.kind = kind;
  c.base.base.base.pos = o::Pos{x, y, 48, 48};
  return w::object::ObjData(c);
}

// A default record of the class.
inline w::object::ObjData world_data(Class c) {
  switch (c) {
    case Class::CityPerson: return w::object::ObjData(p::Type18{});
    case Class::Mayor: return w::object::ObjData(p::Type20{});
    case Class::PoliceHead: return w::object::ObjData(p::Type21{});
    default: return w::object::ObjData(p::Type22{});
  }
}

}  // namespace rules_fx
