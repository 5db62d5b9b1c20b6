/*
 * Walks a gang's captive records once a week and carries out assault, kill and release on a single
 * record. A record is addressed by gang object and index n, and its captive is looked up through
 * captive_links. Assault and kill first pass held(), which accepts a HELD record with a captive
 * and nothing else. The walk and assault share talks() and talk_effects(), so giving in reveals
 * the same things either way. Both ways to die end in victim_dies, which unlinks the captive
 * before retiring him and then marks the record DEAD. w.captives keeps, per gang, who was already
 * questioned.
 */
#include "sim/law/captive_week.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/world/captive_links.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::captive_week {

namespace {

using world::ObjId;
using world::object::Class;
namespace p = formats::save::objects::person;

// With this value in his low five flag bits a member is not handed to the lieutenant when his
// squad dissolves; he loses his owner instead.
constexpr std::uint32_t NO_SLOT = 15;

// Answers a copy, so callers can keep looping while take_out and attach change the list itself.
std::vector<ObjId> copy_of(const world::World& w, ObjId id, std::string_view list) {
  const auto l = w.obj(id).child_list(list);
  return {l.begin(), l.end()};
}

// Takes the person out of the object's first list of that name; true when
// it held him.
bool take_out(world::World& w, ObjId from, std::string_view list, ObjId person) {
  // Searches through the const view first, so the object is opened for change only when it holds
  // the person. His own owner field stays as it was; that is left to the caller.
  const auto held = w.obj(from).child_list(list);
  if (std::ranges::find(held, person) == held.end()) return false;
  for (auto& l : w.obj_mut(from).children)
    if (l.field == list) {
      std::erase(l.ids, person);
      break;
    }
  return true;
}

// Gate for reading a HoodBase part: hood_base, dissolve and assault_values ask it before they
// touch the data. A gang object itself passes too.
bool gang_people(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

// The squad is the dead person: its members go to the lieutenant's
// "hoods_a" (or lose their owner) and leave the squad's links.
void dissolve(world::World& w, ObjId lieutenant, ObjId squad) {
  for (const ObjId m : copy_of(w, squad, world::link_names::HOODS)) {
    take_out(w, squad, world::link_names::HOODS, m);
    const auto& o = w.obj(m);
    const auto* h = gang_people(o.cls) ? o.data.part<p::HoodBase>() : nullptr;
    if (h && (h->flags & 0x1F) != NO_SLOT) {
      gangs::actions::attach(w, m, lieutenant, world::link_names::HOODS_A);
    } else {
      w.obj_mut(m).owner.reset();
    }
    // Done for both kinds of member, since the squad leader they point to is the dead person.
    gangs::actions::clear_links(w, m, {world::person_links::SQUAD_LEADER});
  }
  gangs::actions::clear_links(w, squad, {world::person_links::CAR});
  take_out(w, lieutenant, world::link_names::TYPE1C, squad);
}

}  // namespace

// The gang's own four lists come first and the first hit ends the search, so a person standing in
// two of them leaves just one.
Unlinked unlink_member_with(world::World& w, ObjId q, ObjId person, bool gz1) {
  for (const std::string_view list : {world::link_names::ACCOUNTANT, world::link_names::LAWYER, world::link_names::HOODS_A, world::link_names::HOODS_B})
    if (take_out(w, q, list, person)) return {{q, list}};
  Unlinked out;
  for (const std::string_view list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B}) {
    for (const ObjId t : copy_of(w, q, list)) {
      if (t == person) {
        take_out(w, q, list, person);
        return {{q, list}};
      }
      if (take_out(w, t, world::link_names::HOODS, person)) return {{t, world::link_names::HOODS}};
      if (take_out(w, t, world::link_names::HOODS_A, person)) return {{t, world::link_names::HOODS_A}};
      // With gz1 on, a hit ends the search and a miss goes on to the squads. With it off, a hit is
      // noted and the squads are searched as well, so more than one pair can come back: a person
      // in "hoods_b" of lieutenant 40 and among the hoods of his squad 52 gives {40, HOODS_B} and
      // {52, HOODS}.
      if (take_out(w, t, world::link_names::HOODS_B, person)) {
        out.push_back({t, world::link_names::HOODS_B});
        if (gz1) return out;
      } else if (!gz1) {
        return out;
      }
      for (const ObjId r : copy_of(w, t, world::link_names::TYPE1C)) {
        if (take_out(w, r, world::link_names::HOODS, person)) {
          out.push_back({r, world::link_names::HOODS});
          return out;
        }
        // Tested after the squad's own hoods. The pair names the lieutenant, because it is his
        // list the squad leaves.
        if (r == person) {
          dissolve(w, t, r);
          out.push_back({t, world::link_names::TYPE1C});
          return out;
        }
      }
    }
  }
  return out;
}

