#pragma once
// Chunk 12 of a saved game: the references between saved objects. Almost no
// list has a count of its own; the lengths come from the city, the report,
// the marker chunk and the object records parsed before it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/game.hpp"
#include "formats/save/misc_markers.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/refs_enc.hpp"     // IWYU pragma: export
#include "formats/save/refs_gang.hpp"    // IWYU pragma: export
#include "formats/save/refs_hoods.hpp"   // IWYU pragma: export
#include "formats/save/refs_objects.hpp" // IWYU pragma: export
#include "formats/save/refs_people.hpp"  // IWYU pragma: export
#include "formats/save/refs_police.hpp"  // IWYU pragma: export
#include "formats/save/refs_report.hpp"  // IWYU pragma: export
#include "formats/save/report.hpp"

namespace formats::save::refs {

// The references of one city tile; block and tile are not stored.
struct TileRefs {
  std::uint32_t block = 0;
  std::uint8_t tile = 0;
  OptId controller;
  OptId owner;
  TVN_FIELDS(TileRefs, block, tile, TVN_AS(f_2c, controller), TVN_AS(f_30, owner))
};

// An object of chunk 15's list with its place in that list (not stored).
struct ObjectAt {
  std::uint32_t index = 0;
  ObjectRefs refs;
  TVN_FIELDS(ObjectAt, index, refs)
};

struct GangEntry {
  GangRefs gang;
  StatsRefs stats;
  TVN_FIELDS(GangEntry, gang, stats)
};

// A present entry of the city's slot list with its place in that list (not
// stored); held in 32 bits since Fan cities have more than 65536 slots.
struct SlotRefs {
  std::uint32_t slot = 0;
  OptId first;
  OptId second;
  TVN_FIELDS(SlotRefs, slot, first, second)
};

struct PlayerRefs {
  Fixed<IdList, 4> lists;
  TVN_FIELDS(PlayerRefs, lists)
};

inline constexpr std::size_t G_2554_IDS = 6;
// Players entries besides the city's value pairs.
inline constexpr std::size_t BASE_PLAYERS = 4;

// The lists after the markers' people ids.
struct Tail {
  std::vector<OptId> t7219;
  Fixed<OptId, G_2554_IDS> g_2554;
  std::vector<SlotRefs> slots;
  std::vector<PlayerRefs> players;
  TVN_FIELDS(Tail, t7219, g_2554, slots, players)
};

// All reference lists of chunk 12, in stored order; the markers' people ids
// stand between g_1e4 and t7219 and are kept with chunk 20.
struct Refs {
  std::vector<TileRefs> tiles;
  std::vector<CivRefs> residents;
  std::vector<CivRefs> t24;
  std::vector<ActorRefs> actors;
  std::vector<CivRefs> t15;
  std::vector<CivRefs> t16;
  std::vector<Type23Refs> t23;
  std::vector<HoodRefs> hoods;
  std::vector<AnyHoodRefs> mixed_a;
  std::vector<AnyHoodRefs> mixed_b;
  std::vector<ObjectAt> objects;
  std::vector<GangEntry> gangs;
  std::optional<Type22Refs> t22;
  std::optional<Type21Refs> t21;
  std::optional<CivRefs> t20;
  VehicleRefs train;
  std::vector<VehicleRefs> trams;
  std::vector<VehicleRefs> trucks;
  std::vector<VehicleRefs> cars;
  std::vector<ReportRefs> report;
  IdList g_1e4;
  std::vector<OptId> t7219;
  Fixed<OptId, G_2554_IDS> g_2554;
  std::vector<SlotRefs> slots;
  std::vector<PlayerRefs> players;
  TVN_FIELDS(Refs, tiles, residents, t24, actors, t15, t16, t23, hoods, mixed_a, mixed_b, objects, gangs, t22, t21,
             t20, train, trams, trucks, cars, report, g_1e4, t7219, g_2554, slots, players)
};

// What chunk 12 needs of the world-level chunks: the city's blocks, slots and
// value pairs, the report entries, whether chunk 20 has entries, and the
// record layout.
struct RefsInput {
  bool save_layout = true;
  std::span<const city::Block> blocks;
  // The body kind of every tile of blocks (25 a block, the index of its
  // TileBody) when the grid still has them; empty: the tiles are looked at.
  std::span<const std::uint8_t> tile_bodies;
  std::span<const std::optional<city::Slot>> slots;
  std::size_t value_pairs = 0;
  std::span<const report::Entry> report;
  std::size_t marker_entries = 0;

  // Borrows from the parsed chunks, which must outlive the view.
  static RefsInput of(const city::City& city, const report::LastWeekReport& report, const misc::Chunk20& chunk20,
                      bool save_layout);
  static RefsInput of(const formats::save::game::GameState& g) { return of(g.city, g.report, g.chunk20, g.save_layout); }
};

// The markers' people ids are found by trying lengths 0, 1, 2, ...; at most
// this many ids are tried, and at most MARKER_SEARCH_BYTES of tail are read
// over all tries, so that a crafted chunk cannot stall a load.
inline constexpr std::size_t MAX_MARKER_PEOPLE = 4096;
inline constexpr std::size_t MARKER_SEARCH_BYTES = std::size_t{1} << 27;

using WithMarkers = std::pair<Refs, IdList>;

// The layout's gangs and position width; the record format follows the input.
Result<WithMarkers> parse_with_markers(std::span<const std::uint8_t> chunk, const RefsInput& in,
                                       const objects::chunks::Objects& objs, const Layout& layout);
Result<Refs> parse(std::span<const std::uint8_t> chunk, const RefsInput& in, const objects::chunks::Objects& objs,
                   const Layout& layout);
// The same over the parsed world-level chunks.
inline Result<WithMarkers> parse_with_markers(std::span<const std::uint8_t> chunk, const formats::save::game::GameState& g,
                                              const objects::chunks::Objects& objs, const Layout& layout) {
  return parse_with_markers(chunk, RefsInput::of(g), objs, layout);
}
inline Result<Refs> parse(std::span<const std::uint8_t> chunk, const formats::save::game::GameState& g,
                          const objects::chunks::Objects& objs, const Layout& layout) {
  return parse(chunk, RefsInput::of(g), objs, layout);
}
Result<WithMarkers> parse_lists(Cur& c, const RefsInput& in, const objects::chunks::Objects& objs);
Result<std::pair<IdList, Tail>> markers_then_tail(Cur& c, const RefsInput& in,
                                                  const std::vector<objects::chunks::Type7219>& t7219);
Result<Tail> tail(Cur& c, const RefsInput& in, const std::vector<objects::chunks::Type7219>& t7219);

// Reference records that fit the given records with every id absent and
// every own count 0: what the reader makes of such a chunk. A save built
// from records alone starts from these.
Result<Refs> shaped_for(const formats::save::game::GameState& g, const objects::chunks::Objects& objs,
                        const Layout& layout);

// The tile visited at position i (0 to 24) of a block: 0, 5, 10, 15, 20, 1, ...
constexpr std::uint8_t tile_at(std::size_t i) { return static_cast<std::uint8_t>(5 * (i % 5) + i / 5); }
// Tiles with these bodies have no references.
bool tile_has_refs(const city::TileBody& body);

}  // namespace formats::save::refs
