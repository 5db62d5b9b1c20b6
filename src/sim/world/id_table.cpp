// The identifier index: the search order, its rebuild and the lookups.
#include "sim/world/id_table.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/victims.hpp"
#include "sim/world/resolve.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

using object::Class;
using object::ObjId;

namespace id_table {

bool IdTable::insert(std::uint32_t id, ObjId slot) {
  if (id >= DIRECT_LIMIT) return map.try_emplace(id, slot).second;
  // Growth goes to the next power of two with room for the identifier: 1023 gives 1024 entries,
  // 1024 gives 2048 and 5000 gives 8192.
  if (id >= table.size()) table.resize(std::max<std::size_t>(MIN_TABLE, std::bit_ceil(std::size_t{id} + 1)), 0);
  if (table[id] != 0) return false;
  // One is added because 0 marks an empty entry, so slot 0 must not be stored as 0.
  table[id] = slot + 1;
  if (!spilled) {
    // In a table of 1024 entries the first 128 insertions are listed and the next one sets
    // `spilled`. Nothing is listed after that, so the list is then incomplete and clear must zero
    // the whole table.
    if (used.size() < table.size() / 8)
      used.push_back(id);
    else
      spilled = true;
  }
  return true;
}

void IdTable::clear() {
  if (spilled) {
    std::fill(table.begin(), table.end(), 0);
  } else {
    // An identifier erased and inserted again can be listed twice, which only zeroes its entry a
    // second time.
    for (std::uint32_t id : used) table[id] = 0;
    if (idx_verify() && std::ranges::any_of(table, [](std::uint32_t e) { return e != 0; }))
      base::fatal("QZ_IDX_VERIFY: a cleared identifier table keeps an entry");
  }
  used.clear();
  spilled = false;
  map.clear();
}

// The slot is compared because insert keeps the first object: one that came second with the same
// identifier must not remove the first one's entry.
void IdTable::erase_if(std::uint32_t id, ObjId slot) {
  if (id >= DIRECT_LIMIT) {
    if (auto it = map.find(id); it != map.end() && it->second == slot) map.erase(it);
  } else if (id < table.size() && table[id] == slot + 1) {
    table[id] = 0;
  }
}

// Entries hold slot + 1, hence the subtraction. Identifiers zeroed here may stay in `used`, which
// does no harm to a later clear.
void IdTable::erase_slots(const id_set::IdSet& slots) {
  for (auto& e : table)
    if (e != 0 && slots.contains(e - 1)) e = 0;
  std::erase_if(map, [&](const auto& kv) { return slots.contains(kv.second); });
}

}  // namespace id_table

namespace resolve {

// The order of `slots` decides which object gets a shared identifier. Dead objects are entered
// too, unlike in World::reindex.
void first_by_id(std::span<const object::Object> objects, std::span<const ObjId> slots, id_table::IdTable& target) {
  target.clear();
  for (ObjId s : slots) {
    if (s >= objects.size()) base::fatal(base::cat("object ", s, " out of range (", objects.size(), ")"));
    if (auto g = objects[s].game_id) target.insert(*g, s);
  }
}

}  // namespace resolve

namespace {

constexpr std::string_view SQUAD_LISTS[] = {link_names::TYPE12_0, link_names::TYPE12_1, link_names::TYPE12_2, link_names::TYPE12_3, link_names::TYPE12_4};

// The dead mark of step 13: byte 9 of the Actor bits holds 2 in its low bits.
bool victim_marked(const object::Object& o) {
  // The size check must come before byte 9 is read. Only the two low bits count: a byte of 6 is
  // marked (6 & 3 is 2), a byte of 3 is not.
  const auto* a = o.data.actor();
  return a && a->bits_24.v.size() >= 10 && (a->bits_24.v[9] & 3) == 2;
}

}  // namespace

// Appends to `out` without clearing it. Each squad's members and cars come before the next squad,
// so they also win a shared identifier over it.
void World::order_squads(std::span<const ObjId> squads, std::vector<ObjId>& out) const {
  for (ObjId s : squads) {
    const auto& o = obj(s);
    out.push_back(s);
    auto members = o.child_list(link_names::MEMBERS);
    out.insert(out.end(), members.begin(), members.end());
    auto vehicle = o.child_list(link_names::VEHICLE);
    out.insert(out.end(), vehicle.begin(), vehicle.end());
  }
}

