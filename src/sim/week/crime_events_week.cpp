/*
 * Runs one week of an owner's crime events on copies and writes the results back.
 * crime_events_week loads the events into models that name people and officers by index into
 * shared tables, so a change made by one event is seen by the next. A loop then closes each event,
 * drops it as a duplicate, lets it wait or plays it. Afterwards the surviving events, the people
 * and the officers are stored, and the ended events are removed. Indices stay valid for the whole
 * run because the people table only grows and the officer lists keep their size.
 */
#include "sim/week/crime_events_week.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/law/event_links.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/remove_object.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/week/access.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::week {

namespace {

namespace rec = formats::save::objects::person;
namespace city = formats::save::city;
using world::World;
using world::object::Class;
using world::object::Link;

// These are indices into w.lists.rows; JUDGE and ATTORNEY below are object class numbers, compared
// with class_no.
constexpr std::uint8_t GROUPS_ROW = 3, RETIRE_ROW = 5, PEOPLE_ROW = 8, JUDGES_ROW = 9, ATTORNEYS_ROW = 10;
constexpr std::uint8_t JUDGE = 16, ATTORNEY = 17;

std::uint8_t class_no(const World& w, ObjId id) { return static_cast<std::uint8_t>(w.obj(id).cls); }

std::optional<ObjId> link_object(const world::object::Object& o, std::string_view name) {
  const auto r = o.link(name);
  return r ? r->to() : std::nullopt;
}

// Bit 0 of byte 5 of the actor bits, of classes 10 to 30.
bool juror_flag(const World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  return a && a->bits_24.v.size() > 5 && (a->bits_24.v[5] & 1) != 0;
}

// An absent id and an id that is not in the list give the same empty result.
std::optional<std::uint32_t> index_in(std::span<const OfficerEntry> list, std::optional<ObjId> id) {
  if (!id) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].id == *id) return static_cast<std::uint32_t>(i);
  return std::nullopt;
}

// Reads eight 32-bit values, low byte first: bytes 44, 1, 0, 0 give 44 + 256 = 300. Where the data
// and the class number do not agree on judge or attorney, the officer keeps its defaults.
crime_events::Officer officer_of(const World& w, ObjId id) {
  crime_events::Officer o;
  const auto& data = w.obj(id).data;
  const std::array<std::uint8_t, 32>* bytes = nullptr;
  if (const auto* j = data.get<Class::Judge>(); j && class_no(w, id) == JUDGE) bytes = &j->bribes.v;
  if (const auto* a = data.get<Class::Attorney>(); a && class_no(w, id) == ATTORNEY) bytes = &a->bribes.v;
  if (bytes)
    for (std::size_t k = 0; k < 8; ++k)
      o.v[k] = std::uint32_t{(*bytes)[4 * k]} | std::uint32_t{(*bytes)[4 * k + 1]} << 8 |
               std::uint32_t{(*bytes)[4 * k + 2]} << 16 | std::uint32_t{(*bytes)[4 * k + 3]} << 24;
  return o;
}