// The two maxima may come from different people: skill 90 with intelligence 40 beside skill 60
// with intelligence 120 gives {90, 120}. Accountants and lawyers count for the second value only,
// and a span without gang people gives {0, 0}.
std::pair<std::uint8_t, std::uint8_t> assault_values(const world::World& w, std::span<const ObjId> people) {
  std::uint8_t strength = 0, second = 0;
  for (const ObjId id : people) {
    const auto& o = w.obj(id);
    if (!gang_people(o.cls)) continue;
    if (o.cls == Class::Hood || o.cls == Class::Gangster || o.cls == Class::Lieutenant)
      if (const auto* h = o.data.part<p::Hood>()) strength = std::max(strength, h->skills[1]);
    if (const auto* h = o.data.part<p::HoodBase>()) second = std::max(second, h->intelligence);
  }
  return {strength, second};
}

Unlinked unlink_member(world::World& w, ObjId q, ObjId person) { return unlink_member_with(w, q, person, w.faults.gz1); }

// Read as signed, so a stored value with its top bit set counts as below zero and not as a huge
// number of wounds.
std::int32_t wounds(const p::GangPath& r) { return static_cast<std::int32_t>(r.wounds); }
std::int32_t weeks_held(const p::GangPath& r) { return static_cast<std::int32_t>(r.weeks_held); }
std::uint8_t talked(const p::GangPath& r) { return r.talked; }
std::uint8_t holder_slot(const p::GangPath& r) { return static_cast<std::uint8_t>(r.holder); }
std::uint8_t state(const p::GangPath& r) { return r.state; }

namespace {

void add_wounds(p::GangPath& r, std::int32_t d) { r.wounds = static_cast<std::uint32_t>(wounds(r) + d); }

p::Gang* gang_rec(world::World& w, ObjId g) {
  return g < w.objects.size() && w.obj(g).cls == Class::Gang ? w.obj_mut(g).data.get<Class::Gang>() : nullptr;
}
const p::Gang* gang_rec(const world::World& w, ObjId g) {
  return g < w.objects.size() && w.obj(g).cls == Class::Gang ? w.obj(g).data.get<Class::Gang>() : nullptr;
}

// For callers that need the record to exist: a wrong object or index is fatal here, while gang_rec
// answers null. The reference points into the gang's own list, so it lasts only as long as that
// list stays put.
p::GangPath& record(world::World& w, ObjId g, std::size_t n) {
  auto* rec = gang_rec(w, g);
  if (!rec) base::fatal(base::cat("captives: object ", g, " is no gang"));
  if (n >= rec->paths.size()) base::fatal(base::cat("captives: record ", n, " past the list of ", rec->paths.size()));
  return rec->paths[n];
}

p::HoodBase* hood_base(world::World& w, ObjId id) {
  return gang_people(w.obj(id).cls) ? w.obj_mut(id).data.part<p::HoodBase>() : nullptr;
}
const p::HoodBase* hood_base(const world::World& w, ObjId id) {
  return gang_people(w.obj(id).cls) ? w.obj(id).data.part<p::HoodBase>() : nullptr;
}

// The gang, the record and its captive of an action; none when it may not act.
struct Held {
  p::GangPath* rec;
  ObjId captive;
};
// All tests run on the const view; the record is opened for change only once the action may go
// ahead.
std::optional<Held> held(world::World& w, ObjId g, std::size_t n) {
  const auto* gang = gang_rec(std::as_const(w), g);
  if (!gang || n >= gang->paths.size()) return std::nullopt;
  const auto person = world::captive_links::captive_of(w, g, n);
  if (!person || state(gang->paths[n]) != HELD) return std::nullopt;
  return Held{&record(w, g, n), *person};
}

// True when the captive was not yet in the gang's questioned set.
bool question(world::World& w, ObjId g, ObjId captive) { return w.captives[g].insert(captive).second; }

}  // namespace

std::int32_t attitude_toward(const world::World& w, ObjId person, std::uint32_t slot) {
  const auto* a = w.obj(person).data.actor();
  if (!a || slot > 7) return 128;
  // With byte values the result spans exactly 0 to 255, as the shift rounds down: fear 255 alone
  // gives -128 + 128 = 0, hostility 255 alone gives 127 + 128 = 255. Hostility 200 and fear 60
  // give 198.
  return ((std::int32_t{a->hostility[slot]} - std::int32_t{a->fear[slot]}) >> 1) + 128;
}

