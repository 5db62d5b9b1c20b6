#pragma once
// The goods ledger: a gang slot's row of 32-bit counters, read and written
// through one accessor so that a short saved row never grows or overflows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct GangSlot;
struct World;
}  // namespace sim::world
namespace sim::world::map {
struct Map;
}
namespace formats::save::refs {
struct TilePos;
}

namespace sim::economy::goods_ledger {

// Counter indices of the ledger; each per-goods counter is followed by the
// counters of goods kinds 1 and 2.
enum Slot : std::size_t {
  SOURCE_LIQUOR = 0,    // liquor crates at the liquor sources
  STORE_LIQUOR = 1,     // liquor crates in the stores
  SPEAKEASY_SPACE = 2,  // liquor space of the speakeasies, crates
  STORE_STOLEN = 3,     // stolen goods in the stores, units
  STOLEN_ROOM = 4,      // stolen-goods room of the businesses, units
  SOURCE_CF = 5,        // counterfeit units at the counterfeit sources
  STORE_CF = 6,         // counterfeit units in the stores
  CF_ROOM = 7,          // counterfeit room of the businesses, units
  PENDING = 8,          // goods waiting to be shipped, per kind
  TAKINGS = 11,         // the kind-2 week's takings, per kind
  DELIVERED = 14,       // delivered into businesses, hundredths
  EXPORT_PENDING = 17,  // export goods waiting, per kind
  EXPORTED = 23,        // delivered to an export point, hundredths
  COUNTERS = 26,        // the counters the ledger's readers index
};

// Counter i of the slot; 0 past the stored ones.
std::uint32_t get(const world::GangSlot& slot, std::size_t i);
// Sets counter i; a counter past the stored ones is dropped with the note
// "goods: ledger of K counters" (the stored length is kept).
void put(world::GangSlot& slot, std::size_t i, std::uint32_t value, std::vector<std::string>& notes);

// Goods flag k (0 liquor, 1 stolen goods, 2 counterfeit money, 3, 4 stocks
// goods at all) of an illegal or a legal business type; clear for a type
// or an index that does not exist.
bool illegal_flag(const world::World& w, std::size_t type, std::size_t k);
bool legal_flag(const world::World& w, std::size_t type, std::size_t k);

// The played game's object kind of the live object that controls the tile;
// none without one.
std::optional<std::uint8_t> controller_kind(const world::World& w, std::size_t block, std::size_t tile);

// Whether the business on the tile takes part in the ledger: a building
// that is open and set up, controlled by a live object that is no gang.
bool qualifies(const world::World& w, std::size_t block, std::size_t tile);

// Room (units) and space (crates) of the illegal and legal businesses; 0 for
// another body, a business without a type or without the needed flags.
std::int32_t k2_stolen_room(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t k2_liquor_space(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t legal_stolen_room(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t legal_stolen_space(const world::World& w, std::size_t block, std::size_t tile);

// Store tiles: liquor and stolen-goods space, counterfeit space (crates),
// and the stolen goods and counterfeit money held (units); 0 for any other
// body. The stores share the world's store business type.
std::int32_t store_liquor_space(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t store_cf_space(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t store_stolen(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t store_cf(const world::World& w, std::size_t block, std::size_t tile);
// Illegal tiles with the goods flag: liquor crates (rounded down),
// counterfeit units and counterfeit crates.
std::int32_t k2_liquor(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t k2_cf(const world::World& w, std::size_t block, std::size_t tile);
std::int32_t k2_cf_crates(const world::World& w, std::size_t block, std::size_t tile);
// Whether the tile is an illegal business of the type.
bool of_type(const world::World& w, std::size_t block, std::size_t tile, std::uint8_t type);
// An illegal tile's business type, or for any other tile the index of its
// body variant; nothing when the block or tile does not exist.
struct Kind2Type {
  bool illegal = false;
  std::uint8_t type = 0;  // the illegal business type (`business`)
  std::size_t body = 0;   // the body variant of any other tile
  bool operator==(const Kind2Type&) const = default;
};
std::optional<Kind2Type> kind2_type(const world::World& w, std::size_t block, std::size_t tile);

// A (block, tile) pair; none where a stored position is no place.
using Place = std::optional<std::pair<std::size_t, std::size_t>>;
Place place_of(const world::World& w, const formats::save::refs::TilePos& p);
// A gang slot's illegal businesses, legal businesses and store tiles.
struct Lists {
  std::vector<Place> illegal, legal, stores;
};
Lists lists_of(const world::World& w, const world::GangSlot& slot);

// What a recalculation met: its notes, the delivery entries the movements
// added and the deliveries dispatched.
struct LedgerRun {
  std::vector<std::string> notes;
  std::uint64_t added = 0;
  std::uint64_t dispatched = 0;
};

// The weekly recalculation of gang slot `slot`'s ledger (zeroed by the
// caller): goods move for the coming week and the deliveries are dispatched.
LedgerRun recalc(world::World& w, std::size_t slot);
// Zeroes slot `slot`'s counter row, then recalculates its ledger.
LedgerRun ledger_step(world::World& w, std::size_t slot);
// ledger_step for the gang slots in order, at most eight.
std::vector<LedgerRun> week_ledgers(world::World& w);
// Where the vehicle stops near the target as the route search sees it; its
// waypoints follow the search.
std::optional<world::Pos> find_stop(world::World& w, const world::map::Map& week, world::object::ObjId id,
                                    const world::Pos& target);
// Puts the gang slot's pending deliveries on the street for the week.
void dispatch(world::World& w, std::size_t slot, LedgerRun& run);
// Puts away the goods the week's deliveries left waiting at gang slot
// `slot`; the notes of the ways out it took.
std::vector<std::string> goods_week_storage(world::World& w, std::size_t slot);

// Moves `amount` units of goods index g of an illegal business into its
// shipped-this-week stock (index 3); nothing without the flag.
void k2_take(world::World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount);
// Adds counterfeit money to an illegal business that holds it.
void k2_add_cf(world::World& w, std::size_t block, std::size_t tile, std::int32_t amount);
// Adds goods index g to a legal business that holds it.
void legal_add(world::World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount);

}  // namespace sim::economy::goods_ledger
