/*
 * Repairs the references a person holds once people have been removed or replaced. slot54 picks
 * the repair by class, and Walk carries the world, the counters and the path of ids down through
 * nested member lists, so one call can repair many people. The class repairs build on each other:
 * civilian_fix starts with actor_fix, and hoodbase_fix starts with civilian_fix. Each rule for a
 * single link ends in a clear, a move or no change. Route lists are kept in step with the links
 * that carry their index, while the weekly message stacks are altered without writing to the
 * world.
 */
#include "sim/lifecycle/fix_refs_people.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/scratch.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/map/gang_bits/seen_tags.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/actor_message.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::fix_refs_people {

using fix_refs::alive;
using fix_refs::lookup_self;
using world::World;
using world::object::Class;
using world::object::Link;
using world::object::Ref;
using world::object::To;
namespace rec = world::object::rec;
namespace person = formats::save::objects::person;

namespace {

constexpr std::array<std::uint32_t, 3> SINGLE = {0, 0, 0};

std::optional<std::uint8_t> life(const World& w, ObjId id) { return w.obj(id).data.life_low_bits(); }

// The target of the person's single link of that name, when it names an object.
std::optional<ObjId> single(const World& w, ObjId id, std::string_view name) {
  for (const auto& l : w.obj(id).links)
    if (l.field == name && l.at == SINGLE) return l.target.to();
  return std::nullopt;
}

// Adds to the counter without checking that the link existed, so callers first find it through
// single(); otherwise links_cleared would count links that were never there.
void clear(World& w, ObjId id, std::string_view name, PersonFixCounts& c) {
  law::patrol::officer::set_link(w, id, name, std::nullopt);
  ++c.links_cleared;
}

void move(World& w, ObjId id, std::string_view name, ObjId to, PersonFixCounts& c) {
  law::patrol::officer::set_link(w, id, name, to);
  ++c.links_moved;
}

bool route_link(const Link& l) { return l.field.size() >= 6 && l.field.starts_with(world::link_names::ROUTE_PREFIX); }

// The repair of one call from outside, with the ids on the path from it
// to the person being repaired: an owner's member lists lead back to the
// owner only in a damaged world, and such an id is not entered again.
struct Walk {
  World& w;
  PersonFixCounts& c;
  // Holds the ids from the entry point down to the current person. slot54 takes its id off again,
  // so this is no set of visited ids: a person met on two separate branches is repaired and
  // counted twice.
  std::vector<ObjId>& path;

  void slot54(ObjId id) {
    if (id >= w.objects.size() || w.is_dead(id)) return;
    Class cls = w.obj(id).cls;
    if (!world::object::is_actor(cls)) return;
    if (std::find(path.begin(), path.end(), id) != path.end()) return;
    ++c.visited;
    path.push_back(id);
    switch (cls) {
      case Class::Actor: actor_fix(w, id, c); break;
      case Class::Policeman:
      case Class::FbiAgent:
        civilian_fix(w, id, c);
        fix_strict(w, id, world::link_names::AT_88, false, c);
        route_list_drop_dead(w, id, ROUTES_78, c);
        break;
      case Class::PoliceSquad: leader(id, world::link_names::AT_BC, world::link_names::AT_C0); break;
      case Class::FbiLeader: leader(id, world::link_names::AT_B8, world::link_names::AT_BC); break;
      case Class::Accountant:
        hoodbase_fix(w, id, c);
        fix_lenient(w, id, world::link_names::AT_F4, c);
        break;
      case Class::Lawyer: {
        hoodbase_fix(w, id, c);
        auto [removed, added] = fix_refs::id_list_fix(w, id, world::link_names::AT_AC, 0, false, false);
        c.ids_removed += removed;
        c.ids_added += added;
        pairs_fix(w, id, c);
        break;
      }
      case Class::Gangster: gangster(id); break;
      case Class::Hood: hood_fix(w, id, c); break;
      case Class::Gang: hoodbase_fix(w, id, c); break;
      case Class::Lieutenant:
        gangster(id);
        for (std::string_view name : {world::link_names::HOODS_A, world::link_names::HOODS_B, world::link_names::TYPE1C}) members(id, name);
        break;
      case Class::DockGroup:
        civilian_fix(w, id, c);
        members(id, world::link_names::MEMBERS);
        break;
      default: civilian_fix(w, id, c); break;
    }
    path.pop_back();
  }