// The sequence is the rule that settles duplicate identifiers: reindex and lookup_live both take
// the first live object met here, so moving a step can change which object an identifier names.
std::vector<ObjId> World::id_search_order_with(std::optional<std::span<const ObjId>> event_slots) const {
  std::vector<ObjId> out;
  auto add = [&](std::span<const ObjId> ids) { out.insert(out.end(), ids.begin(), ids.end()); };
  auto kids = [&](ObjId x, std::string_view name) { add(obj(x).child_list(name)); };
  const auto& rows = lists.rows;

  add(rows[0]);
  add(rows[1]);
  for (ObjId x : rows[3]) {
    out.push_back(x);
    kids(x, link_names::MEMBERS);
  }
  for (int r : {4, 5, 6, 9, 10}) add(rows[r]);

  // Each gang is walked depth first, so everything under one gang precedes the next gang. Its
  // deliveries are the exception and follow much later, after rows 12 to 14.
  for (const auto& slot : gang_slots) {
    ObjId g = slot.gang;
    out.push_back(g);
    for (std::string_view list : {link_names::ACCOUNTANT, link_names::LAWYER})
      for (ObjId x : obj(g).child_list(list)) {
        out.push_back(x);
        kids(x, link_names::VEHICLE);
      }
    kids(g, link_names::HOODS_A);
    kids(g, link_names::HOODS_B);
    for (std::string_view list : {link_names::LIEUTENANTS_A, link_names::LIEUTENANTS_B})
      for (ObjId x : obj(g).child_list(list)) {
        out.push_back(x);
        for (std::string_view sub : {link_names::HOODS, link_names::HOODS_A, link_names::HOODS_B}) kids(x, sub);
        for (ObjId y : obj(x).child_list(link_names::TYPE1C)) {
          out.push_back(y);
          kids(y, link_names::HOODS);
        }
        kids(x, link_names::VEHICLES);
      }
    for (ObjId x : obj(g).child_list(link_names::GANGSTERS)) {
      out.push_back(x);
      kids(x, link_names::HOODS);
    }
    kids(g, link_names::ANY);
    kids(g, link_names::VEHICLES);
  }

  if (lists.police) {
    ObjId p = *lists.police;
    out.push_back(p);
    for (auto list : SQUAD_LISTS) order_squads(obj(p).child_list(list), out);
    kids(p, link_names::TYPE11);
    kids(p, link_names::VEHICLES);
  }
  if (lists.fbi) {
    ObjId f = *lists.fbi;
    out.push_back(f);
    order_squads(obj(f).child_list(link_names::TYPE14), out);
    kids(f, link_names::TYPE13);
    kids(f, link_names::VEHICLES);
  }
  if (lists.mayor) out.push_back(*lists.mayor);
  add(rows[8]);
  out.push_back(lists.train);
  kids(lists.train, link_names::CARRIAGES);
  for (int r : {12, 13, 14}) add(rows[r]);
  for (const auto& slot : gang_slots)
    for (const auto& d : slot.deliveries) out.push_back(d.vehicle);
  add(rows[15]);
  add(late_ids);

  // The counts are built at the first marked actor and reused for the rest of the row, so a row
  // without one never pays for them.
  std::optional<std::vector<std::uint32_t>> victims;
  for (ObjId x : rows[11]) {
    const auto& o = obj(x);
    if (!object::is_actor(o.cls)) continue;
    if (victim_marked(o)) {
      if (!victims) {
        if (event_slots) {
          victims = world::victim_counts_of(*this, *event_slots);
          if (idx_verify() && *victims != world::victim_counts_by_index(*this))
            base::fatal("QZ_IDX_VERIFY: victim counts of the kept events differ");
        } else {
          victims = world::victim_counts_by_index(*this);
        }
      }
      // A marked actor stays in the order only while its victim count is above zero; a slot past
      // the end of the counts is taken as zero.
      if (x >= victims->size() || (*victims)[x] == 0) continue;
    }
    out.push_back(x);
  }
  return out;
}

