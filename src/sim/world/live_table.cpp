/*
 * Writes pending goal lists back into the object records through write_goals, one slot or all at
 * once, and keeps the live count equal to the set flags, so a table with nothing pending returns
 * at once.
 */
#include "sim/world/live_table.hpp"

#include "sim/world/goal_steps.hpp"

namespace sim::world {

void world::LiveTable::flush_one(std::size_t i, std::span<world::object::Object> objects) {
  if (live == 0 || !pending(i)) return;
  slots[i].live = 0;
  --live;
  ++stats.flush_one;
  // A slot past the end of objects has lost its flag by now, yet nothing is written for it.
  if (i < objects.size() &&
      write_goals(objects[i], static_cast<world::object::ObjId>(i), slots[i].goals))
    ++stats.flush_one_changed;
}

void world::LiveTable::flush_all(std::span<world::object::Object> objects) {
  if (live == 0) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].live) continue;
    slots[i].live = 0;
    ++stats.flush_all;
    if (i < objects.size() &&
        write_goals(objects[i], static_cast<world::object::ObjId>(i), slots[i].goals))
      ++stats.flush_all_changed;
  }
  live = 0;
}

void world::LiveTable::flush_into(std::span<world::object::Object> objects) const {
  if (live == 0) return;
  for (std::size_t i = 0; i < slots.size() && i < objects.size(); ++i)
    if (slots[i].live) write_goals(objects[i], static_cast<world::object::ObjId>(i), slots[i].goals);
}

}  // namespace sim::world
