#pragma once
// The goods ledger: a gang slot's row of 32-bit counters, read and written
// through one accessor so that a short saved row never grows or overflows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::world {
struct GangSlot;
struct World;
}

namespace sim::economy::goods_ledger {

// Counter indices of the ledger; each per-goods counter is followed by the
// counters of goods kinds 1 and 2.
enum Slot : std::size_t {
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

// Moves `amount` units of goods index g of an illegal business into its
// shipped-this-week stock (index 3); nothing without the flag.
void k2_take(world::World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount);
// Adds counterfeit money to an illegal business that holds it.
void k2_add_cf(world::World& w, std::size_t block, std::size_t tile, std::int32_t amount);
// Adds goods index g to a legal business that holds it.
void legal_add(world::World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount);

}  // namespace sim::economy::goods_ledger
