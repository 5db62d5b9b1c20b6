#pragma once
// Writing the world back into save records: the object records rebuilt from
// the live objects and their child lists, and the save's preparation steps.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/save.hpp"
#include "sim/world/tile_mark.hpp"
#include "sim/world/object.hpp"

namespace sim::people {
struct TickState;
}

namespace sim::world {
struct World;
}

namespace sim::lifecycle::save_out {

namespace p = formats::save::objects::person;
namespace v = formats::save::objects::vehicle;
namespace ch = formats::save::objects::chunks;

// The debug forms that the save-out's stop messages print.
std::string show(world::object::ObjId id);
std::string show(const world::object::ObjData& d);
[[noreturn]] void stop(std::string_view message);

// Writes the serial into every route head of a person record (classes
// Civilian to T24); other records are left alone.
void stamp_order_serials(world::object::ObjData& d, std::uint16_t serial);

// The live children of every child list of that name, joined in order.
std::vector<world::object::ObjId> out_kids(const world::World& w, world::object::ObjId id, std::string_view list);

// The object's record prepared for the save: order serials stamped, and in
// the saved layout bits 12 to 17 of a hood part's flags cleared.
world::object::ObjData data(const world::World& w, world::object::ObjId id);

// The out family: one saved record per object, embedded lists rebuilt from
// the live children.
p::Type11 out_t11(const world::World& w, world::object::ObjId id);
p::Type12 out_t12(const world::World& w, world::object::ObjId id);
p::Type13 out_t13(const world::World& w, world::object::ObjId id);
p::Type14 out_t14(const world::World& w, world::object::ObjId id);
p::Type1A out_t1a(const world::World& w, world::object::ObjId id);
p::Type1B out_t1b(const world::World& w, world::object::ObjId id);
p::Type1C out_t1c(const world::World& w, world::object::ObjId id);
p::Type1F out_t1f(const world::World& w, world::object::ObjId id);
p::Type20 out_t20(const world::World& w, world::object::ObjId id);
p::Type21 out_t21(const world::World& w, world::object::ObjId id);
p::Type22 out_t22(const world::World& w, world::object::ObjId id);
p::Type23 out_t23(const world::World& w, world::object::ObjId id);
p::Gang out_gang(const world::World& w, world::object::ObjId id);
v::Train out_train(const world::World& w, world::object::ObjId id);
p::Hood out_hood_in(const world::World& w, world::object::ObjId id, std::string_view context);
std::vector<p::Hood> out_hoods(const world::World& w, world::object::ObjId id, std::string_view list);
p::AnyHood out_any_hood(const world::World& w, world::object::ObjId id);
v::Car out_car(const world::World& w, world::object::ObjId id);
v::Truck out_truck(const world::World& w, world::object::ObjId id);
v::RoadVehicle out_road(const world::World& w, world::object::ObjId id);
std::optional<v::RoadVehicle> out_vehicle(const world::World& w, world::object::ObjId id);
void out_garage(const world::World& w, world::object::ObjId id, v::Garage& g);
ch::Object out_object(const world::World& w, world::object::ObjId id);
// A gang slot's statistics words and its deliveries.
ch::GangStats out_stats(const world::World& w, std::size_t slot);

// The ids of the child lists whose names begin "type12.", one group each.
std::vector<std::vector<world::object::ObjId>> squad_groups(const world::World& w, world::object::ObjId id);

// All object chunks of the world.
ch::Objects to_objects(const world::World& w);

// The value the generator's next draw gives, without drawing.
std::uint32_t peek_random(std::uint32_t state);

// The world as a saved game, the world left unchanged.
formats::save::Save to_save(const world::World& w, std::vector<formats::chunks::Chunk> raw);

// ---- the save of a running game ----

// The tick map's changed tile flags into the saved city.
void sync_tick_map(world::World& w, const people::TickState& tick);
// The week's marks and leaving vehicles into the saved city's tile flags;
// both lists are emptied.
void apply_week_marks(world::World& w);
// The saved city's tile flags back into the tick map.
void world_flags_into_map(const world::World& w, people::TickState& tick);
// Marks applied to the tile flags of saved blocks `width` blocks wide.
void apply_tile_marks(formats::save::city::Blocks& blocks, std::uint32_t width,
                      std::span<const world::TileMark> marks);
// Marks the world still holds once the save's steps are done change only
// the saved city `s`, not the world.
void marks_into_output(formats::save::Save& s, const world::World& w);
// The people's seen lists pruned before a save.
void save_prune_seen_with(world::World& w, people::TickState& tick);
void save_prune_seen(world::World& w);

struct Anchor {
  std::uint8_t kind = 0;
  std::uint16_t column = 0;  // the anchor's own_x
  std::uint16_t row = 0;     // and own_y
};
struct TileHeader {
  std::int32_t a = -1;
  std::uint8_t kind = 0;
  std::int32_t b = -1;
  bool operator==(const TileHeader&) const = default;
};
TileHeader saved_tile_header(std::uint8_t kind, std::uint8_t flag, std::optional<Anchor> anchor);
// Recomputes the header of every tile of the block from its tiles. A tile
// whose new header would name another body than the one it holds (a street
// tile's flag bit 4 over a body without the second flag word, a building
// whose anchor is a street tile, ...) keeps its header: gives the number of
// such tiles, which the save of a running game counts under the note below.
std::size_t write_tile_headers(formats::save::city::Block& block);
inline constexpr std::string_view KEPT_TILE_HEADER =
    "save: a tile kept its header, the recomputed one names another body";

// The save of a running game: the world brought into the state the saved
// file describes (goals flushed, tile flags and week marks applied, lanes
// trimmed, references repaired, seen lists pruned), then written.
formats::save::Save game_save_with(world::World& w, std::vector<formats::chunks::Chunk> raw, people::TickState* tick);
inline formats::save::Save game_save(world::World& w, std::vector<formats::chunks::Chunk> raw) {
  return game_save_with(w, std::move(raw), nullptr);
}

}  // namespace sim::lifecycle::save_out