// Inverse of the loop in officer_of, so a value that no rule changed is written back as the same
// four bytes.
void put_officer(std::array<std::uint8_t, 32>& bytes, const crime_events::Officer& o) {
  for (std::size_t k = 0; k < 8; ++k)
    for (std::size_t b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<std::uint8_t>(o.v[k] >> (8 * b));
}

// Points the event's first link of that name at the officer, appending the
// link when there is none.
void set_officer_link(World& w, ObjId event, std::string_view name, std::optional<std::uint32_t> at,
                      std::span<const OfficerEntry> list) {
  // With `at` empty the target stays a default Ref, and an existing link is overwritten with it
  // rather than erased, so the links after it keep their places.
  world::object::Ref target;
  if (at) target = world::object::To{list[*at].id};
  auto& links = w.obj_mut(event).links;
  for (auto& l : links)
    if (l.field == name) {
      l.target = target;
      return;
    }
  links.push_back(Link{name, {0, 0, 0}, target});
}

// An event's Kept, its model, its position key and its `gone` mark sit at the same index of
// parallel vectors.
struct Kept {
  ObjId id = 0;
  std::pair<bool, ObjId> lead;
  bool in_court = false, lead_alive = false;
  std::optional<std::uint8_t> business;
};

// Passes a good index through and stops the program on a bad one, so callers can use the result
// directly as a subscript.
std::uint32_t person_at(const EventPeople& t, std::uint32_t i) {
  if (i >= t.ids.size()) base::fatal(base::cat("internal error: event person index ", i, " of ", t.ids.size()));
  return i;
}

// The court officers' values of the week's lists, and back.
std::vector<crime_events::Officer> officer_values(const std::vector<OfficerEntry>& list) {
  std::vector<crime_events::Officer> out;
  out.reserve(list.size());
  for (const auto& o : list) out.push_back(o.officer);
  return out;
}

void store_officers(std::vector<OfficerEntry>& list, const std::vector<crime_events::Officer>& values) {
  for (std::size_t i = 0; i < list.size() && i < values.size(); ++i) list[i].officer = values[i];
}

// One event's rules on the run's people and officers.
void event_rules(const EventContext& ctx, crime_events::CrimeEvent& e, core::rng::GameRng& rng, bool in_court,
                 bool lead_alive) {
  // The rules take plain Officer vectors in list order, so an event's judge and attorney indices
  // fit both forms. Without the copy back, the next event would start from the old officer values.
  auto j = officer_values(ctx.judges), a = officer_values(ctx.attorneys);
  crime_events::UpdateContext u{ctx.people.views, ctx.list8, j, a, ctx.gangs,
                                [&ctx](std::uint8_t type) { return ctx.crime_value(type); }};
  crime_events::update(e, u, rng, in_court, lead_alive);
  store_officers(ctx.judges, j);
  store_officers(ctx.attorneys, a);
}

// The release of an ended event's people: the indices to retire.
std::vector<std::uint32_t> release_people(const crime_events::CrimeEvent& e, std::vector<crime_events::Person>& people,
                                          std::vector<OfficerEntry>& judges, std::vector<OfficerEntry>& attorneys) {
  auto j = officer_values(judges), a = officer_values(attorneys);
  auto out = law::police_week::release_model(e, people, j, a);
  store_officers(judges, j);
  store_officers(attorneys, a);
  return out;
}

}  // namespace

// Takes a snapshot: later changes to the object do not reach it. Parts the object lacks leave
// their fields at the defaults.
crime_events::Person ce_person(const World& w, ObjId id) {
  const auto& o = w.obj(id);
  crime_events::Person p;
  if (const auto* a = o.data.actor()) {
    p.hostility = a->hostility;
    p.fear = a->fear;
    p.life_state = world::life_state(*a);
    p.juror = a->bits_24.v.size() > 5 && (a->bits_24.v[5] & 1) != 0;
  }
  if (const auto* h = o.data.part<rec::HoodBase>()) {
    p.flags = h->flags;
    p.suspicion = static_cast<std::int16_t>(h->suspicion);
  }
  p.witness = (people::order_chain::flags64(w, id) & people::order_chain::WITNESS_BIT) != 0;
  p.has_gang_link = link_object(o, world::person_links::GANG).has_value();
  return p;
}

std::uint32_t EventPeople::of(EventPeople& t, const World& w, ObjId id) {
  if (auto it = t.index.find(id); it != t.index.end()) return it->second;
  // Taken before the pushes, the size is the slot both vectors fill next, so ids[i], views[i] and
  // the index agree. A known person keeps the first snapshot and is not read again.
  const auto i = static_cast<std::uint32_t>(t.ids.size());
  t.views.push_back(ce_person(w, id));
  t.ids.push_back(id);
  t.index.emplace(id, i);
  return i;
}

std::vector<OfficerEntry> officers_of(const World& w, std::span<const ObjId> ids) {
  std::vector<OfficerEntry> out;
  out.reserve(ids.size());
  for (ObjId id : ids) out.push_back({id, officer_of(w, id)});
  return out;
}