void World::index_events() {
  for (auto [holder, table] : {std::pair{lists.police, &index.events_21}, std::pair{lists.fbi, &index.events_22}}) {
    if (holder)
      resolve::first_by_id(objects.all(), obj(*holder).child_list(link_names::EVENTS), *table);
    else
      table->clear();
  }
}

void World::reindex() {
  index.dirty = false;
  // Slots scanned earlier can be relied on only within the same epoch and while the store has not
  // shrunk; otherwise the scan restarts at slot 0.
  if (index.event_slots_epoch != objects.epoch() || objects.size() < index.event_slots_scanned) {
    index.event_slots.clear();
    index.event_slots_epoch = objects.epoch();
    index.event_slots_scanned = 0;
  }
  // Only the new tail is examined: with 500 slots scanned and 520 objects, slots 500 to 519. This
  // has to precede the search order, which receives the finished list.
  for (std::size_t i = index.event_slots_scanned; i < objects.size(); ++i)
    if (objects[i].data.cls() == Class::CrimeEvent) index.event_slots.push_back(static_cast<ObjId>(i));
  index.event_slots_scanned = objects.size();

  auto order = id_search_order_with(std::span<const ObjId>(index.event_slots));
  index.by_id.clear();
  for (ObjId s : order) {
    if (s >= objects.size()) base::fatal(base::cat("object ", s, " out of range (", objects.size(), ")"));
    // Skipping the dead before insertion lets a later live object take an identifier that a dead
    // one still carries.
    if (is_dead(s)) continue;
    if (auto g = objects[s].game_id) index.by_id.insert(*g, s);
  }
  index_events();
}

// While the index is dirty the search order is walked instead, giving the first live match as a
// rebuild would. The index itself is left dirty.
std::optional<ObjId> World::lookup_live(std::uint32_t id) const {
  if (!index.dirty) return index.by_id.get(id);
  for (ObjId s : id_search_order())
    if (s < objects.size() && !is_dead(s) && objects[s].game_id == id) return s;
  return std::nullopt;
}

// Answers come from the tables as last built, without looking at `dirty` as lookup_live does. For
// AnyEvent the police table is asked before the FBI's.
std::optional<ObjId> World::find(std::uint32_t id, object::Lookup how) const {
  switch (how) {
    case object::Lookup::ById:
      return index.by_id.get(id);
    case object::Lookup::EventOf21:
      return index.events_21.get(id);
    case object::Lookup::EventOf22:
      return index.events_22.get(id);
    case object::Lookup::AnyEvent:
      if (auto e = index.events_21.get(id)) return e;
      return index.events_22.get(id);
    default:
      return std::nullopt;
  }
}

// Gives one above the highest identifier held, not the lowest gap: 3 and 7 give 8, and no
// identifiers give 0. The sum is 64 bits wide so that adding 1 cannot wrap to 0.
std::uint32_t World::first_unheld_id() const {
  std::uint64_t next = 0;
  for (const auto& o : objects)
    if (o.game_id) next = std::max<std::uint64_t>(next, std::uint64_t{*o.game_id} + 1);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(next, std::numeric_limits<std::uint32_t>::max()));
}

// Reserves `n` consecutive identifiers above both counters and moves both past them. With counters
// 100 and 120 and n = 3, it returns 120 and leaves both at 123.
std::uint32_t World::take_vehicle_ids(std::uint32_t n) {
  const std::uint32_t first = std::max(next_game_id, person_counter);
  next_game_id = first + n;
  person_counter = std::max(person_counter, next_game_id);
  return first;
}

// Brings the object's own identifier in line with the one in its data. The early return keeps an
// unchanged identifier from marking the index dirty and forcing a rebuild.
void World::sync_game_id(ObjId id) {
  auto g = obj(id).data.game_id();
  if (g == objects[id].game_id) return;
  objects.at_mut(id).game_id = g;
  index.dirty = true;
}

}  // namespace sim::world
