#include "sim/week/most_wanted.hpp"

#include <algorithm>

#include "sim/map/gang_bits/wide.hpp"
#include "sim/week/weekly_report.hpp"
#include "sim/world/world.hpp"

namespace sim::week::most_wanted {

using world::object::Class;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

namespace {

constexpr std::string_view LINK = "g_1e4";
constexpr std::uint8_t HOODS_ROW = 4;

bool gang_person(Class c) { return c >= Class::T1A && c <= Class::T1F; }

}  // namespace

std::vector<ObjId> most_wanted(const world::World& w) {
  std::vector<ObjId> out;
  for (const auto& l : w.game_links)
    if (l.field == LINK)
      if (const auto id = l.target.to()) out.push_back(*id);
  return out;
}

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
    add(g.child_list("t1a"));
    add(g.child_list("t1b"));
    out.push_back(slot.gang);
    for (ObjId lt : g.child_list("t1f_a")) {
      out.push_back(lt);
      const auto& l = w.obj(lt);
      add(l.child_list("hoods_a"));
      for (ObjId sq : l.child_list("type1c")) {
        out.push_back(sq);
        add(w.obj(sq).child_list("hoods"));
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
  std::vector<ObjId> chosen;
  for (const auto& p : top.places)
    if (p) chosen.push_back(p->object);
  set_most_wanted(w, chosen);
  const bool wide = w.gang_bytes() > 4;
  for (ObjId id : chosen) {
    if (!gang_person(w.obj(id).cls)) continue;
    if (auto* h = w.obj_mut(id).data.part<rec::HoodBase>()) h->flags |= 0xF00;
    if (wide) map::gang_bits::hood_know_all(w, id);
  }
  return chosen;
}

}  // namespace sim::week::most_wanted