std::optional<std::uint8_t> event_business(const World& w, const formats::save::objects::Pos& pos) {
  const auto& c = w.game.city;
  const bool wide = c.width > 40 || c.height > 32;
  auto x = static_cast<std::uint16_t>(pos.x), y = static_cast<std::uint16_t>(pos.y);
  // Up to 40 by 32 blocks the tile coordinates stay below 200 and 160, so one byte holds them and
  // the high byte is dropped: 0x0107 reads as 7.
  if (!wide) {
    x &= 0xFF;
    y &= 0xFF;
  }
  const std::uint32_t per_row = std::max<std::uint32_t>(c.width, 1);
  // Without this test an x past the right edge would land in the next row of blocks.
  if (x / 5u >= per_row) return std::nullopt;
  // With width 40, x = 12 and y = 7 give block 1 * 40 + 2 = 42 and tile 2 + 5 * 2 = 12.
  const std::uint64_t block = std::uint64_t{y / 5u} * per_row + x / 5u;
  if (block >= c.blocks.size()) return std::nullopt;
  const std::uint32_t tile = x % 5u + 5u * (y % 5u);
  if (tile >= tile_count(c.blocks[block])) return std::nullopt;
  if (const auto* k2 = std::get_if<city::body::Kind2>(&c.blocks[block].tiles[tile].body)) return k2->k2.business;
  return std::nullopt;
}

std::pair<bool, ObjId> event_links(const World& w, ObjId event, crime_events::CrimeEvent& m, EventPeople& people,
                                   std::span<const OfficerEntry> judges, std::span<const OfficerEntry> attorneys) {
  const auto& o = w.obj(event);
  // On the second call, after the link cleanup, this puts the record's state and evidence into the
  // model again; the countdown is not touched here.
  if (const auto* e = o.data.get<Class::CrimeEvent>(); e && o.cls == Class::CrimeEvent) {
    m.state = e->bits_14a;
    m.evidence = e->evidence;
  }
  const auto lead = link_object(o, law::event_links::INVESTIGATOR);
  const auto second = link_object(o, world::link_names::VICTIM);
  // An officer outside the given list yields no index, just as a missing link does.
  m.judge = index_in(judges, link_object(o, law::event_links::JUDGE));
  m.attorney = index_in(attorneys, link_object(o, law::event_links::ATTORNEY));
  for (auto [name, list] : {std::pair{world::link_names::PERPETRATORS, &m.perpetrators}, {world::link_names::WITNESSES, &m.witnesses}, {world::link_names::JURORS, &m.jurors}}) {
    // Cleared first because this function runs twice on the same model, and the second pass would
    // otherwise list people again.
    list->clear();
    for (const auto& l : o.links)
      if (l.field == name)
        if (const auto t = l.target.to()) list->push_back(EventPeople::of(people, w, *t));
  }
  m.second = second ? std::optional(EventPeople::of(people, w, *second)) : std::nullopt;
  m.lead = lead ? std::optional(EventPeople::of(people, w, *lead)) : std::nullopt;
  return lead ? std::pair{true, *lead} : std::pair{false, ObjId{0}};
}

std::uint32_t drop_t23_event_entries(World& w, std::span<const ObjId> ended) {
  std::uint32_t removed = 0;
  const std::vector<ObjId> groups = w.lists.rows[GROUPS_ROW];
  for (ObjId g : groups) {
    const auto& links = w.obj(g).links;
    const auto gone = [&](const Link& l) {
      const auto t = l.target.to();
      return l.field == world::link_names::NOTED_EVENTS && t && std::find(ended.begin(), ended.end(), *t) != ended.end();
    };
    // Counted before obj_mut, so a group without such links is left unmodified.
    const auto n = static_cast<std::uint32_t>(std::count_if(links.begin(), links.end(), gone));
    if (n == 0) continue;
    auto& mut = w.obj_mut(g).links;
    std::erase_if(mut, gone);
    std::vector<std::size_t> at;
    std::vector<Link> entries;
    for (std::size_t i = 0; i < mut.size(); ++i)
      if (mut[i].field == world::link_names::NOTED_EVENTS) {
        at.push_back(i);
        entries.push_back(mut[i]);
      }
    // The entries are sorted by their old numbers, put back into the same positions among the
    // links and numbered from 0: dropping 1 from 0, 1, 2 leaves 0, 1.
    std::stable_sort(entries.begin(), entries.end(), [](const Link& a, const Link& b) { return a.at < b.at; });
    for (std::size_t k = 0; k < at.size(); ++k) {
      entries[k].at[0] = static_cast<std::uint32_t>(k);
      mut[at[k]] = entries[k];
    }
    removed += n;
  }
  return removed;
}

