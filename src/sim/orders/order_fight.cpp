#include "sim/orders/order_fight.hpp"

#include "base/fatal.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::order_fight {

namespace fl = plans::flags;
namespace os = order_state;
using world::object::ObjId;

namespace {

// The object of the link when it is present: resolved, in the store, not removed.
std::optional<ObjId> present(const world::World& w, ObjId id, std::string_view field) {
  const auto to = os::linked(w, id, field);
  if (!to || w.is_dead(*to)) return std::nullopt;
  return to;
}

std::uint8_t record_type(const world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

std::int32_t list_len(const world::World& w, ObjId id, std::string_view list) {
  return static_cast<std::int32_t>(w.obj(id).child_list(list).size());
}

}  // namespace

void step(world::Person&, world::World&, people::PeopleRun&, bool) { base::not_built("sim::orders::order_fight::step"); }

void unarmed_switch(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_fight::unarmed_switch");
}

bool outnumber_calc(std::uint32_t hoods, bool found, std::int32_t count, bool priority, bool armed) {
  const std::int64_t a = std::int64_t{hoods} + 1, b = found ? std::int64_t{count} + 1 : 1;
  if (!priority) return b <= a;
  return armed ? b <= 2 * a : 2 * b <= 3 * a;
}

bool outnumber_ok(const world::World& w, const world::Person& p, ObjId target) {
  if (target >= w.objects.size() || !w.obj(target).data.entity()) return true;
  bool found = true;
  std::int32_t count = 0;
  switch (record_type(w, target)) {
    case 0x11:
    case 0x13:
      if (const auto boss = present(w, target, "+0x88")) count = list_len(w, *boss, "members");
      else found = false;
      break;
    case 0x12:
    case 0x14: count = list_len(w, target, "members"); break;
    case 0x1C:
    case 0x1F: count = list_len(w, target, "hoods"); break;
    case 0x1D:
      if (const auto boss = present(w, target, "+0xBC")) count = list_len(w, *boss, "hoods");
      else found = false;
      break;
    default: return true;
  }
  const bool priority = p.head && os::has(*p.head, fl::PRIORITY);
  const auto hoods = static_cast<std::uint32_t>(list_len(w, p.id, "hoods"));
  return outnumber_calc(hoods, found, count, priority, people::messages::armed(w, p.id));
}

std::pair<bool, ObjId> leader(const world::World& w, ObjId target) {
  if (target >= w.objects.size()) return {false, 0};
  switch (record_type(w, target)) {
    case 0x1F: {
      if (os::linked(w, target, "+0xC0") == target && !w.is_dead(target)) return {true, target};
      const auto l = os::linked(w, target, "+0xBC");
      if (!l) return {false, 0};
      return {!w.is_dead(*l), *l};
    }
    case 0x1D: {
      const auto l = os::linked(w, target, "+0xBC");
      return l ? std::pair{true, *l} : std::pair{false, ObjId{0}};
    }
    case 0x1C: return {true, target};
    default: return {false, 0};
  }
}

void fail(world::Person& p, world::World& w, bool check_target, std::uint64_t phrase) {
  people::sounds::human_say1(w, people::sounds::is_local(w, p.id), p.id, p.pos, phrase);
  bool report = true;
  if (check_target)
    if (const auto t = present(w, p.id, "route.+0x1C")) {
      const auto life = w.obj(*t).data.life_state();
      if (life && (*life == 1 || *life == 2)) report = false;
    }
  const std::uint8_t g = os::gang_slot(p);
  if (report && p.head && g != os::NO_GANG && os::has(*p.head, fl::PLANNED | fl::SILENT))
    news::message_log::order_report(w, 8, p.id, g, os::pos_of(p), p.head->f_10);
  if (p.head) os::set_done(*p.head);
}

}  // namespace sim::orders::order_fight
