/*
 * Chooses the week's most-wanted people and clears away the city's short-lived objects.
 * most_wanted_week gathers candidates, ranks them through MostWanted and replaces the stored links
 * with the result, so the list itself lives in the world's game links. world_cleanup_week handles
 * the projectiles, then the objects row, then the building bits; its removals go through one
 * batch, which is finished after each removal loop. Removing a crime event can change who counts
 * as a victim, so the victim counts are taken again when that may have happened.
 */
#include "sim/week/most_wanted.hpp"

#include <algorithm>

#include "sim/economy/buildings.hpp"
#include "sim/gangs/remove_object.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/week/weekly_report.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/victims.hpp"
#include "sim/world/world.hpp"

namespace sim::week::most_wanted {

using world::object::Class;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

namespace {

constexpr std::string_view LINK = world::link_names::MOST_WANTED;
constexpr std::uint8_t HOODS_ROW = 4;
constexpr std::uint8_t PROJECTILES_ROW = 7, OBJECTS_ROW = 11;
constexpr std::size_t AGE_ENTRY = 9;
constexpr std::uint8_t DROPPED_KIND = 35, LAST_SHORT_LIVED_KIND = 14;
constexpr std::uint16_t KEPT_WEEK_BITS = world::tile_summary::Entry::WEEK_BITS;

bool gang_person(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

}  // namespace

std::vector<ObjId> most_wanted(const world::World& w) {
  std::vector<ObjId> out;
  for (const auto& l : w.game_links)
    if (l.field == LINK)
      if (const auto id = l.target.to()) out.push_back(*id);
  return out;
}

// The link's first index keeps the rank, 0 for the first, and links of other fields stay
// untouched.
void set_most_wanted(world::World& w, const std::vector<ObjId>& ids) {
  auto& links = w.game_links.links_mut();
  std::erase_if(links, [](const world::object::Link& l) { return l.field == LINK; });
  for (std::uint32_t k = 0; k < ids.size(); ++k)
    links.push_back({LINK, {k, 0, 0}, world::object::Ref(world::object::To{ids[k]})});
}

void clear_most_wanted(world::World& w) { set_most_wanted(w, {}); }

std::vector<ObjId> most_wanted_candidates(const world::World& w) {
  std::vector<ObjId> out;
  const auto add = [&](std::span<const ObjId> ids) { out.insert(out.end(), ids.begin(), ids.end()); };
  for (const auto& slot : w.gang_slots) {
    const auto& g = w.obj(slot.gang);
    add(g.child_list(world::link_names::ACCOUNTANT));
    add(g.child_list(world::link_names::LAWYER));
    out.push_back(slot.gang);
    for (ObjId lt : g.child_list(world::link_names::LIEUTENANTS_A)) {
      out.push_back(lt);
      const auto& l = w.obj(lt);
      add(l.child_list(world::link_names::HOODS_A));
      for (ObjId sq : l.child_list(world::link_names::TYPE1C)) {
        out.push_back(sq);
        add(w.obj(sq).child_list(world::link_names::HOODS));
      }
    }
  }
  if (w.lists.rows.size() > HOODS_ROW) add(w.lists.rows[HOODS_ROW]);
  std::erase_if(out, [&](ObjId id) { return w.is_dead(id); });
  return out;
}

std::vector<ObjId> most_wanted_week(world::World& w) {
  weekly_report::MostWanted top;
  for (ObjId id : most_wanted_candidates(w)) {
    const auto& o = w.obj(id);
    if (!gang_person(o.cls)) continue;
    if (const auto* h = o.data.part<rec::HoodBase>())
      top.offer(id, static_cast<std::int16_t>(h->suspicion), (h->flags & 0x80) != 0);
  }
  // Fewer people than places will do: empty places are passed over, and with nobody at all the old
  // list is still cleared.
  std::vector<ObjId> chosen;
  for (const auto& p : top.places)
    if (p) chosen.push_back(p->object);
  set_most_wanted(w, chosen);
  const bool wide = w.gang_bytes() > 4;
  for (ObjId id : chosen) {
    if (!gang_person(w.obj(id).cls)) continue;
    // Bits 8 to 11 cover four gangs; a world with more gang bytes needs hood_know_all besides.
    if (auto* h = w.obj_mut(id).data.part<rec::HoodBase>()) h->flags |= 0xF00;
    if (wide) map::gang_bits::hood_know_all(w, id);
  }
  return chosen;
}

std::optional<std::uint8_t> age_bits(const world::World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  if (!a || a->bits_24.v.size() <= AGE_ENTRY) return std::nullopt;
  return static_cast<std::uint8_t>(a->bits_24.v[AGE_ENTRY] & 3);
}

namespace {

// The victim counts of the crime events, taken when first needed and again
// after a removal that may have changed them.
struct Victims {
  std::optional<std::vector<std::uint32_t>> counts;
  bool named(const world::World& w, ObjId id) {
    if (!counts) counts = world::victim_counts_by_index(w);
    return id < counts->size() && (*counts)[id] != 0;
  }
  // The counts stay good after a plain removal. They are dropped when the object was a crime
  // event, or when the dead list grew by other than one: from 10 to 12, say, a second object went
  // along and may have been such an event. The class is read after the removal, so a removed
  // object's record must stay readable.
  void removed(const world::World& w, ObjId id, std::size_t dead_before) {
    if (w.obj(id).cls == Class::CrimeEvent || w.dead.size() != dead_before + 1) counts.reset();
  }
};

void remove_from_map(world::World& w, sim::gangs::Removals& batch, ObjId id, Victims& victims) {
  // Taken before the removal, as `removed` compares against it.
  const std::size_t before = w.dead.size();
  w.unlink_from_map(id);
  batch.remove(id);
  victims.removed(w, id, before);
}

void cut_building_bits(world::World& w, CleanupReport& r) {
  auto& blocks = w.game.city.blocks;
  // Only building bits change here, so the summary taken first stays right.
  const auto summary = world::tile_summary::of(blocks);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    // A block is fetched for writing just when a tile in it has a bit to cut, while building_tiles
    // counts the building tiles of the other blocks too.
    bool change = false;
    const auto* e = summary.data() + b * formats::save::city::TILES_PER_BLOCK;
    const std::size_t n = std::min(blocks[b].tiles.size(), formats::save::city::TILES_PER_BLOCK);
    for (std::size_t k = 0; k < n; ++k) {
      if (!e[k].building() || e[k].part_tile()) continue;
      r.building_tiles += 1;
      change = change || (e[k].flags & world::tile_summary::Entry::OUTSIDE_WEEK) != 0;
    }
    if (!change) continue;
    for (auto& t : blocks.get_mut(b)->tiles) {
      auto* building = economy::buildings::building_of(t.body);
      // With the kept mask 0x1C0, 0x340 becomes 0x140: 0x200 goes, 0x100 and 0x40 stay.
      if (building && !((t.kind == 3 || t.kind == 9) && t.a != -1)) building->bits_38_b &= KEPT_WEEK_BITS;
    }
  }
}

}  // namespace

CleanupReport world_cleanup_week(world::World& w) {
  CleanupReport r;
  w.game.chunk19.type07s.clear();
  w.tile_people.puffs.clear();

  // The removals' list erasures wait for the end of each loop: between two
  // removals nothing here reads a list row but for ids not yet removed
  // (the objects row's own DROPPED erasure, the graveyard's checks of live
  // vehicles), nor the index, nor adds an object.
  sim::gangs::Removals batch(w);
  // The row is emptied before the loop, so the removals cannot disturb the ids being walked.
  for (ObjId id : std::exchange(w.lists.rows[PROJECTILES_ROW], {})) {
    w.projectile_marks.erase(id);
    batch.remove(id);
    r.projectiles += 1;
  }
  batch.finish();

  Victims victims;
  // A copy, because the DROPPED_KIND case erases from the row during the walk.
  const std::vector<ObjId> listed = w.lists.rows[OBJECTS_ROW];
  for (ObjId id : listed) {
    // Taken away with an object removed before it.
    if (w.is_dead(id)) continue;
    const auto& o = w.obj(id);
    const auto* e = o.data.entity();
    if (!e || e->kind <= LAST_SHORT_LIVED_KIND) {
      remove_from_map(w, batch, id, victims);
      r.removed += 1;
      continue;
    }
    if (e->kind == DROPPED_KIND && world::object::is_actor(o.cls) && o.data.life_state() == 0) {
      auto& row = w.lists.rows[OBJECTS_ROW];
      if (const auto at = std::ranges::find(row, id); at != row.end()) row.erase(at);
      w.index.dirty = true;
      r.dropped += 1;
      continue;
    }
    const auto age = world::object::is_actor(o.cls) ? age_bits(w, id) : std::nullopt;
    if (!age) {
      r.skipped += 1;
      continue;
    }
    // Someone a crime event still names as a victim neither ages nor goes, however old.
    if (victims.named(w, id)) continue;
    // Age runs from 0 to 1 to 2 over two clean-ups; the next one sees bit 1 set and removes the
    // person.
    if ((*age & 2) != 0) {
      remove_from_map(w, batch, id, victims);
      r.removed += 1;
      r.aged_removed += 1;
    } else {
      w.obj_mut(id).data.actor()->bits_24.v[AGE_ENTRY] = static_cast<std::uint8_t>(*age + 1);
      r.aged += 1;
    }
  }
  batch.finish();

  cut_building_bits(w, r);
  if (r.aged != 0) w.reindex();
  return r;
}

}  // namespace sim::week::most_wanted
