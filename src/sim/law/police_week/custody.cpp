/*
 * Keeps the custody lists of the police and the FBI, creates crime events and undoes the ties of
 * finished or abandoned ones. A custody list is stored as numbered links on its owner;
 * custody_list reads them in order and write_list replaces them all. custody_week goes through one
 * such list, opens tax cases for charged accountants and sends home whoever has no case left. Two
 * flag bits on the gang part, charged and in custody, connect these steps: custody_week reads them
 * to decide, and release and release_event clear them.
 */
#include "sim/law/police_week/custody.hpp"

#include <algorithm>
#include <utility>

#include "base/bytes.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/event_links.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/arrest/custody.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace p = formats::save::objects::person;
using formats::save::objects::Pos;

constexpr std::uint32_t CHARGED = 0x40;
constexpr std::uint32_t IN_CUSTODY = 0x80;
constexpr std::size_t CANDIDATES = 5;
constexpr std::size_t TAX_CRIME = 37;
constexpr std::size_t MAX_PERPETRATORS = 9;
constexpr std::uint8_t SOLVED = 4;
constexpr std::uint8_t FINISHED = 6;
constexpr std::uint8_t NO_ROOM = 15;

std::string_view key(bool fbi) { return force_links::custody_field(fbi); }

void set_pos(world::World& w, ObjId person, const Pos& at) {
  map::person_place::person_set_pos(w, *w.place_map_shared(), person, packed_pos(at));
}

std::optional<Pos> entity_pos(const world::World& w, ObjId id) {
  if (const auto* e = w.obj(id).data.entity()) return e->pos;
  return std::nullopt;
}

// Gives a position only when the owner's class matches the `fbi` switch; custody_week falls back
// to tile (-1, -1) otherwise.
std::optional<Pos> owner_pos(const world::World& w, ObjId owner, bool fbi) {
  const auto& d = w.obj(owner).data;
  if (!fbi)
    if (const auto* r = d.get<Class::PoliceHead>()) return r->pos;
  if (fbi)
    if (const auto* r = d.get<Class::FbiHead>()) return r->pos;
  return std::nullopt;
}

// Renumbers from 0 on each write, with the rank in the middle index, so removals leave no gaps and
// custody_list can sort by the link's place.
void write_list(world::World& w, ObjId owner, bool fbi, const std::vector<ObjId>& ids) {
  auto& links = w.obj_mut(owner).links;
  std::erase_if(links, [&](const auto& l) { return l.field == key(fbi); });
  for (std::uint32_t k = 0; k < ids.size(); ++k)
    links.push_back(world::object::Link{key(fbi), {0, k, 0}, world::object::To{ids[k]}});
}

void add_event_child(world::World& w, ObjId owner, ObjId event) {
  for (auto& list : w.obj_mut(owner).children)
    if (list.field == world::link_names::EVENTS) {
      // Adding the same event twice leaves one entry, but the event's owner is set in either case,
      // keeping both directions in agreement.
      if (std::find(list.ids.begin(), list.ids.end(), event) == list.ids.end()) list.ids.push_back(event);
      w.obj_mut(event).owner = world::object::Owner{owner, world::link_names::EVENTS};
      return;
    }
  w.obj_mut(owner).children.push_back(world::object::ChildList{world::link_names::EVENTS, {event}});
  w.obj_mut(event).owner = world::object::Owner{owner, world::link_names::EVENTS};
}


void accounting_case(world::World& w, ObjId owner, bool fbi, ObjId accountant, std::uint32_t cuts) {
  const auto& crimes = w.tables.crime_types;
  // Evidence grows with the number of cuts: a suspicion of 5 and three cuts give 15. It is 0 when
  // the crime table is too short to hold the type.
  const std::uint32_t evidence = crimes.size() > TAX_CRIME ? crimes[TAX_CRIME].suspicion * cuts : 0;
  Pos at = entity_pos(w, accountant).value_or(Pos{-1, -1, 48, 48});
  at.sx = at.sy = 48;
  // The case is placed at the accountant's gang if he has one with a position. This replaces the
  // whole position, including the 48, 48 set just above.
  if (const auto g = world::person_links::gang_of(w, accountant); g && w.obj(*g).cls == Class::Gang)
    if (const auto gp = entity_pos(w, *g)) at = *gp;
  const ObjId e = new_event(w, owner, at, TAX_CRIME, evidence, fbi ? 1 : 0);
  if (crimes.size() <= TAX_CRIME) w.obj_mut(e).data.get<Class::CrimeEvent>()->weeks_left = 0;
  event_add_perp(w, e, accountant);
}