  void members(ObjId holder, std::string_view name) {
    base::Scratch<std::vector<ObjId>> kept;
    const auto list = w.obj(holder).child_list(name);
    // The ids are copied before the first member is repaired, because the nested repairs write to
    // the world while this loop still runs.
    kept->assign(list.begin(), list.end());
    for (ObjId m : *kept) slot54(m);
  }

  // For class Gangster hoodbase_fix leaves AT_A4 alone, and the link is handled here after the
  // members have been repaired. A Lieutenant also comes through here and has the link checked in
  // both places.
  void gangster(ObjId id) {
    hoodbase_fix(w, id, c);
    fix_follow_replaced(w, id, world::link_names::AT_C0, c);
    fix_follow_replaced(w, id, world::link_names::AT_BC, c);
    members(id, world::link_names::HOODS);
    fix_lenient(w, id, world::link_names::AT_A4, c);
    if (!alive(w, id) && single(w, id, world::link_names::AT_154)) clear(w, id, world::link_names::AT_154, c);
  }

  // Serves both kinds of leader, which use AT_BC differently: it is own_link for a PoliceSquad and
  // case_link for an FbiLeader. Swapping the two arguments would apply the wrong rule to each
  // link.
  void leader(ObjId id, std::string_view own_link, std::string_view case_link) {
    civilian_fix(w, id, c);
    fix_strict(w, id, world::link_names::AT_88, false, c);
    route_list_drop_dead(w, id, ROUTES_78, c);
    members(id, world::link_names::MEMBERS);
    fix_lenient(w, id, own_link, c);
    case_fix(id, case_link);
    msgq_drop_dead(w, id, c);
  }

  // The case link of a leader: kept while it names an event that the
  // police's (for "+0xC0") or the FBI's list still holds.
  void case_fix(ObjId id, std::string_view case_link) {
    auto e = single(w, id, case_link);
    if (!e) return;
    auto is_event = [&](ObjId x) { return w.obj(x).cls == Class::CrimeEvent; };
    // event stays null when the target is not a CrimeEvent; the search below then accepts the
    // first entry still in the store that is not a CrimeEvent either.
    const auto* event = is_event(*e) ? w.obj(*e).data.get<Class::CrimeEvent>() : nullptr;
    if (!alive(w, id) || (event && (event->bits_14a & 31) == 3)) return clear(w, id, case_link, c);
    auto lead = single(w, id, world::link_names::CHIEF);
    if (!lead || w.is_dead(*lead)) return clear(w, id, case_link, c);
    // Any name other than AT_C0 selects the FBI list. Without a holder the list is empty, no match
    // is found and the link is cleared.
    auto holder = case_link == world::link_names::AT_C0 ? w.lists.police : w.lists.fbi;
    auto events = holder ? w.obj(*holder).child_list(world::link_names::EVENTS) : std::span<const ObjId>{};
    auto match = std::find_if(events.begin(), events.end(), [&](ObjId m) {
      if (w.is_dead(m)) return false;
      if (!event) return !is_event(m);
      const auto* r = is_event(m) ? w.obj(m).data.get<Class::CrimeEvent>() : nullptr;
      // Events are matched by event_id and not by object, so the link may move to another object
      // that carries the same id.
      return r && r->event_id == event->event_id;
    });
    if (match == events.end()) return clear(w, id, case_link, c);
    if (*match != *e) move(w, id, case_link, *match, c);
  }
};

// A walk's path in storage kept between calls, holding `first` when given.
struct KeptPath {
  base::Scratch<std::vector<ObjId>> kept;
  // The storage may still hold ids from an earlier walk, so it is cleared first. leader_fix and
  // gangster_fix enter the walk below slot54 and must put their own id on the path; slot54 adds
  // the id itself and would return at once if it were already there.
  explicit KeptPath(std::optional<ObjId> first) {
    kept->clear();
    if (first) kept->push_back(*first);
  }
};

}  // namespace


