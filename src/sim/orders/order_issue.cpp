#include "sim/orders/order_issue.hpp"

#include <algorithm>
#include <vector>

#include "sim/world/world.hpp"

namespace sim::orders::order_issue {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;

namespace {

constexpr std::string_view ITEMS = "items";

std::optional<ObjId> item_target(const world::World& w, ObjId lawyer, std::size_t k) {
  for (const Link& l : w.obj(lawyer).links)
    if (l.field == ITEMS && l.at[0] == k) return l.target.to();
  return std::nullopt;
}

}  // namespace

std::uint8_t lawyer_type(std::uint8_t crime_type) {
  switch (crime_type) {
    case 25: return 41;
    case 26: return 38;
    case 27: return 39;
    case 28: return 40;
    case 29: return 43;
    case 30: return 42;
    default: return 0;
  }
}

std::pair<std::uint32_t, bool> lawyer_give(world::World& w, ObjId lawyer, formats::save::objects::person::RouteHead head,
                                           bool with_target, std::optional<ObjId> target) {
  if (w.obj(lawyer).cls != Class::T1B) return {0, false};
  const auto& items = w.obj(lawyer).data.get<Class::T1B>()->items;
  bool duplicate = false;
  for (std::size_t k = 0; k < items.size() && !duplicate; ++k) {
    const auto& h = items[k].head;
    const auto t = item_target(w, lawyer, k);
    const bool same_target = with_target ? t == target : !t;
    const bool same_pos = h.pos_14.x == head.pos_14.x && h.pos_14.y == head.pos_14.y &&
                          h.pos_14.f_4 == head.pos_14.f_4 && h.pos_14.f_5 == head.pos_14.f_5;
    duplicate = h.f_20.v == head.f_20.v && same_pos && same_target && h.f_10 == head.f_10 &&
                h.f_24 == head.f_24 && h.grid_28.w == head.grid_28.w && h.grid_28.h == head.grid_28.h &&
                h.grid_28.data == head.grid_28.data;
  }
  head.bits_0c[0] |= 0x08;
  auto& r = *w.obj_mut(lawyer).data.get<Class::T1B>();
  const std::uint32_t n = r.f_124;
  r.f_124 = n + 1;
  const std::size_t index = r.items.size();
  formats::save::objects::person::Type1BItem item;
  item.head = std::move(head);
  item.f_50 = n;
  r.items.push_back(std::move(item));
  if (with_target && target)
    w.obj_mut(lawyer).links.push_back(Link{ITEMS, {static_cast<std::uint32_t>(index), 0, 0}, world::object::To{*target}});
  return {n, duplicate};
}

bool lawyer_job_remove(world::World& w, ObjId lawyer, std::uint32_t job) {
  if (w.obj(lawyer).cls != Class::T1B) return false;
  auto& items = w.obj_mut(lawyer).data.get<Class::T1B>()->items;
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.f_50 == job; });
  if (it == items.end()) return false;
  const auto i = static_cast<std::uint32_t>(it - items.begin());
  items.erase(it);
  auto& links = w.obj_mut(lawyer).links;
  std::erase_if(links, [&](const Link& l) { return l.field == ITEMS && l.at[0] == i; });
  for (Link& l : links)
    if (l.field == ITEMS && l.at[0] > i) --l.at[0];
  return true;
}

}  // namespace sim::orders::order_issue
