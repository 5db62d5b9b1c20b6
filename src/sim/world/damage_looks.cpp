/*
 * Builds the damage look tables from parsed location data, keeping the order of the file's tables
 * and blocks.
 */
#include "sim/world/damage_looks.hpp"

#include "base/bytes.hpp"

namespace sim::world::damage_looks {

world::damage_looks::DamageLooks world::damage_looks::DamageLooks::from_locations(const formats::locations::LocationsDat& locations) {
  world::damage_looks::DamageLooks d;
  for (std::size_t t = 0; t < d.tables.size(); ++t) {
    const auto& blocks = locations.damage_tables[t];
    d.tables[t].reserve(blocks.size());
    for (const auto& b : blocks) {
      world::damage_looks::Table table;
      // Entry i takes bytes 2i and 2i + 1, low byte first: 0x34, 0x12 gives 0x1234.
      for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = base::le16(b, 2 * i);
      d.tables[t].push_back(table);
    }
  }
  const auto& a = locations.value_lists[0];
  d.default_value = a.empty() ? 0 : a.front();
  return d;
}

}  // namespace sim::world::damage_looks
