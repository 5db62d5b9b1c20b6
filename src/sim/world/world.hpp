#pragma once
// The city model of one running game.
#include <algorithm>
#include <expected>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/error.hpp"
#include "formats/save/game.hpp"
#include "formats/save/names_used.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/objects/person_tree.hpp"
#include "formats/tables/tables.hpp"
#include "sim/world/week_state.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/wide_bits.hpp"
#include "sim/world/map.hpp"
#include "sim/world/map_markers.hpp"
#include "sim/world/message_logs.hpp"
#include "sim/world/tile_mark.hpp"
#include "sim/core/faults.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/live_table.hpp"
#include "sim/world/person.hpp"
#include "sim/world/crt_streams.hpp"
#include "sim/world/order_budgets.hpp"
#include "sim/world/rules.hpp"
#include "sim/world/trouble.hpp"
#include "sim/world/sound_burst.hpp"
#include "sim/world/sound_queue.hpp"
#include "sim/world/drive_kit.hpp"
#include "sim/world/drive_spare.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/gang_tiles.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/id_table.hpp"
#include "sim/world/links.hpp"
#include "sim/world/object.hpp"
#include "sim/world/object_store.hpp"
#include "sim/world/tile_people.hpp"
#include "sim/world/block_grid.hpp"

namespace formats::save {
struct Save;
}

namespace sim::world {

using object::ObjId;

inline constexpr std::size_t LIST_ROWS = 16;

// The world's object lists by row (0 residents, 1 informers, 2 junctions,
// 3 groups, 4 hoods, 5 and 6 mixed hoods, 7 T7219 objects, 8 actors,
// 9 judges, 10 attorneys, 11 chunk-15 objects and the graveyard, 12 trams,
// 13 trucks, 14 cars, 15 empty after a load) and the single objects.
struct GameLists {
  std::array<std::vector<ObjId>, LIST_ROWS> rows;
  std::optional<ObjId> mayor;
  std::optional<ObjId> police;
  std::optional<ObjId> fbi;
  ObjId train = 0;
  bool operator==(const GameLists&) const = default;
};

// A police tip about a crime event: its number and its age in weeks.
struct Tip {
  std::uint32_t event = 0;
  std::uint8_t age = 0;
  bool operator==(const Tip&) const = default;
};

// A change of gang leadership in the week: flag 0, gang `a` went bankrupt;
// otherwise `b` took over from `a`.
struct GangChange {
  std::uint8_t flag = 0;
  std::uint32_t a = 0, b = 0;
  bool operator==(const GangChange&) const = default;
};

// A goods delivery under way: the delivering car or truck and the saved
// delivery's values.
struct Delivery {
  ObjId vehicle = 0;
  std::array<std::uint16_t, 4> coords{};
  std::uint8_t flags = 0;
  std::uint8_t amount = 0;
  bool operator==(const Delivery&) const = default;
};

struct GangSlot {
  world::GangTiles tiles;
  std::vector<std::uint32_t> stats;
  std::vector<Delivery> deliveries;
  object::Ref stats_target;
  ObjId gang = 0;
  bool operator==(const GangSlot&) const = default;
};

// The played game's pointer to the local player's record: sound while the
// offset is 48; mode 1 with another offset displaces it.
struct PlayerPointer {
  std::uint8_t mode = 0;
  std::uint8_t offset = 48;
  bool operator==(const PlayerPointer&) const = default;
};

// Values of the object chunks that are not objects, kept for the save writer.
struct ObjectChunkValues {
  std::vector<formats::save::objects::chunks::TextRecord> texts;  // chunk 15
  formats::save::objects::SaveOnly<std::uint32_t> chunk9_tail;
  formats::save::objects::GangBytes gang_row_a;  // chunk 6
  formats::save::objects::GangBytes gang_row_b;
  std::uint8_t chunk6_byte = 0;
  std::array<std::uint8_t, 77> chunk14_head{};
  bool operator==(const ObjectChunkValues&) const = default;
};

// The plan-id counter's copies in dead lieutenants: the dead lieutenant
// slots at the counter's last setting were left unwritten and each counts as
// holding `value`. Not saved (the save holds no dead object).
struct DeadPlanIds {
  id_set::IdSet slots;
  std::uint32_t value = 0;
  // Whether slot i, dead, was left out of the last setting.
  bool unwritten(std::uint32_t i, const id_set::IdSet& dead) const { return slots.contains(i) && dead.contains(i); }

