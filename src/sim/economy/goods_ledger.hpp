#pragma once
// The goods ledger: a gang slot's row of 32-bit counters, read and written
// through one accessor so that a short saved row never grows or overflows.
#include <cstddef>
#include <cstdint>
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

}  // namespace sim::economy::goods_ledger
