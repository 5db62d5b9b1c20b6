#pragma once
// Recording doubles of the calls the city rules make into code that is not
// built yet, and small worlds for their tests. Every double that draws
// makes a fixed number of draws; each call is written to the log.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "base/thread_table.hpp"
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

inline std::vector<std::string>& log() {
  thread_local std::vector<std::string> l;
  return l;
}

// The generator's state after n draws from s.
inline std::uint32_t advanced(std::uint32_t s, std::size_t n) {
  sim::core::rng::GameRng r{s};
  for (std::size_t i = 0; i < n; ++i) r.next();
  return r.state;
}

// Settings the doubles read.
struct Answers {
  std::optional<std::uint32_t> houses = 2;  // lot_houses' block type, none: not built
  bool shop3 = true;
  bool owner = true;  // business_setup wants an owner
  std::uint32_t look_words = 2;  // words of a drawn look (0: an empty look)
};
inline Answers& answers() {
  thread_local Answers a;
  return a;
}

// Draws: actor_init 2, business_setup 2,
// look_generate 1, lot_big8 1, lot_group1 1, lot_houses 1.
namespace fake {

inline void lot_charity(w::World&, std::uint32_t b, std::uint32_t t) { log().push_back(cat("charity ", b, " ", t)); }
inline bool lot_shop3(w::World&, std::uint32_t b, std::uint8_t corner, std::int8_t dir, std::uint8_t rec) {
  log().push_back(cat("shop3 ", b, " ", corner, " ", dir, " ", rec));
  return answers().shop3;
}
inline void lot_big8(w::World&, std::uint32_t b, std::uint8_t rec, const sim::economy::building_construct::FreedTiles& f) {
  std::string freed;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i]) freed += cat(" ", i);
  log().push_back(cat("big8 ", b, " ", rec, freed));
}
inline void lot_group1(w::World& wd, std::uint32_t b, std::uint8_t rec) {
  wd.rng.next();
  log().push_back(cat("group1 ", b, " ", rec));
}
inline std::optional<std::uint32_t> lot_houses(w::World& wd, std::uint32_t b,
                                               const sim::economy::building_construct::FreedTiles&) {
  wd.rng.next();
  log().push_back(cat("houses ", b, " type ", wd.game.city.blocks[b].block_type, " land ", wd.game.city.blocks[b].land_value));
  return answers().houses;
}
inline void controller_move(w::World&, ObjId id, std::int32_t x, std::int32_t y) {
  log().push_back(cat("move ", id, " ", x, " ", y));
}
inline bool dock_group_opt(w::World&, std::uint32_t b, std::int32_t x, std::int32_t y, bool fix) {
  log().push_back(cat("dock ", b, " ", x, " ", y, " ", fix));
  return false;
}

inline bool look_generate(const w::assets::AssetViews&, sim::economy::new_business::Look& look, std::uint32_t cls,
                          std::int32_t offset, std::uint32_t middle, std::uint8_t mode, sim::core::rng::GameRng& rng) {
  rng.next();
  log().push_back(cat("look ", cls, " ", offset, " ", middle, " ", mode));
  look.words.assign(answers().look_words, static_cast<std::uint16_t>(cls));
  look.steps.assign(answers().look_words, 9);
  look.number = 40;
  look.colour_1 = 41;
  look.colour_2 = 42;
  return true;
}

inline void actor_init(sim::economy::new_business::ActorInit& out, const sim::economy::new_business::OwnerSettings& s,
                       std::span<sim::world::FaceSlot> faces, const w::assets::AssetViews&,
                       std::uint32_t flags, std::uint32_t& counter, sim::core::rng::GameRng& rng) {
  rng.next();
  rng.next();
  out.hostility = {31, 32, 33, 34};
  out.fear = {35, 36, 37, 38};
  out.attitude = {39, 40, 41, 42};
  out.game_id = counter++;
  out.body = 0x7FFF;
  out.face = 3;
  out.face_part = 4;
  out.tick_counter = 5;
  out.flags = 0x1F;
  if (!faces.empty()) faces[0].used[1].data.assign(1, 0x40);
  log().push_back(cat("actor_init ", s[0], " ", s[4], " flags ", flags));
}

inline void business_setup(sim::economy::new_business::BusinessSetup& out, std::int32_t kind, std::uint32_t middle,
                           std::uint8_t mode, bool without_owner, std::int32_t price, const w::assets::AssetViews& v,
                           std::uint32_t flags, sim::economy::new_business::Look& look, w::assets::PersonKit& kit,
                           sim::core::rng::GameRng& rng) {
  fake::look_generate(v, look, 3, kind, middle, mode, rng);
  rng.next();
  out.owner = !without_owner && answers().owner;
  if (out.owner) {
    out.actor.game_id = kit.next_id++;
    out.actor.face = 9;
    out.actor.body = 0x1041;  // fields 1, 1, 0, 0, 1
    out.actor.flags = 0x0B;   // sex 1, group 5
  }
  out.price = price / 2;
  out.share = 50;
  out.second = 100;
  log().push_back(cat("setup ", kind, " ", middle, " ", mode, " ", without_owner, " ", price, " flags ", flags));
}

}  // namespace fake

// Every double installed for the scope; the log and answers start fresh.
struct Doubles {
  template <class T, class F>
  using Swap = base::TableSwap<T, F>;
  using Lots = sim::economy::building_construct::LotBuilds;
  using Draws = sim::economy::new_business::BusinessDraws;
  Swap<Lots, decltype(Lots::lot_charity)> s17{&Lots::lot_charity, &fake::lot_charity};
  Swap<Lots, decltype(Lots::lot_shop3)> s18{&Lots::lot_shop3, &fake::lot_shop3};
  Swap<Lots, decltype(Lots::lot_big8)> s19{&Lots::lot_big8, &fake::lot_big8};
  Swap<Lots, decltype(Lots::lot_group1)> s20{&Lots::lot_group1, &fake::lot_group1};
  Swap<Lots, decltype(Lots::lot_houses)> s21{&Lots::lot_houses, &fake::lot_houses};
  Swap<Lots, decltype(Lots::controller_move)> s22{&Lots::controller_move, &fake::controller_move};
  Swap<Lots, decltype(Lots::dock_group_opt)> s23{&Lots::dock_group_opt, &fake::dock_group_opt};
  Swap<Draws, decltype(Draws::look_generate)> s24{&Draws::look_generate, &fake::look_generate};
  Swap<Draws, decltype(Draws::actor_init)> s25{&Draws::actor_init, &fake::actor_init};
  Swap<Draws, decltype(Draws::business_setup)> s26{&Draws::business_setup, &fake::business_setup};

  Doubles() {
    log().clear();
    answers() = Answers{};
  }
};

// The log entries that begin with the prefix.
inline std::vector<std::string> logged(std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& l : log())
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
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
      t.base.b_7 = 3;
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