PersonFixCounts& PersonFixCounts::operator+=(const PersonFixCounts& o) {
  PersonFixCounts copy = o;
  auto add = [](std::string_view, std::uint32_t& a, std::uint32_t& b) { a += b; };
  tvn_pairs(*this, copy, add);
  return *this;
}

void slot54(World& w, ObjId id, PersonFixCounts& c) {
  KeptPath p(std::nullopt);
  Walk{w, c, *p.kept}.slot54(id);
}

// The seen list and its tag bits run in parallel: entry i owns bits 2i and 2i+1 of tags and bit i
// of high. They are edited as local copies and written back together when something changed.
void actor_fix(World& w, ObjId id, PersonFixCounts& c) {
  auto seen = law::patrol::officer::seen(w, id);
  auto tags = people::actor_message::tag(w, id);
  auto high = map::gang_bits::seen_tags_hi(w, id);
  std::uint32_t removed = 0;
  std::uint32_t moved = 0;
  for (std::size_t i = 0; i < seen.count; ++i) {
    ObjId t = seen.ids[i];
    if (!w.is_dead(t) && alive(w, t)) continue;
    auto s = w.is_dead(t) ? std::nullopt : lookup_self(w, t);
    if (s && alive(w, *s)) {
      seen.ids[i] = *s;
      ++moved;
      continue;
    }
    // Entry i goes; the later entries and their tag bits move down, and
    // the one now at i is looked at only by the next repair.
    std::copy(seen.ids.begin() + static_cast<std::ptrdiff_t>(i + 1), seen.ids.end(),
              seen.ids.begin() + static_cast<std::ptrdiff_t>(i));
    --seen.count;
    ++removed;
    // Closes the gap in the bits. With i = 1 and tags 0b11100100, the mask keeps bits 0 and 1, the
    // part above entry 1 (0b1110) moves down to bit 2, and the result is 0b00111000: the old
    // entries 0, 2 and 3.
    std::uint32_t low = (1u << (2 * i)) - 1;
    tags = static_cast<std::uint8_t>((tags & low) | ((tags >> (2 * i + 2)) << (2 * i)));
    std::uint32_t low_hi = (1u << i) - 1;
    high = static_cast<std::uint8_t>((high & low_hi) | ((high >> (i + 1)) << i));
  }
  if (removed + moved != 0) {
    people::actor_message::set_tag(w, id, tags);
    map::gang_bits::set_seen_tags_hi(w, id, high);
    law::patrol::officer::set_seen(w, id, seen.list());
    c.seen_dropped += removed;
    c.seen_moved += moved;
  }

  auto t = single(w, id, world::link_names::AT_48);
  if (!t) return;
  // From here on the target is removed or not alive, or the function returns. message_kind is
  // reset even when lookup_self finds the same object and the link stays.
  if (w.is_dead(*t)) {
    clear(w, id, world::link_names::AT_48, c);
  } else if (alive(w, *t)) {
    return;
  } else if (auto s = lookup_self(w, *t); !s) {
    clear(w, id, world::link_names::AT_48, c);
  } else if (*s != *t) {
    move(w, id, world::link_names::AT_48, *s, c);
  }
  if (auto* p = w.obj_mut(id).data.part<person::Person>()) p->base.message_kind = 0;
}