bool talks(const world::World& w, ObjId captive, std::uint32_t h) {
  const auto* hb = hood_base(w, captive);
  if (h >= w.gang_slots.size() || !hb) return false;
  // The holder's best seventh skill byte among gangsters, hoods and lieutenants; it stays 0 when
  // he has none of them.
  std::int32_t best = 0;
  if (const ObjId holder = w.gang_slots[h].gang; holder < w.objects.size())
    for (const ObjId id : gangs::actions::gang_people(w, holder)) {
      const Class c = w.obj(id).cls;
      if (c != Class::Gangster && c != Class::Hood && c != Class::Lieutenant) continue;
      if (const auto* hood = w.obj(id).data.part<p::Hood>()) best = std::max<std::int32_t>(best, hood->skills[6]);
    }
  const std::int32_t own = attitude_toward(w, captive, hb->flags & 0x1F);
  const std::int32_t against = hb->loyalty / 4 + attitude_toward(w, captive, h);
  // Hostility to his own gang and a skilled holder loosen his tongue; loyalty and hostility to the
  // holder hold it. Own attitude 120 and best 60 make 180; loyalty 200 and attitude 140 make 50 +
  // 140 = 190, so he is silent. At loyalty 100 the other side is 165 and he talks. A tie is
  // silence.
  return own + best > against;
}

void talk_effects(world::World& w, ObjId g, std::size_t n, std::uint32_t h, CaptiveWalkCounts& counts) {
  const std::vector<ObjId> known = world::captive_links::named_by(w, g, n);
  auto& rec = record(w, g, n);
  rec.talked = 1;
  // A copy, so the second loop does not lean on the gang record while the world is being marked.
  const auto points = rec.points;
  for (const ObjId id : known) {
    auto* hb = hood_base(w, id);
    if (!hb) continue;
    // Slots 0 to 3 have a bit in the flags word, bits 8 to 11, so slot 2 sets bit 10. Higher slots
    // go through hood_mark, and a slot at or past gang_bytes() is skipped uncounted.
    if (h >= 4) {
      if (h >= w.gang_bytes()) continue;
      map::gang_bits::hood_mark(w, id, h);
    } else {
      hb->flags |= 1u << (8 + h);
    }
    ++counts.people_revealed;
  }
  for (const auto& at : points) {
    auto* b = economy::buildings::building_at_mut(w, at.x, at.y);
    if (!b) continue;
    // The building has bits for the first four slots only; for a higher slot mark_at alone records
    // the find. The place counts in either case, even if it was known before.
    if (h <= 3) b->bits_28 = static_cast<std::uint8_t>(b->bits_28 | 1u << h);
    ++counts.places_revealed;
    map::gang_bits::mark_at(w, at.x, at.y, h);
  }
}

CaptiveWalkCounts captives_walk(world::World& w, std::uint32_t slot, bool in_game) {
  CaptiveWalkCounts counts;
  if (slot >= w.gang_slots.size()) return counts;
  const ObjId g = w.gang_slots[slot].gang;
  const auto* gang = gang_rec(std::as_const(w), g);
  if (!gang) return counts;
  const std::size_t size = gang->paths.size();
  for (std::size_t n = 0; n < size; ++n) {
    ++counts.visited;
    const auto captive = world::captive_links::captive_of(w, g, n);
    auto* rec = &record(w, g, n);
    // Healing comes before the captive test, so a record without a captive heals too, one wound a
    // week down to 0.
    if (wounds(*rec) > 0) add_wounds(*rec, -1);
    if (!captive) {
      ++counts.without_captive;
      rec->weeks_held += 1;
      continue;
    }
    const std::uint8_t h = holder_slot(*rec);
    const std::int32_t weeks = weeks_held(*rec);
    if (auto* hb = hood_base(w, *captive)) hb->loyalty = static_cast<std::uint8_t>(std::min(hb->loyalty + 8, 255));
    // weeks was read before this week is added, so the hit falls at 0, 1, 2 and 3 weeks held and
    // stops from 4 on.
    if (weeks < 4)
      if (const auto q = world::person_links::gang_of(w, *captive)) {
        orders::plan_finish::attitude_hit(w, *q, h, 16);
        ++counts.attitude_hits;
      }
    // Fetched afresh, as attitude_hit has had the whole world to change since rec was taken.
    record(w, g, n).weeks_held += 1;
    if (in_game) {
      (void)question(w, g, *captive);
      // Tested each week, whether or not he was questioned before. Having been entered in the set,
      // he will not be questioned again by an assault until he is taken out of it.
      if (talks(w, *captive, h)) {
        ++counts.talks;
        talk_effects(w, g, n, h, counts);
      }
    } else if (const auto it = w.captives.find(g); it != w.captives.end()) {
      it->second.erase(*captive);
    }
  }
  return counts;
}