// Takes the person out of custody and puts him at his gang's place. The charge bit is cleared only
// on request, so someone released without it keeps his flag. A person who is himself a gang object
// is set to his own position.
void release(world::World& w, ObjId person, bool clear_charge) {
  if (auto* h = court_week::gang_part(w, person)) h->flags &= ~(IN_CUSTODY | (clear_charge ? CHARGED : 0));
  if (const auto gang = world::person_links::gang_of(w, person)) {
    const ObjId g = *gang;
    if (w.obj(g).cls == Class::Gang)
      if (const auto at = entity_pos(w, g)) set_pos(w, person, *at);
    return;
  }
  if (w.obj(person).cls == Class::Gang)
    if (const auto at = entity_pos(w, person)) set_pos(w, person, *at);
}

}  // namespace

ObjId new_event(world::World& w, ObjId owner, const Pos& at, std::uint8_t crime, std::uint32_t evidence,
                std::uint32_t owner_word) {
  p::CrimeEvent e;
  e.pos = at;
  e.crime_type = crime;
  // Takes the current count as the id and advances it, so successive events get successive ids.
  e.event_id = w.crime_event_count++;
  e.bits_14a = SOLVED;
  e.bits_14b = 2;
  e.bits_14c = 0;
  e.evidence = evidence;
  const auto& crimes = w.tables.crime_types;
  e.weeks_left = crime < crimes.size() ? crimes[crime].byte6 : 0;
  e.owner = owner_word;
  e.f_07 = 0;
  // 15 lies outside the range below 4 that release_event tests, so an event without a perpetrator
  // touches no bribe counter. event_add_perp replaces it.
  e.room = NO_ROOM;
  const ObjId id = w.add_object(Class::CrimeEvent, world::object::ObjData(std::move(e)));
  add_event_child(w, owner, id);
  return id;
}

// Reads sixteen little-endian words as signed numbers; zero and negative entries do not count.
std::uint32_t positive_tax_cuts(const formats::save::objects::person::Type1A& a) {
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (static_cast<std::int32_t>(base::le32(a.tax_cut_history, i * 4)) > 0) ++n;
  }
  return n;
}