// Repairs the person's current route after the actor part. A plain Actor stops after actor_fix,
// and a route whose target is alive or names no object is left as it is.
void civilian_fix(World& w, ObjId id, PersonFixCounts& c) {
  actor_fix(w, id, c);
  const auto& o = w.obj(id);
  if (!world::object::is_actor(o.cls) || o.cls == Class::Actor) return;
  const auto* person = o.data.part<person::Person>();
  if (!person || !person->route) return;
  auto at = std::find_if(o.links.begin(), o.links.end(), [](const Link& l) { return l.field == world::link_names::ROUTE_AT_1C; });
  if (at == o.links.end()) return;
  auto pos = static_cast<std::size_t>(at - o.links.begin());
  Ref old = at->target;
  auto t = old.to();
  if (!t || (!w.is_dead(*t) && alive(w, *t))) return;
  auto s = life(w, *t);
  std::optional<ObjId> successor = !w.is_dead(*t) && s == 3 ? lookup_self(w, *t) : std::nullopt;
  if (!successor) {
    // The route and its links must go together; a link left behind would describe a route the
    // person no longer has. route_link matches by prefix, so one sweep takes them out.
    w.obj_mut(id).data.part<person::Person>()->route.reset();
    std::erase_if(w.obj_mut(id).links, route_link);
    ++c.routes_dropped;
    return;
  }
  if (Ref(To{*successor}) == old) return;
  w.obj_mut(id).links[pos].target = To{*successor};
  ++c.route_targets_moved;
}

void leader_fix(World& w, ObjId id, std::string_view own_link, std::string_view case_link, PersonFixCounts& c) {
  KeptPath p(id);
  Walk{w, c, *p.kept}.leader(id, own_link, case_link);
}

void hoodbase_fix(World& w, ObjId id, PersonFixCounts& c) {
  civilian_fix(w, id, c);
  route_list_drop_dead(w, id, ROUTES_88, c);
  // With force set, the target of AT_78 is looked up even while it is alive, so the link ends at
  // the living object that lookup_self finds, or is cleared.
  fix_strict(w, id, world::link_names::AT_78, true, c);
  if (w.obj(id).cls != Class::Gangster) fix_lenient(w, id, world::link_names::AT_A4, c);
}

void hood_fix(World& w, ObjId id, PersonFixCounts& c) {
  hoodbase_fix(w, id, c);
  fix_follow_replaced(w, id, world::link_names::AT_C0, c);
  fix_follow_replaced(w, id, world::link_names::AT_BC, c);
}

void gangster_fix(World& w, ObjId id, PersonFixCounts& c) {
  KeptPath p(id);
  Walk{w, c, *p.kept}.gangster(id);
}

// Pairs without a link or with a living target keep their order, and pairs whose target was
// replaced go behind them. With pair 0 replaced by a living successor, 1 gone and 2 alive, the new
// list is old 2, then old 0, with ids_added and ids_removed each up by one.
void pairs_fix(World& w, ObjId id, PersonFixCounts& c) {
  if (w.obj(id).cls != Class::Lawyer) return;
  const auto* lawyer = w.obj(id).data.get<Class::Lawyer>();
  if (!lawyer || lawyer->pairs.empty()) return;
  const std::size_t n = lawyer->pairs.size();
  struct Entry {
    std::size_t index;
    std::optional<Ref> target;
  };
  std::vector<Entry> kept, moved;
  bool dropped = false;
  const auto& links = w.obj(id).links;
  for (std::size_t i = 0; i < n; ++i) {
    auto l = std::find_if(links.begin(), links.end(),
                          [&](const Link& k) { return k.field == world::link_names::PAIRS_AT_4 && k.at[0] == i; });
    if (l == links.end()) {
      kept.push_back({i, std::nullopt});
      continue;
    }
    auto t = l->target.to();
    if (!t || (!w.is_dead(*t) && alive(w, *t))) {
      kept.push_back({i, l->target});
      continue;
    }
    auto s = w.is_dead(*t) || life(w, *t) != 3 ? std::nullopt : lookup_self(w, *t);
    if (s && alive(w, *s)) {
      moved.push_back({i, Ref(To{*s})});
      ++c.ids_added;
    } else {
      dropped = true;
      ++c.ids_removed;
    }
  }
  if (!dropped && moved.empty()) return;
  kept.insert(kept.end(), moved.begin(), moved.end());
  auto& o = w.obj_mut(id);
  auto* record = o.data.get<Class::Lawyer>();
  std::vector<person::Type1BPair> pairs;
  pairs.reserve(kept.size());
  for (const auto& e : kept) pairs.push_back(record->pairs[e.index]);
  record->pairs = std::move(pairs);
  // The index in at[0] must equal the pair's place in the new list, so the links are rebuilt from
  // the copied targets. Pairs that had no link get none.
  std::erase_if(o.links, [](const Link& l) { return l.field == world::link_names::PAIRS_AT_4; });
  for (std::size_t j = 0; j < kept.size(); ++j)
    if (kept[j].target) o.links.push_back(Link{world::link_names::PAIRS_AT_4, {static_cast<std::uint32_t>(j), 0, 0}, *kept[j].target});
}