  // The store's lieutenant slots split in two, ascending: those that hold
  // their own copy and those left unwritten. A cache of t1f_indices, so
  // that the counter visits no dead slot; it holds while the list's version
  // does, since `slots` only takes dead slots and the dead stay dead.
  struct Split {
    std::vector<std::uint32_t> written, unwritten;
    std::uint64_t version = 0;  // of the store's T1F list; 0 none
  };
  Split split;
  // The split, brought up to date with the store (QZ_IDX_VERIFY compares
  // it with a full walk).
  Split& split_of(object_store::ObjectStore& objects, const id_set::IdSet& dead);
};

// The city of one running game. Every change of an object goes through
// obj_mut, add_object or remove_object (or the store's write access), which
// keep the write counters, the goal cache and the tile sync in step.
struct World {
  World() = default;
  // A world around the store, every other field at its starting value.
  explicit World(object_store::ObjectStore store);
  // Defined in world.cpp, so that the members' copy, move and destruction
  // are compiled there once.
  World(const World&);
  World(World&&);
  World& operator=(const World&);
  World& operator=(World&&);
  ~World();

  object_store::ObjectStore objects;
  GameLists lists;
  std::vector<GangSlot> gang_slots;
  formats::save::game::GameState game;
  formats::save::names_used::NamesUsed names_used;
  ObjectChunkValues chunk_values;
  GameLinks game_links;
  TileLinks tile_links;
  std::map<ObjId, std::uint8_t> shot_counts;  // shots each object fired, wrapping at 256
  formats::tables::Tables tables;
  std::optional<assets::GameAssets> assets;
  id_set::IdSet dead;
  world::DeadPlanIds dead_plan_ids;  // not saved
  tile_people::TilePeople tile_people;
  world::LiveTable live_table;  // the people code's second goal cache
  // The tile map read from `game`, refreshed block by block; a cache, so
  // readers of a const world refresh it too.
  mutable map::MapCache map_cache;
  std::vector<world::TileMark> vehicle_places;
  std::map<ObjId, world::Pos> car_targets;
  std::vector<std::uint32_t> rider_words;
  std::vector<ObjId> retired_vehicles;
  world::DriveSpare drive_spare;  // buffers lent to each drive
  std::set<ObjId> facing_set;
  map_markers::Markers markers;
  std::vector<ObjId> late_ids;  // searched late in the identifier search order
  // Owners of gangster message stacks to free at the end of the week.
  std::vector<ObjId> message_releases;
  std::vector<std::uint32_t> ending_words;
  std::map<ObjId, std::uint8_t> projectile_marks;
  std::map<ObjId, std::uint8_t> message_marks;
  std::map<ObjId, world::Pos> meeting_places;
  std::map<ObjId, std::uint8_t> lt_flags;
  message_log::MessageLogs logs;  // not saved: empty after a load
  // Per gang slot: takings of protection and extortion orders, of raids.
  std::array<std::array<std::int32_t, 2>, 8> gang_takings{};
  std::vector<world::Tip> tips;                 // tipped crime events, aged weekly; not saved
  std::vector<world::GangChange> gang_changes;  // this week's; not saved
  // The message filter of the player's gang: bits 1 to 6 of the word hide
  // filter indices 0 to 5, bits 0 to 3 of the byte indices 6 to 9.
  std::optional<std::uint32_t> msg_filter;
  std::uint8_t fan_filter = 0;
  std::vector<std::uint8_t> difficulty_bytes;
  std::vector<world::BlockTrouble> block_heat;  // per city block
  std::map<ObjId, std::array<std::int32_t, 5>> informer_knowledge;
  world::WideBits wide_bits;
  std::map<ObjId, std::set<ObjId>> captives;
  // Policemen already taken out of the police's "type11" list that the
  // pool still holds, each with its place in that list.
  std::vector<std::pair<std::uint32_t, ObjId>> police_pool;
  Index index;