std::vector<ObjId> custody_list(const world::World& w, ObjId owner, bool fbi) {
  std::vector<std::pair<std::array<std::uint32_t, 3>, ObjId>> found;
  for (const auto& l : w.obj(owner).links)
    if (l.field == key(fbi))
      if (const auto to = l.target.to()) found.emplace_back(l.at, *to);
  // Orders by the whole link place and keeps the stored order for equal places, so the result does
  // not depend on where the links sit among others.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ObjId> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

void custody_add(world::World& w, ObjId owner, bool fbi, ObjId person) {
  auto list = custody_list(w, owner, fbi);
  if (std::find(list.begin(), list.end(), person) != list.end()) return;
  list.push_back(person);
  write_list(w, owner, fbi, list);
}


// Decides for each person whether he stays. Uncharged people go, and a charged accountant stays
// with or without tax cuts. Any other charged person stays only while one of the owner's events
// still names him; if none does, the charge is cleared with the release.
std::optional<CustodyCounts> custody_week(world::World& w, bool fbi) {
  const auto owner = fbi ? w.lists.fbi : w.lists.police;
  if (!owner || *owner >= w.objects.size()) return std::nullopt;
  const Pos station = owner_pos(w, *owner, fbi).value_or(Pos{-1, -1, 48, 48});
  CustodyCounts n;
  std::vector<ObjId> kept;
  for (const ObjId person : custody_list(w, *owner, fbi)) {
    ++n.processed;
    // Route and cars are taken away before the decision, so those who stay in custody lose them
    // too.
    drop_current_route(w, person);
    clear_job_link(w, person);
    const auto* h = court_week::gang_part(w, person);
    bool keep = false;
    bool clear_charge = false;
    if (h && (h->flags & CHARGED) != 0) {
      if (const auto* a = w.obj(person).data.get<Class::Accountant>()) {
        keep = true;
        if (const std::uint32_t cuts = positive_tax_cuts(*a); cuts > 0) {
          accounting_case(w, *owner, fbi, person, cuts);
          ++n.cases;
          // Only an accountant with a new case is moved to the station; one without positive cuts
          // is kept where he is.
          set_pos(w, person, station);
        }
      } else {
        const auto id = w.obj(person).data.game_id().value_or(0);
        if (patrol::arrest::event_of_person(w, *owner, id)) {
          keep = true;
          set_pos(w, person, station);
        } else {
          clear_charge = true;
        }
      }
    }
    if (keep) {
      kept.push_back(person);
      ++n.kept;
    } else {
      release(w, person, clear_charge);
      ++n.released;
    }
  }
  // The list is rewritten once, after the loop, from those kept; an empty result removes all of
  // its links.
  write_list(w, *owner, fbi, kept);
  return n;
}

void event_add_perp(world::World& w, ObjId event, ObjId person) {
  auto& links = w.obj_mut(event).links;
  const auto count = static_cast<std::uint32_t>(
      std::count_if(links.begin(), links.end(), [](const auto& l) { return l.field == world::link_names::PERPETRATORS; }));
  // The limit is the highest index, not the count: a tenth perpetrator gets index 9, and an
  // eleventh is refused and leaves the room unchanged.
  if (count > MAX_PERPETRATORS) return;
  const auto* h = court_week::gang_part(w, person);
  // The low five bits of the flags become the event's room, so with several perpetrators the last
  // one added determines it.
  const auto slot = static_cast<std::uint8_t>(h ? h->flags & 31 : 15);
  w.obj_mut(event).links.push_back(world::object::Link{world::link_names::PERPETRATORS, {count, 0, 0}, world::object::To{person}});
  if (auto* e = w.obj_mut(event).data.get<Class::CrimeEvent>()) e->room = slot;
}

ObjId raid_event(world::World& w, ObjId owner, ObjId target, std::uint8_t crime_type, std::uint32_t evidence) {
  // A target that is not a gang leaves the event at tile (0, 0), but he is still added as
  // perpetrator.
  Pos at{0, 0, 0, 0};
  if (w.obj(target).cls == Class::Gang)
    if (const auto gp = entity_pos(w, target)) at = *gp;
  const ObjId e = new_event(w, owner, at, crime_type, evidence, 1);
  event_add_perp(w, e, target);
  return e;
}

void release_witness(world::World& w, ObjId person) {
  const auto n = static_cast<std::uint8_t>(w.obj(person).cls);
  if (n < 11 || n > 30) return;
  auto* c = w.obj_mut(person).data.civilian();
  if (!c) return;
  // Masks the twelve bytes one by one: bytes 6 and 7 become 0, and a byte such as 2 keeps its low
  // five bits, turning 255 into 31.
  constexpr std::array<std::uint8_t, 12> WIDTH_MASK = {1, 1, 31, 7, 1, 1, 0, 0, 1, 1, 1, 3};
  for (std::size_t i = 0; i < 12; ++i) c->bits_64[i] &= WIDTH_MASK[i];
}

bool release_delete(world::World& w, ObjId person) {
  auto& row = w.lists.rows[CANDIDATES];
  // Only a person found in this row is retired; for anyone else nothing changes and the caller
  // does not count him.
  if (std::find(row.begin(), row.end(), person) == row.end()) return false;
  std::erase(row, person);
  gangs::actions::retire(w, person);
  return true;
}

// Unties everyone from an event. For a finished event, perpetrators who are both charged and in
// custody are retired if release_delete finds them, and the others keep their flags. For an
// unfinished one both bits are cleared. The object must be a crime event; anything else is fatal.
ReleaseCounts release_event(world::World& w, ObjId event) {
  ReleaseCounts n;
  const auto* e = w.obj(event).data.get<Class::CrimeEvent>();
  if (!e) base::fatal(base::cat("release: object ", event, " is not a crime event"));
  const std::uint8_t room = e->room;
  const bool finished = (e->bits_14a & 31) == FINISHED;
  // Returns a separate list of ids, skipping those past the object table, so the loops below can
  // change objects without walking live links.
  auto targets = [&](std::string_view field) {
    std::vector<ObjId> out;
    for (const auto& l : w.obj(event).links)
      if (l.field == field)
        if (const auto to = l.target.to(); to && *to < w.objects.size()) out.push_back(*to);
    return out;
  };
  if (room < 4) {
    for (const auto& [field, cls] : {std::pair{event_links::ATTORNEY, Class::Attorney}, std::pair{event_links::JUDGE, Class::Judge}})
      if (const auto link = w.obj(event).link(field); link && link->to() && *link->to() < w.objects.size()) {
        auto& d = w.obj_mut(*link->to()).data;
        auto* table = cls == Class::Attorney ? (d.get<Class::Attorney>() ? &d.get<Class::Attorney>()->bribes : nullptr)
                                        : (d.get<Class::Judge>() ? &d.get<Class::Judge>()->bribes : nullptr);
        if (!table) continue;
        // Each room has one 32-bit counter, so room 2 uses bytes 8 to 11.
        base::store_u32(table->v, room * 4, base::le32(table->v, room * 4) - 1);
      }
  }
  for (const ObjId perp : targets(world::link_names::PERPETRATORS)) {
    auto* h = court_week::gang_part(w, perp);
    if (!h) continue;
    if (finished) {
      if ((h->flags & (CHARGED | IN_CUSTODY)) == (CHARGED | IN_CUSTODY) && release_delete(w, perp)) ++n.retired;
    } else {
      h->flags &= ~(CHARGED | IN_CUSTODY);
      ++n.freed;
    }
  }
  for (const ObjId witness : targets(world::link_names::WITNESSES)) {
    release_witness(w, witness);
    ++n.witnesses;
  }
  for (const ObjId juror : targets(world::link_names::JURORS)) {
    // Counts the juror below even when he has no actor part or too few bytes to clear.
    if (auto* a = w.obj_mut(juror).data.actor(); a && a->bits_24.v.size() > 6) {
      a->bits_24.v[5] = 0;
      a->bits_24.v[6] = 0;
    }
    ++n.jurors;
  }
  // The attorney and judge links are not among those removed, so they remain on the event.
  std::erase_if(w.obj_mut(event).links,
                [](const auto& l) { return l.field == world::link_names::PERPETRATORS || l.field == world::link_names::WITNESSES || l.field == world::link_names::JURORS; });
  return n;
}

// Applies the rules of release_event to plain lists addressed by index. Instead of retiring anyone
// it returns the indexes of perpetrators due for it, and it leaves the event itself unchanged.
std::vector<std::uint32_t> release_model(const crime_events::CrimeEvent& event,
                                         std::vector<crime_events::Person>& people,
                                         std::vector<crime_events::Officer>& judges,
                                         std::vector<crime_events::Officer>& attorneys) {
  auto at = [](auto& list, std::uint32_t i, const char* what) -> auto& {
    // An index past its list ends in a fatal error, unlike release_event, which passes over links
    // that lead nowhere.
    if (i >= list.size()) base::fatal(base::cat("release: ", what, " index ", i, " past the list of ", list.size()));
    return list[i];
  };
  if (event.room < 4) {
    if (event.attorney) --at(attorneys, *event.attorney, "attorney").v[event.room];
    if (event.judge) --at(judges, *event.judge, "judge").v[event.room];
  }
  std::vector<std::uint32_t> out;
  const bool finished = (event.state & 31) == FINISHED;
  for (const std::uint32_t i : event.perpetrators) {
    auto& person = at(people, i, "perpetrator");
    if (finished) {
      if ((person.flags & (CHARGED | IN_CUSTODY)) == (CHARGED | IN_CUSTODY)) out.push_back(i);
    } else {
      person.flags &= ~(CHARGED | IN_CUSTODY);
    }
  }
  for (const std::uint32_t i : event.witnesses) at(people, i, "witness").witness = false;
  for (const std::uint32_t i : event.jurors) at(people, i, "juror").juror = false;
  return out;
}

}  // namespace sim::law::police_week