// The successor must be alive as well. A target that is not alive is looked up whatever its life
// state is, and force extends the look-up to living targets.
void fix_strict(World& w, ObjId id, std::string_view name, bool force, PersonFixCounts& c) {
  auto t = single(w, id, name);
  if (!t) return;
  if (!force && !w.is_dead(*t) && alive(w, *t)) return;
  if (w.is_dead(*t)) return clear(w, id, name, c);
  auto s = lookup_self(w, *t);
  if (s && alive(w, *s)) {
    if (*s != *t) move(w, id, name, *s, c);
    return;
  }
  clear(w, id, name, c);
}

// A successor is accepted without a test whether he is alive, but only a target with life state 3
// is followed. A target that is not alive and has state 2, say, is cleared here, while fix_strict
// would still look it up.
void fix_lenient(World& w, ObjId id, std::string_view name, PersonFixCounts& c) {
  auto t = single(w, id, name);
  if (!t) return;
  if (w.is_dead(*t)) return clear(w, id, name, c);
  if (alive(w, *t)) return;
  if (life(w, *t) != 3) return clear(w, id, name, c);
  auto s = lookup_self(w, *t);
  if (!s) return clear(w, id, name, c);
  if (*s != *t) move(w, id, name, *s, c);
}

// The one rule of the three that leaves links to removed people alone: only life state 3 leads to
// a change. For such a target a failed look-up clears the link.
void fix_follow_replaced(World& w, ObjId id, std::string_view name, PersonFixCounts& c) {
  auto t = single(w, id, name);
  if (!t || w.is_dead(*t) || life(w, *t) != 3) return;
  auto s = lookup_self(w, *t);
  if (!s) return clear(w, id, name, c);
  if (*s != *t) move(w, id, name, *s, c);
}

// ---- routes and messages ----

namespace {

// The route list of the prefix for the person's class, or none.
std::vector<person::Route>* route_list(world::object::Object& o, std::string_view prefix) {
  // The literals must equal the text before the first dot in the step name, as
  // route_list_drop_dead cuts it. A class that does not hold this kind of list gets null, and the
  // caller then does nothing.
  if (prefix == "routes_78") {
    switch (o.cls) {
      case Class::Policeman:
      case Class::PoliceSquad:
        if (auto* p = o.data.part<rec::Type11>()) return &p->routes;
        return nullptr;
      case Class::FbiAgent:
      case Class::FbiLeader:
        if (auto* p = o.data.part<rec::Type13>()) return &p->routes;
        return nullptr;
      default: return nullptr;
    }
  }
  if (prefix == "routes_88") {
    switch (o.cls) {
      case Class::Accountant:
      case Class::Lawyer:
      case Class::Gangster:
      case Class::Hood:
      case Class::Gang:
      case Class::Lieutenant:
        if (auto* p = o.data.part<person::HoodBase>()) return &p->routes;
        return nullptr;
      default: return nullptr;
    }
  }
  return nullptr;
}

// A message or route target: none drops it, else its (possibly new) object.
std::optional<ObjId> kept_target(const World& w, ObjId t) {
  if (w.is_dead(t)) return std::nullopt;
  if (alive(w, t)) return t;
  if (life(w, t) != 3) return std::nullopt;
  return lookup_self(w, t);
}

}  // namespace