  // The corrections of the played game's faults this world runs with; not saved.
  core::Faults faults;
  // The run's rule switches; not saved.
  Rules rules;
  // The street recruiters' terms of this week, settled at its start
  // (people::hoods::settle_recruit_terms); nothing while no term can be
  // had. Not saved.
  std::optional<RecruitTerms> recruit_terms;
  // The computer gangs' kept order budgets, shared with every copy of the
  // world; the game hands its one list from each world to the next. Not saved.
  SharedBudgets order_budgets = std::make_shared<OrderBudgets>();
  core::rng::GameRng rng;
  std::uint32_t rng_b = 0;     // set equal to the generator's state by a load
  std::uint32_t crt_word = 1;  // the C run-time's random word
  // The C run-time's parked streams, shared like the budget list. Not saved.
  SharedCrtStreams crt_streams = std::make_shared<CrtStreams>();
  // Per ordered pair of gangs (gang * 8 + other gang).
  std::array<std::uint32_t, 64> gang_pair_values = filled_pairs(56);
  // The colour slot of the gang in each gang slot, before masking; worlds
  // with four gangs use the first four.
  std::array<std::uint8_t, 8> gang_colours{};
  bool saved_layout = false;  // the records have the saved-game layout
  std::uint16_t order_serial = 0;
  std::uint32_t person_counter = 0;
  std::uint32_t crime_event_count = 0;
  // Per gang slot: non-zero when the computer plays the slot's gang.
  std::array<std::uint8_t, 8> computer_gangs{};
  std::uint8_t player_gang = 0;   // the player's gang slot
  world::PlayerPointer player_pointer;
  // Per gang slot: the territory edge byte of each city block, rewritten by
  // the plan overlay's edges pass.
  std::array<std::vector<std::uint8_t>, 8> territory_edges;
  // The bases of the plan overlay's plot types, for building kinds 1, 2, 3,
  // 6, 7, 8, 9 and 10.
  std::array<std::int32_t, 8> plot_type_bases{};
  std::uint8_t level = 0;         // the game's level: 0 to 3 choose the new free hoods' rolls
  std::uint8_t record_shift = 0;  // an actor's sex byte is bits_24[shift + 10], its name group [shift + 11]
  std::uint8_t objective_kind = 0;  // 0 no short-game objective, 1 to 3 its goals
  std::uint8_t tutorial = 0;        // set when a tutorial is started
  std::uint32_t city_seed = 0;      // the seed a new city was built from
  // The scenario's list name and its file ("Scenarios\\" and the file
  // name), and the file a tutorial was started from; all kept, with the
  // week counter and the tutorial flag, in the game record of a save.
  std::optional<std::string> scenario_name, scenario_path, tutorial_file;

  // ---- the street week ----
  std::uint8_t speed = 1;        // the speed setting; 0 is read as 1
  std::uint32_t clock = 0;       // written back by every tick
  std::uint32_t week_start = 0;  // the clock at the start of the week
  std::uint32_t week = 0;        // the week counter, 0 in the first week
  world::WeekState week_state;   // the weekly turn's own values (not saved)
  world::HoldCity hold_city;     // saved in its extension record
  std::uint32_t railway_column = 0;  // block column; the width when the city has no railway
  std::uint32_t next_game_id = 0;    // game ids of the vehicles made at run time
  std::vector<world::SoundBurst> sound_bursts;
  world::SoundQueues sound_queues;     // speech and street sounds for the sound output
  std::uint8_t sound_switch = 0;      // 0 off; people's speech and street sounds need 1
  std::optional<char> local_view;     // the local-view override; only "0" lets the local gang be heard
  // Lent by the tick for its people pass only.
  std::optional<world::DriveKit> drive_kit;

  static constexpr std::array<std::uint32_t, 64> filled_pairs(std::uint32_t v) {
    std::array<std::uint32_t, 64> a{};
    a.fill(v);
    return a;
  }

  // ---- objects ----
  // One object for change: marks it for the tile sync (unless every object
  // is to be synced), then the store's single-slot write access.
  object::Object& obj_mut(ObjId id);
  [[noreturn]] void obj_out_of_range(ObjId id) const;
  // One object to read; an id beyond the store stops the program.
  const object::Object& obj(ObjId id) const {
    if (id >= objects.size()) [[unlikely]]
      obj_out_of_range(id);
    return objects[id];
  }
  bool is_dead(ObjId id) const { return dead.contains(id); }
  // A new object in the next slot, listed in its owner's child list and
  // entered in the index (first wins); the index is marked dirty.
  ObjId add_object(object::Class cls, object::ObjData data, std::optional<object::Owner> owner = std::nullopt);
  // The ids that are not dead, in order.
  std::vector<ObjId> live(std::span<const ObjId> ids) const;
  // Appends the id to world list `row` unless present; true when appended.
  bool list_add_unique(std::uint8_t row, ObjId id);
  // Removes the first occurrence; true when there was one.
  bool list_remove(std::uint8_t row, ObjId id);