bool is_duplicate(std::span<const crime_events::CrimeEvent> models, std::span<const PosKey> keys,
                  std::span<const std::uint8_t> ended, std::size_t i, bool fbi) {
  const auto& a = models[i];
  for (std::size_t j = 0; j < models.size(); ++j) {
    const auto& b = models[j];
    // Ended events are passed over, so of two matching events in state 1 the first to be tested
    // ends, and the second, finding its twin gone, lives on.
    if (j == i || ended[j] != 0 || a.crime_type != b.crime_type || a.event_id == b.event_id) continue;
    // People are compared by run index, which is unique per person; the perpetrators must also
    // stand in the same order.
    if (a.second == b.second && a.perpetrators == b.perpetrators && (!fbi || keys[i] == keys[j])) return true;
  }
  return false;
}

bool rules_run(std::uint8_t t) {
  // Types 1, 2, 38 to 40, 42, 43 and those above 60 fail here; 44 to 57 would too, but the caller
  // handles them apart.
  return t == 0 || (t >= 3 && t <= 37) || t == 41 || (t >= 58 && t <= 60);
}

Outcome crime_events_week(World& w, ObjId owner, Figures& figures, bool gw5) {
  if (!w.objects.get(owner)) base::fatal(base::cat("internal error: crime events of a missing owner ", owner));
  const bool fbi = w.lists.fbi == owner;
  const auto ev_span = w.obj(owner).child_list(world::link_names::EVENTS);
  const std::vector<ObjId> events(ev_span.begin(), ev_span.end());

  EventPeople people;
  // List 8 goes in first, so its people take the lowest indices; the events then add whoever is
  // still missing.
  std::vector<std::uint32_t> list8;
  for (ObjId id : w.lists.rows[PEOPLE_ROW]) list8.push_back(EventPeople::of(people, w, id));
  // Officers must be loaded before the events, since event_links turns judge and attorney links
  // into positions in these lists.
  std::vector<OfficerEntry> judges = officers_of(w, w.lists.rows[JUDGES_ROW]);
  std::vector<OfficerEntry> attorneys = officers_of(w, w.lists.rows[ATTORNEYS_ROW]);

  std::vector<Kept> kept;
  std::vector<crime_events::CrimeEvent> models;
  std::vector<PosKey> keys;
  for (ObjId id : events) {
    const auto& o = w.obj(id);
    const auto* e = o.data.get<Class::CrimeEvent>();
    if (o.cls != Class::CrimeEvent || !e) continue;
    crime_events::CrimeEvent m;
    m.event_id = e->event_id;
    m.owner = e->owner;
    m.crime_type = e->crime_type;
    m.pos = e->pos;
    m.countdown = e->bits_14b;
    m.flag_14c = e->bits_14c != 0;
    m.weeks_left = e->weeks_left;
    m.room = e->room;
    m.state = 1;
    keys.push_back({static_cast<std::uint16_t>(e->pos.x), static_cast<std::uint16_t>(e->pos.y),
                    static_cast<std::uint16_t>(e->pos.sx | e->pos.sy << 8)});
    kept.push_back({id, event_links(w, id, m, people, judges, attorneys), false, false, std::nullopt});
    models.push_back(std::move(m));
  }
  const std::vector<formats::tables::crime::CrimeType> crime_types = w.tables.crime_types;
  // Court, lead and business facts are settled for every kept event before the first is played, so
  // they show the world as it stood at the start of the run.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    Kept& k = kept[i];
    for (const auto& c : w.game.chunk16.cases)
      if (static_cast<std::uint32_t>(c.event) == models[i].event_id) k.in_court = true;
    if (k.lead.first) {
      const auto* a = w.obj(k.lead.second).data.actor();
      // Being alive takes an actor class, life state 0 and no entry in w.dead; an event without a
      // lead keeps false.
      k.lead_alive = world::object::is_actor(w.obj(k.lead.second).cls) && a && world::life_state(*a) == 0 &&
                     !w.dead.contains(k.lead.second);
    }
    k.business = event_business(w, models[i].pos);
  }
  // The event rules draw from this copy, which goes back into w.rng after the loop.
  core::rng::GameRng rng = w.rng;
  const bool fix_gp8 = w.faults.gp8;
  EventContext ctx{people, list8, judges, attorneys, w.gang_bytes(), crime_types};

  std::vector<ObjId> ended;
  std::vector<std::uint8_t> gone(kept.size());
  std::vector<std::uint32_t> released;
  const auto end = [&](std::size_t i) {
    ended.push_back(kept[i].id);
    gone[i] = 1;
  };
  for (std::size_t i = 0; i < kept.size(); ++i) {
    Kept& k = kept[i];
    auto& m = models[i];
    // State 6 closes at once. State 3 waits: weeks_left 2 drops to 1, then to 0, and the third run
    // closes the event. A waiting event skips the duplicate test, the countdown and the rules.
    bool close = m.state == 6;
    if (m.state == 3) {
      if (m.weeks_left > 0) {
        m.weeks_left -= 1;
        continue;
      }
      close = true;
    }
    if (close) {
      end(i);
      // Kept for release_witness at the end of the run, after the people have been written back
      // from their views.
      released.insert(released.end(), m.witnesses.begin(), m.witnesses.end());
      for (std::uint32_t p : release_people(m, people.views, judges, attorneys)) {
        const ObjId pid = people.ids[person_at(people, p)];
        auto& row = w.lists.rows[RETIRE_ROW];
        // Only people listed in the retire row are retired; any other index from release_people is
        // passed over.
        if (std::find(row.begin(), row.end(), pid) == row.end()) continue;
        std::erase(row, pid);
        gangs::actions::retire(w, pid);
      }
      continue;
    }
    if (m.state == 1 && is_duplicate(models, keys, gone, i, fbi)) {
      end(i);
      continue;
    }
    if (m.countdown > 0) m.countdown -= 1;
    // The old lists must be copied before event_links fills them anew, because the difference
    // shows whom the cleanup took off the event.
    const auto old_witnesses = m.witnesses, old_jurors = m.jurors;
    (void)lifecycle::fix_refs::crime_event_cleanup(w, k.id);
    k.lead = event_links(w, k.id, m, people, judges, attorneys);
    // The views can date from before the cleanup, so a dropped witness has to lose the mark here,
    // or the write-back would still store it.
    for (std::uint32_t p : old_witnesses)
      if (std::find(m.witnesses.begin(), m.witnesses.end(), p) == m.witnesses.end())
        people.views[person_at(people, p)].witness = false;
    // A dropped juror gets the mark the object now carries instead of a plain false.
    for (std::uint32_t p : old_jurors)
      if (std::find(m.jurors.begin(), m.jurors.end(), p) == m.jurors.end())
        people.views[person_at(people, p)].juror = juror_flag(w, people.ids[p]);
    // Types 44 to 57 take the racket step and then the common rules as well, since `run` stays
    // true; other types depend on rules_run.
    bool run = true;
    if (m.crime_type >= 44 && m.crime_type <= 57) {
      (void)crime_events::racket_week_with(m, k.business.has_value(), k.business.value_or(0), k.lead_alive, fix_gp8);
    } else {
      run = rules_run(m.crime_type);
    }
    if (run) {
      event_rules(ctx, m, rng, k.in_court, k.lead_alive);
      figures[figure::CRIME_RULE_RUNS] += 1;
    }
  }

  w.rng = rng;
  figures[figure::CRIME_EVENTS_DELETED] += static_cast<std::int32_t>(ended.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Ended events are removed below, so their models are not stored.
    if (gone[i] != 0) continue;
    const Kept& k = kept[i];
    const auto& m = models[i];
    auto& o = w.obj_mut(k.id);
    if (auto* e = o.data.get<Class::CrimeEvent>(); e && o.cls == Class::CrimeEvent) {
      e->bits_14a = m.state;
      e->bits_14b = m.countdown;
      e->evidence = m.evidence;
      e->weeks_left = m.weeks_left;
    }
    set_officer_link(w, k.id, law::event_links::JUDGE, m.judge, judges);
    set_officer_link(w, k.id, law::event_links::ATTORNEY, m.attorney, attorneys);
    auto& links = w.obj_mut(k.id).links;
    // Jurors are replaced as a whole and numbered from 0 again; the links to witnesses and
    // perpetrators are not rewritten from the model.
    std::erase_if(links, [](const Link& l) { return l.field == world::link_names::JURORS; });
    for (std::size_t j = 0; j < m.jurors.size(); ++j)
      links.push_back(Link{world::link_names::JURORS, {static_cast<std::uint32_t>(j), 0, 0},
                           world::object::To{people.ids[person_at(people, m.jurors[j])]}});
  }
  for (std::size_t i = 0; i < people.ids.size(); ++i) {
    const ObjId id = people.ids[i];
    const auto& view = people.views[i];
    const auto cls = class_no(w, id);
    // Flags and suspicion go back to classes 20 to 25 alone; hostility, fear and life state serve
    // the rules and are not stored.
    if (cls >= 20 && cls <= 25)
      if (auto* h = w.obj_mut(id).data.part<rec::HoodBase>()) {
        h->flags = view.flags;
        h->suspicion = static_cast<std::uint16_t>(view.suspicion);
      }
    // A fresh reading shows whether the juror and witness marks differ, so these two steps leave
    // an object alone when its marks already agree.
    const auto now = ce_person(w, id);
    if (now.juror != view.juror)
      if (auto* a = w.obj_mut(id).data.actor()) {
        auto& bits = a->bits_24.v;
        // The whole byte is set to 1 or 0, not just bit 0, and taking the mark away clears byte 6
        // as well.
        if (bits.size() > 5) bits[5] = view.juror ? 1 : 0;
        if (!view.juror && bits.size() > 6) bits[6] = 0;
      }
    if (now.witness != view.witness) {
      // Read after h->flags has been stored; only the witness bit is exchanged, and the other bits
      // pass through.
      const std::uint32_t word = people::order_chain::flags64(w, id);
      people::order_chain::set_flags64(
          w, id, (word & ~people::order_chain::WITNESS_BIT) | (view.witness ? people::order_chain::WITNESS_BIT : 0));
    }
  }
  // The class test matches officer_of, so an entry that was loaded with default values for being
  // of another class is not written.
  for (const auto& j : judges) {
    if (auto* r = w.obj_mut(j.id).data.get<Class::Judge>(); r && class_no(w, j.id) == JUDGE) put_officer(r->bribes.v, j.officer);
  }
  for (const auto& a : attorneys) {
    if (auto* r = w.obj_mut(a.id).data.get<Class::Attorney>(); r && class_no(w, a.id) == ATTORNEY)
      put_officer(r->bribes.v, a.officer);
  }
  // Comes after the people loop, so that loop cannot overwrite what this call does to a person.
  for (std::uint32_t p : released) law::police_week::release_witness(w, people.ids[person_at(people, p)]);
  if (gw5) (void)drop_t23_event_entries(w, ended);
  // Held back until now, so the ids collected in `kept` are not removed by this step while the
  // loop and the write-back still use them.
  for (ObjId id : ended) sim::gangs::remove_object(w, id);
  return {};
}

std::optional<Figures> crime_events_week_of(World& w, std::uint8_t which) {
  // Any value other than 0 selects the FBI.
  const auto owner = which == 0 ? w.lists.police : w.lists.fbi;
  if (!owner) return std::nullopt;
  Figures f{};
  (void)crime_events_week(w, *owner, f, false);
  return f;
}

}  // namespace sim::week