void route_list_drop_dead(World& w, ObjId id, RouteNames names, PersonFixCounts& c) {
  auto& o = w.obj_mut(id);
  auto prefix = names.step.substr(0, names.step.find('.'));
  auto* routes = route_list(o, prefix);
  if (!routes) return;
  const std::size_t n = routes->size();
  std::vector<std::uint32_t> dropped;
  for (std::uint32_t i = 0; i < n; ++i) {
    auto l = std::find_if(o.links.begin(), o.links.end(),
                          [&](const Link& k) { return k.field == names.target && k.at[0] == i; });
    if (l == o.links.end()) continue;
    auto t = l->target.to();
    if (!t) continue;
    auto now = kept_target(w, *t);
    if (!now) {
      dropped.push_back(i);
    } else if (*now != *t) {
      w.obj_mut(id).links[static_cast<std::size_t>(l - o.links.begin())].target = To{*now};
      ++c.route_targets_moved;
    }
  }
  if (dropped.empty()) return;
  c.routes_dropped += static_cast<std::uint32_t>(dropped.size());
  auto& links = w.obj_mut(id).links;
  auto named = [&](const Link& l) { return l.field == names.step || l.field == names.target; };
  auto is_dropped = [&](std::uint32_t k) { return std::find(dropped.begin(), dropped.end(), k) != dropped.end(); };
  std::erase_if(links, [&](const Link& l) { return named(l) && is_dropped(l.at[0]); });
  // Each remaining link moves down by the number of dropped routes below it. With 0 and 2 dropped,
  // a link at 1 becomes 0 and a link at 3 becomes 1, which fits the route list rebuilt in its old
  // order.
  for (auto& l : links)
    if (named(l))
      l.at[0] -= static_cast<std::uint32_t>(
          std::count_if(dropped.begin(), dropped.end(), [&](std::uint32_t k) { return k < l.at[0]; }));
  std::vector<person::Route> kept;
  for (std::uint32_t i = 0; i < n; ++i)
    if (!is_dropped(i)) kept.push_back(std::move((*routes)[i]));
  *routes = std::move(kept);
}

// When is_to is false the message names no object and is dropped without a look at id;
// msgq_drop_dead relies on this when it passes 0.
std::optional<ObjId> msg_drop_dead(const World& w, bool is_to, ObjId id) {
  if (!is_to) return std::nullopt;
  return kept_target(w, id);
}

void msgq_drop_dead(World& w, ObjId id, PersonFixCounts& c) {
  std::vector<std::pair<std::size_t, std::optional<ObjId>>> noted;
  const auto& links = w.obj(id).links;
  for (std::size_t i = 0; i < links.size(); ++i)
    if (links[i].field == world::link_names::PATROL_MSGQ) {
      auto t = links[i].target.to();
      noted.emplace_back(i, msg_drop_dead(w, t.has_value(), t.value_or(0)));
    }
  if (noted.empty()) return;
  auto& o = w.obj_mut(id);
  std::vector<std::size_t> drop;
  for (const auto& [i, now] : noted) {
    if (!now) {
      drop.push_back(i);
    } else if (o.links[i].target != Ref(To{*now})) {
      o.links[i].target = To{*now};
      ++c.messages_moved;
    }
  }
  c.messages_dropped += static_cast<std::uint32_t>(drop.size());
  // Erasing from the back keeps the lower indices valid: with 2 and 5 to drop, 5 goes first and 2
  // still names the same link.
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) o.links.erase(o.links.begin() + static_cast<std::ptrdiff_t>(*it));
}