  // ---- gang slots ----
  std::size_t gang_count() const { return std::min<std::size_t>(gang_slots.size(), 8); }
  // The width of the per-gang byte tables.
  std::size_t gang_bytes() const {
    const std::size_t n = gang_count();
    return n == 2 || n == 3 || n >= 5 ? n : 4;
  }
  std::uint32_t gang_slot_index(std::uint32_t gang) const { return gang & (gang_slots.size() < 5 ? 3u : 7u); }
  bool few_gangs() const { return gang_slots.size() == 2 || gang_slots.size() == 3; }

  // ---- identifier index ----
  // The entry as it stands, dirty or not.
  std::optional<ObjId> lookup(std::uint32_t id) const { return index.by_id.get(id); }
  // The live object first in the search order while the index is dirty.
  std::optional<ObjId> lookup_live(std::uint32_t id) const;
  std::optional<ObjId> find(std::uint32_t id, object::Lookup how) const;
  std::optional<ObjId> event_of_21(std::uint32_t id) const { return index.events_21.get(id); }
  std::optional<ObjId> event_of_22(std::uint32_t id) const { return index.events_22.get(id); }
  void refresh_index() {
    if (index.dirty) reindex();
  }
  void reindex();
  void index_events();
  // Takes the object's game id from its record; a change marks the index dirty.
  void sync_game_id(ObjId id);
  // One past the highest game id any object holds (0 when none holds one).
  std::uint32_t first_unheld_id() const;
  // The first of `n` consecutive game ids for vehicles made at run time:
  // the vehicle counter's next value, but never below the person counter,
  // which then moves past them, so that no new vehicle and new person share
  // an id.
  std::uint32_t take_vehicle_ids(std::uint32_t n = 1);
  std::vector<ObjId> id_search_order() const { return id_search_order_with(std::nullopt); }
  // The played game's search order; `event_slots` are the crime-event slots
  // kept by the index, used for the victim rule.
  std::vector<ObjId> id_search_order_with(std::optional<std::span<const ObjId>> event_slots) const;
  // Each squad, its members, then its vehicle.
  void order_squads(std::span<const ObjId> squads, std::vector<ObjId>& out) const;

  // ---- maps ----
  // The saved city's map through the cache, with the assets' door table.
  map::Map place_map() const;
  // The shared snapshot; the door table when assets are installed.
  std::shared_ptr<const map::Map> place_map_shared() const;

  // ---- tiles ----
  std::int32_t city_width() const { return static_cast<std::int32_t>(game.city.width); }
  std::int32_t city_height() const { return static_cast<std::int32_t>(game.city.height); }
  bool on_map(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < tiles_across(std::int64_t{city_width()}) && y < tiles_across(std::int64_t{city_height()});
  }
  // The tile whose people list should hold the object, or none.
  std::optional<tile_people::Tile> wanted_tile(ObjId id) const;
  // The object's sync key as it stands (never 0).
  std::uint64_t sync_key(ObjId id) const;
  void place_on_map(ObjId id);
  void walk_onto_tile(ObjId id);
  void unlink_from_map(ObjId id);
  void unlink_until_moved(ObjId id);
  void unlist_until_moved(ObjId id);
  void bird_moved(ObjId id, bool is_bird, std::uint8_t index, std::int16_t old_x, std::int16_t old_y,
                  std::int16_t new_x, std::int16_t new_y);
  void bird_placed(ObjId id, bool is_bird, std::uint8_t index, std::int16_t x, std::int16_t y);
  // Lists the birds of a flock owner (a junction) on `people`.
  void join_bird_followers(tile_people::TilePeople& people, ObjId id) const;
  void lay_body(ObjId id, std::int16_t x, std::int16_t y);
  void sync_tile(ObjId id);
  void sync_all_tiles();
  // The order in which the rebuild lists objects.
  std::vector<ObjId> load_order() const;
  void build_tile_people();
  void build_tile_people_in(std::span<const ObjId> ids);

  // ---- hot spots ----
  void or_hot_spot(std::int16_t x, std::int16_t y, std::uint8_t bits);
  void set_hot_spot(std::uint32_t block, std::uint32_t tile, std::uint8_t value);
  void clear_hot_spots();
  void week_heat_map();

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

  // ---- lieutenant flags ----
  bool lt_flag(ObjId id, std::uint8_t mask) const;
  void lt_flag_set(ObjId id, std::uint8_t flags);
  void lt_flags_clear(ObjId id);
  // Marks the lieutenant ("+0xC0") of a hood whose record asks for it.
  void lt_flag_from_hood(ObjId id);
};

}  // namespace sim::world
