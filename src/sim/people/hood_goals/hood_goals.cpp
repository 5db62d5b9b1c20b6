#include "sim/people/hood_goals/hood_goals.hpp"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/lifecycle/calls.hpp"
#include "sim/world/grid.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/world.hpp"

namespace sim::people::hood_goals {

void start_goal(world::Person& person, world::World& world, people::PeopleRun& run) {
  if (!person.head || person.goals.empty()) return;
  auto ctx = run.ctx(world);
  goals::start_hood_goal(person, person.goals, ctx);
}
void prune_and_look(world::Person& person, world::World& world, people::PeopleRun& run) {
  Seen list = law::patrol::officer::seen(world, person.id);
  prune(person, world, run, list);
  look_for_head(person, world, run, list);
  law::patrol::officer::set_seen(world, person.id, list.list());
}

namespace {

using world::object::ObjId;
namespace rec = formats::save::objects::person;

constexpr std::size_t GROUP_MAX = 10;

std::optional<ObjId> linked(const world::World& w, ObjId id, std::string_view field) {
  auto r = w.obj(id).link(field);
  auto t = r ? r->to() : std::nullopt;
  if (!t || *t >= w.objects.size() || w.is_dead(*t)) return std::nullopt;
  return t;
}

// The person and his list, in order; the person alone without one.
std::vector<ObjId> with_list(const world::World& w, ObjId lead, std::string_view list) {
  std::vector<ObjId> out{lead};
  for (ObjId m : w.obj(lead).child_list(list)) out.push_back(m);
  return out;
}

// The group of n that a set-mode search looks at first.
std::vector<ObjId> group_of(const world::World& w, ObjId n) {
  const auto* e = w.obj(n).data.entity();
  const std::uint8_t k = e ? e->kind : 0;
  auto via = [&](std::string_view link, std::string_view list) {
    auto l = linked(w, n, link);
    return l ? with_list(w, *l, list) : std::vector<ObjId>{n};
  };
  switch (k) {
    case 0x11:
    case 0x13: return via("+0x88", "members");
    case 0x12:
    case 0x14: return with_list(w, n, "members");
    case 0x1C: return with_list(w, n, "hoods");
    case 0x1D: return via("+0xBC", "hoods");
    case 0x1F:
      if (linked(w, n, "+0xC0") == n) return with_list(w, n, "hoods");
      return via("+0xBC", "hoods");
    default: return {n};
  }
}

bool hostile(const world::Person& looker, const world::World& w, ObjId id, std::uint8_t gang) {
  const auto rc = law::patrol::officer::shooting_at(w, id);
  if (rc == gang) return true;
  const auto* e = w.obj(id).data.entity();
  if (!e || e->kind < 0x1A || e->kind > 0x1F) return false;
  const std::uint8_t g = gang_of(w, id);
  if (g == 15 || g > 3) return false;
  const auto gobj = linked(w, looker.id, "+0x74");
  const auto* gang_rec = gobj ? w.obj(*gobj).data.get<world::object::Class::Gang>() : nullptr;
  if (!gang_rec) return false;
  const std::uint8_t b = gang_rec->stance[g];
  const bool inside = world::gbit(gang_rec->grid_b, e->pos.x / 5, e->pos.y / 5);
  const auto* a = w.obj(looker.id).data.actor();
  const auto* lh = w.obj(looker.id).data.part<rec::HoodBase>();
  const std::int32_t fear = a ? a->fear[g] : 0, hostility = a ? a->hostility[g] : 0;
  const std::int32_t score = ((256 - fear) + hostility) / 2 - (lh ? lh->loyalty : 0) / 8;
  return b == 4 || (b == 3 && score > 34) || (b == 2 && score > (inside ? 34 : 184));
}

}  // namespace

std::optional<world::object::ObjId> find_enemy(world::Person& person, world::World& world, people::PeopleRun& run,
                                               std::uint32_t extra) {
  const std::uint8_t gang = gang_of(world, person.id);
  Seen list = law::patrol::officer::seen(world, person.id);
  if (extra != 0) {
    for (ObjId id : list.list()) lifecycle::calls().unseen_by_gang(world, id, gang);
    list = Seen{};
    std::vector<ObjId> visible;
    for (ObjId id : group_of(world, extra - 1)) {
      if (visible.size() >= GROUP_MAX) break;
      if (can_see(person, world, run, id)) visible.push_back(id);
    }
    for (std::size_t i = 0; i < visible.size() && i < 4; ++i) {
      seen_add(list, visible[i], run.opt(Opt::GB2) != 0);
      lifecycle::calls().seen_by_gang(world, visible[i], gang);
    }
  }
  prune(person, world, run, list);
  look_for_head(person, world, run, list);
  law::patrol::officer::set_seen(world, person.id, list.list());

  std::optional<ObjId> best;
  std::int32_t best_d = 10;
  for (ObjId id : list.list()) {
    const auto* e = world.obj(id).data.entity();
    if (!e || !alive(world, id) || !hostile(person, world, id, gang)) continue;
    const std::int32_t d = std::abs(e->pos.x - person.pos.x) + std::abs(e->pos.y - person.pos.y);
    if (d < best_d) {
      best_d = d;
      best = id;
    }
  }
  return best;
}

void report_spotted(world::World&, people::PeopleRun&, world::object::ObjId, world::object::ObjId,
                    const std::optional<formats::save::objects::person::RouteHead>&) {
  base::not_built("sim::people::hood_goals::report_spotted");
}

}  // namespace sim::people::hood_goals