void msg_stack_drop_dead(const World& w, MessageStack& stack, PersonFixCounts& c) {
  MessageStack kept;
  kept.reserve(stack.size());
  for (auto [sender, kind] : stack) {
    auto now = msg_drop_dead(w, true, sender);
    if (!now) {
      ++c.messages_dropped;
      continue;
    }
    if (*now != sender) ++c.messages_moved;
    kept.emplace_back(*now, kind);
  }
  stack = std::move(kept);
}

PersonFixCounts gangster_msgs_week_fix(const World& w, MessageStacks& stacks) {
  PersonFixCounts c;
  for (auto& [owner, stack] : stacks)
    if (owner < w.objects.size() && !w.is_dead(owner)) msg_stack_drop_dead(w, stack, c);
  // Runs after the loop so that the map does not change while it is walked, and also takes stacks
  // that were already empty on entry.
  std::erase_if(stacks, [](const auto& e) { return e.second.empty(); });
  return c;
}

std::uint32_t gangster_msgs_week_free(const std::vector<ObjId>& ids, MessageStacks& stacks) {
  std::uint32_t n = 0;
  for (ObjId id : ids)
    if (auto it = stacks.find(id); it != stacks.end()) {
      n += static_cast<std::uint32_t>(it->second.size());
      stacks.erase(it);
    }
  return n;
}

std::vector<ObjId> gangster_msgs_week_owners_of(const World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) base::fatal(base::cat("gang slot ", slot, " out of range (", w.gang_slots.size(), ")"));
  ObjId g = w.gang_slots[slot].gang;
  const auto& gang = w.obj(g);
  const auto* record = gang.data.get<Class::Gang>();
  if (gang.cls != Class::Gang || !record) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  if (gang.data.life_state().value_or(0) != 0 || record->out_of_game != 0) return {};

  // An entry counts only when the member's own owner field names this holder and this very list;
  // an entry for someone who now belongs elsewhere is passed over.
  auto owned_by = [&](ObjId m, ObjId owner, std::string_view list) {
    return !w.is_dead(m) && w.obj(m).owner == world::object::Owner{owner, list};
  };
  std::vector<ObjId> out;
  for (std::string_view list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId m : gang.child_list(list)) {
      if (!owned_by(m, g, list)) continue;
      out.push_back(m);
      // Those listed under a lieutenant are taken without the class, life state and flag tests
      // that the gang's own gangsters must pass below.
      for (ObjId n : w.obj(m).child_list(world::link_names::TYPE1C))
        if (owned_by(n, m, world::link_names::TYPE1C)) out.push_back(n);
    }
  for (ObjId h : gang.child_list(world::link_names::GANGSTERS)) {
    if (!owned_by(h, g, world::link_names::GANGSTERS) || w.obj(h).cls != Class::Gangster) continue;
    const auto& data = w.obj(h).data;
    auto byte = data.life_state().value_or(0);
    const auto* gangster = data.get<Class::Gangster>();
    // Only bit 0 of squad_flags decides, whatever the other bits say: 5 qualifies and 4 does not.
    // Life states 2 and 3 are ruled out.
    if (byte != 2 && byte != 3 && gangster && (gangster->squad_flags & 1) != 0) out.push_back(h);
  }
  return out;
}

std::vector<ObjId> gangster_msgs_week_owners(const World& w) {
  std::vector<ObjId> out;
  for (std::size_t slot = 0; slot < w.gang_count(); ++slot) {
    auto some = gangster_msgs_week_owners_of(w, slot);
    out.insert(out.end(), some.begin(), some.end());
  }
  return out;
}

}  // namespace sim::lifecycle::fix_refs_people