CaptiveWalkCounts captives_week(world::World& w, std::uint32_t slot) { return captives_walk(w, slot, true); }
CaptiveWalkCounts captives_week_out_of_game(world::World& w, std::uint32_t slot) {
  return captives_walk(w, slot, false);
}

void victim_dies(world::World& w, ObjId g, std::size_t n, ObjId captive, std::uint32_t h, CaptiveOutcome& out) {
  if (const auto q = world::person_links::gang_of(w, captive)) {
    // Owner and position are noted before the unlinking, which may change the very list they
    // describe. An owner whose list does not hold the captive is dropped and nothing is restored
    // for it.
    std::optional<world::object::Owner> owner = w.obj(captive).owner;
    std::size_t k = 0;
    if (owner) {
      const auto list = owner->id < w.objects.size() ? w.obj(owner->id).child_list(owner->field)
                                                      : std::span<const ObjId>{};
      const auto it = std::ranges::find(list, captive);
      if (it == list.end()) owner.reset();
      else k = static_cast<std::size_t>(it - list.begin());
    }
    out.unlinked = unlink_member_with(w, *q, captive, w.faults.gz1);
    out.members = gangs::gang_week_update::hostility_all(w, *q, static_cast<std::uint8_t>(h), 64);
    gangs::actions::retire(w, captive);
    // If the unlinking did not report the owner's list, he must still stand in it after retire.
    // With {5, 9, 12} and captive 9, k is 1, so a list now reading {5, 12} becomes {5, 9, 12}
    // again; min() covers a list that has grown shorter. A dead owner gets nothing back.
    if (owner && std::ranges::find(out.unlinked, std::pair{owner->id, owner->field}) == out.unlinked.end() &&
        !w.is_dead(owner->id)) {
      auto& o = w.obj_mut(owner->id);
      auto l = std::ranges::find(o.children, owner->field, &world::object::ChildList::field);
      if (l == o.children.end()) {
        o.children.push_back({owner->field, {captive}});
      } else if (std::ranges::find(l->ids, captive) == l->ids.end()) {
        l->ids.insert(l->ids.begin() + static_cast<std::ptrdiff_t>(std::min(k, l->ids.size())), captive);
      }
      w.obj_mut(captive).owner = owner;
    }
  } else {
    gangs::actions::retire(w, captive);
  }
  record(w, g, n).state = DEAD;
  out.died = true;
}

std::optional<CaptiveOutcome> assault(world::World& w, ObjId g, std::size_t n, std::uint8_t c, std::uint8_t b) {
  const auto it = held(w, g, n);
  if (!it) return std::nullopt;
  const ObjId person = it->captive;
  const std::uint8_t h = holder_slot(*it->rec);
  if (auto* hb = hood_base(w, person)) hb->loyalty = static_cast<std::uint8_t>(std::max(hb->loyalty - c, 0));
  // For byte inputs this adds between 1 (c 0, b 255: -7 + 8) and 39 (c 255, b 0: 31 + 8), so no
  // assault is without a wound. With c 40 and b 64 it adds 3 + 8 = 11: he survives the first from
  // 0 wounds and dies of the second at 22.
  add_wounds(*it->rec, (4 * std::int32_t{c} - std::int32_t{b}) / 32 + 8);
  CaptiveOutcome out;
  if (wounds(*it->rec) >= 16) {
    victim_dies(w, g, n, person, h, out);
    return out;
  }
  // A captive already in the set takes the wounds and the loss of loyalty, but gets no second
  // chance to talk here.
  if (!question(w, g, person)) return out;
  out.questioned = true;
  if (talks(w, person, h)) {
    out.talked = true;
    CaptiveWalkCounts dropped;
    talk_effects(w, g, n, h, dropped);
  }
  return out;
}

std::optional<CaptiveOutcome> kill(world::World& w, ObjId g, std::size_t n) {
  const auto it = held(w, g, n);
  if (!it) return std::nullopt;
  CaptiveOutcome out;
  victim_dies(w, g, n, it->captive, holder_slot(*it->rec), out);
  return out;
}

bool release(world::World& w, ObjId g, std::size_t n) {
  const auto* gang = gang_rec(std::as_const(w), g);
  if (!gang || n >= gang->paths.size() || state(gang->paths[n]) != HELD) return false;
  record(w, g, n).state = RELEASED;
  // The record is released even when it names nobody; the flag bits are cleared only if there is a
  // captive with a HoodBase part.
  if (const auto person = world::captive_links::captive_of(w, g, n))
    if (auto* hb = hood_base(w, *person)) hb->flags &= ~(1u << 7 | 1u << 19);
  return true;
}

}  // namespace sim::law::captive_week
