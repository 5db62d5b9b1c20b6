#pragma once
// The game-identifier index: identifier to object, built in the played
// game's search order with the first object winning, and the crime-event
// tables of the police and the FBI.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/world/fast_hash.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/object.hpp"

namespace sim::world {

namespace id_table {

using object::ObjId;

// One identifier-to-object table: a direct table below 0x100000, a hash map
// from there up. Insertion keeps the first object.
struct IdTable {
  static constexpr std::uint32_t DIRECT_LIMIT = 0x100000;
  static constexpr std::size_t MIN_TABLE = 1024;

  std::vector<std::uint32_t> table;  // slot + 1; 0 none
  std::unordered_map<std::uint32_t, ObjId, fast_hash::FastHash> map;
  // The table's entries set since the last clear, which a clear zeroes one by
  // one; past an eighth of the table `spilled` is set and a clear zeroes it all.
  std::vector<std::uint32_t> used;
  bool spilled = false;

  std::optional<ObjId> get(std::uint32_t id) const {
    if (id < DIRECT_LIMIT) {
      if (id < table.size() && table[id] != 0) return table[id] - 1;
      return std::nullopt;
    }
    auto it = map.find(id);
    if (it == map.end()) return std::nullopt;
    return it->second;
  }
  // Enters the object unless the identifier has one; true when entered.
  bool insert(std::uint32_t id, ObjId slot);
  // Every entry 0 (the table keeps its length), the map emptied.
  void clear();
  // Drops the identifier's entry when it names that slot.
  void erase_if(std::uint32_t id, ObjId slot);
  // Drops every entry that names a slot of the set (a scan of the table).
  void erase_slots(const id_set::IdSet& slots);

  // The entries only: `used` is bookkeeping.
  bool operator==(const IdTable& o) const { return table == o.table && map == o.map; }
};

// QZ_IDX_VERIFY: the identifier index and the T1F list are checked against a
// full rebuild, and each clear of a table against a zeroed table.
inline constinit core::EnvCell IDX_VERIFY{"QZ_IDX_VERIFY", core::EnvRule::SetNotZero};
inline bool idx_verify() { return IDX_VERIFY.on(); }

}  // namespace id_table

using id_table::idx_verify;
using id_table::IDX_VERIFY;

// The world's identifier index.
struct Index {
  id_table::IdTable by_id;      // game identifiers of the live objects
  id_table::IdTable events_21;  // events of the police object's "events"
  id_table::IdTable events_22;  // events of the FBI object's "events"
  // The crime-event slots in slot order (dead ones too), kept up to date
  // incrementally while the store's epoch stays.
  std::vector<object::ObjId> event_slots;
  std::size_t event_slots_scanned = 0;
  std::uint32_t event_slots_epoch = 0;
  // The tables may not follow the search order; set by every change of list
  // membership or identifiers, cleared only by a rebuild.
  bool dirty = false;

  bool operator==(const Index&) const = default;
};

}  // namespace sim::world
