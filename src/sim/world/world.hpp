#pragma once
// The city model of one running game.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/game.hpp"
#include "formats/save/names_used.hpp"
#include "formats/save/objects/person_tree.hpp"
#include "formats/tables/tables.hpp"
#include "sim/map.hpp"
#include "sim/map_size.hpp"
#include "sim/police_car/tile_mark.hpp"
#include "sim/rng.hpp"
#include "sim/tick/people/live_table.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/build/gang_tiles.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/links.hpp"
#include "sim/world/object.hpp"
#include "sim/world/object_store.hpp"

namespace sim::world {

using object::ObjId;

inline constexpr std::size_t LIST_ROWS = 16;

// The world's object lists by row (0 residents, 1 informers, 2 junctions,
// 3 groups, 4 hoods, 5 and 6 mixed hoods, 7 T7219 objects, 8 actors,
// 9 judges, 10 attorneys, 11 chunk-15 objects and the graveyard, 12 trams,
// 13 trucks, 14 cars, 15 empty after a load) and the single objects.
struct GameLists {
  std::array<std::vector<ObjId>, LIST_ROWS> rows;
  std::optional<ObjId> t20;
  std::optional<ObjId> t21;  // police
  std::optional<ObjId> t22;  // FBI
  ObjId train = 0;
  bool operator==(const GameLists&) const = default;
};

// A goods delivery under way: the delivering car or truck and the saved
// delivery's values.
struct Delivery {
  ObjId vehicle = 0;
  std::array<std::uint16_t, 4> coords{};
  std::uint8_t flags = 0;
  std::uint8_t b_1 = 0;
  bool operator==(const Delivery&) const = default;
};

struct GangSlot {
  build::GangTiles tiles;
  std::vector<std::uint32_t> stats;
  std::vector<Delivery> deliveries;
  object::Ref stats_target;
  ObjId gang = 0;
  bool operator==(const GangSlot&) const = default;
};

struct World {
  object_store::ObjectStore objects;
  GameLists lists;
  std::vector<GangSlot> gang_slots;
  formats::save::game::GameState game;
  formats::save::names_used::NamesUsed names_used;
  GameLinks game_links;
  TileLinks tile_links;
  formats::tables::Tables tables;
  std::optional<assets::GameAssets> assets;
  id_set::IdSet dead;
  tick::people::LiveTable live_table;  // the people code's second goal cache
  std::vector<police_car::TileMark> vehicle_places;
  std::vector<ObjId> retired_vehicles;
  std::map<ObjId, std::uint8_t> lt_flags;
  // The tile map read from `game`, refreshed block by block; a cache, so
  // readers of a const world refresh it too.
  mutable map::MapCache map_cache;

  rng::GameRng rng;
  std::uint32_t rng_b = 0;     // set equal to the generator's state by a load
  std::uint32_t crt_word = 1;  // the C run-time's random word
  std::uint16_t order_serial = 0;
  std::uint32_t person_counter = 0;
  std::uint32_t crime_event_count = 0;
  std::map<ObjId, std::uint8_t> shot_counts;  // shots each object fired, wrapping at 256

  // ---- objects ----
  // One object for change (the store's single-slot write access).
  object::Object& obj_mut(ObjId id);
  // One object to read; an id beyond the store stops the program.
  const object::Object& obj(ObjId id) const;
  bool is_dead(ObjId id) const { return dead.contains(id); }

  // ---- shots ----
  void count_shot(ObjId id) { ++shot_counts[id]; }
  std::uint8_t shot_count(ObjId id) const {
    auto it = shot_counts.find(id);
    return it == shot_counts.end() ? 0 : it->second;
  }

  // ---- gang tree links ----
  // Replaces a gang's goal tree; origins[l] is 1 + the old node that new node
  // l continues, or 0.
  void store_tree(ObjId gang, std::optional<formats::save::objects::person::TreeNode> tree,
                  std::span<const std::uint32_t> origins);
  // Renumbers the gang's tree links: old node k becomes continuation[k], or
  // its links go when it has none.
  void renumber_tree_links(ObjId gang, std::span<const std::optional<std::uint32_t>> continuation);
  // The object the gang's bribe node names; 0 when none.
  std::uint32_t bribe_node_tag(ObjId gang, std::uint32_t node) const;
  // The court-case position the gang's node names; 0xFFFFFFFF when none.
  std::uint32_t a_case_node_tag(ObjId gang, std::uint32_t node) const;
  static std::uint32_t bribe_tag(std::optional<std::uint32_t> v) { return v.value_or(0); }

  // ---- size rules ----
  // The game constants for the city's size: the table itself on a standard city.
  map_size::SizedConstants constants_of_size() const;

  // ---- lieutenant flags ----
  bool lt_flag(ObjId id, std::uint8_t mask) const;
  void lt_flag_set(ObjId id, std::uint8_t flags);
  void lt_flags_clear(ObjId id);
  // Marks the lieutenant ("+0xC0") of a hood whose record asks for it.
  void lt_flag_from_hood(ObjId id);
};

}  // namespace sim::world
