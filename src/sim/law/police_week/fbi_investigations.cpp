/*
 * Runs the FBI's casework in a fixed order: raids and accountants, cases, the wanted sweep, the
 * purge, then the business audits. The FBI's skill is read once at the start and handed to every
 * step. The steps share the world's random generator and the flags on gang people, so moving one
 * changes the draws and marks that later ones see. Arrest teams and investigations also take their
 * people from one pool of agents, so early cases can leave none for later ones.
 */
#include "sim/law/police_week/fbi_investigations.hpp"

#include <algorithm>

#include "sim/core/rand_sort.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/event_links.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/week/tallies.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace p = formats::save::objects::person;

constexpr std::uint8_t FIRST_RACKET = 44;
constexpr std::uint8_t ILLEGAL_BUSINESS_TILE = 2;
constexpr std::uint32_t SLOT_BITS = 31;
constexpr std::uint32_t IN_CUSTODY = 0x80, CHARGED = 0x40;
// As read here, a case in state 1 waits for an investigation, state 4 gets an arrest team, and
// states 4 to 7 may be given a leader.
constexpr std::uint8_t STATE_NEW = 1, STATE_SOLVED = 4, STATE_LAST = 7;
constexpr std::uint8_t SKIMMING = 59, LAUNDERING = 60, ACCOUNTING_ROW = 37;
constexpr std::int32_t COVER_BASE = 63;

bool gang_person(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

const p::HoodBase* hood_base(const world::World& w, ObjId id) {
  return gang_person(w.obj(id).cls) ? w.obj(id).data.part<p::HoodBase>() : nullptr;
}

// A gang whose object is gone, out of action or in custody is left alone.
bool gang_free(const world::World& w, ObjId gang) {
  if (gang >= w.objects.size() || w.is_dead(gang)) return false;
  if (const auto* a = w.obj(gang).data.actor(); a && world::life_state(*a) != 0) return false;
  // A gang object that is no gang person has no custody flag to test and counts as free.
  const auto* h = hood_base(w, gang);
  return !(h && (h->flags & IN_CUSTODY));
}

// A link whose target is empty or out of range does not count as a lead.
bool has_lead(const world::World& w, ObjId event) {
  for (const auto& l : w.obj(event).links)
    if (l.field == event_links::INVESTIGATOR && l.target.to() && *l.target.to() < w.objects.size()) return true;
  return false;
}

// A gangster holder's cover: his skill bytes 3, 4 and 9 and 63; 0 for others.
std::int32_t cover(const world::World& w, std::optional<ObjId> holder) {
  if (!holder || *holder >= w.objects.size() || w.obj(*holder).cls != Class::Gangster) return 0;
  const auto* h = w.obj(*holder).data.part<p::Hood>();
  // Skill bytes of 10, 20 and 5 give 98.
  return h ? h->skills[3] + h->skills[4] + h->skills[9] + COVER_BASE : 0;
}

// Three tile bodies carry the same business record; the result is null for a missing tile or
// another body.
const formats::save::city::Kind3* legal_business(const formats::save::city::Tile* t) {
  namespace body = formats::save::city::body;
  if (!t) return nullptr;
  if (const auto* b = std::get_if<body::Kind3>(&t->body)) return &b->k3;
  if (const auto* b = std::get_if<body::Kind5>(&t->body)) return &b->k3;
  if (const auto* b = std::get_if<body::Kind9>(&t->body)) return &b->k3;
  return nullptr;
}

// Rounds up to whole hundreds for counts from 0: 0 gives 0, 200 gives 2, 201 gives 3.
std::int32_t hundreds(std::int32_t n) { return (n + 99) / 100; }

void raids_and_accountants(world::World& w, ObjId fbi, std::uint8_t skill, InvestigationsReport& out) {
  const std::uint8_t e37 = w.tables.crime_types.size() > ACCOUNTING_ROW ? w.tables.crime_types[ACCOUNTING_ROW].suspicion : 0;
  for (std::uint32_t slot = 0; slot < 4 && slot < w.gang_slots.size(); ++slot) {
    const ObjId gang = w.gang_slots[slot].gang;
    if (!gang_free(w, gang)) continue;
    if (auto* r = w.obj(fbi).cls == Class::FbiHead ? w.obj_mut(fbi).data.get<Class::FbiHead>() : nullptr) {
      // Byte 0 of the gang's evidence record is the crime type and bytes 4 to 7 the evidence,
      // lowest byte first, so 0x10, 0x01, 0, 0 reads as 272.
      auto raid = r->gang_evidence.gang(slot);
      const std::uint8_t type = raid[0];
      const auto evidence = static_cast<std::uint32_t>(raid[4] | raid[5] << 8 | raid[6] << 16 | std::uint32_t{raid[7]} << 24);
      if (type < w.tables.crime_types.size() && w.tables.crime_types[type].bribe_factor != 0) {
        // Wiped once type and evidence are copied out, so the same evidence does not raise another
        // raid next week. A type with a bribe factor of 0 leaves the record standing.
        std::fill(raid.begin(), raid.end(), std::uint8_t{0});
        raid_event(w, fbi, gang, type, evidence);
        if (gang_person(w.obj(gang).cls))
          if (auto* h = w.obj_mut(gang).data.part<p::HoodBase>()) h->flags |= CHARGED;
        ++out.raids;
      }
    }
    const auto books = w.obj(gang).child_list(world::link_names::ACCOUNTANT);
    if (books.empty() || books.front() >= w.objects.size()) continue;
    auto* a = w.obj(books.front()).cls == Class::Accountant ? w.obj_mut(books.front()).data.get<Class::Accountant>() : nullptr;
    if (!a) continue;
    const std::uint32_t n = positive_tax_cuts(*a);
    // Intelligence 100 sets the bar at 200. With five positive tax cuts, a row suspicion of 30 and
    // skill 80, the right side is 230 and the accountant is charged; with four it is exactly 200
    // and he is not.
    if (a->base.intelligence / 2u + 150u < n * e37 + skill) {
      a->base.flags |= CHARGED;
      ++out.accountants;
    }
  }
}

// The first pass does all the work; the second only hands out leaders. Teams and investigations
// started in the first add leaders, so a solved case that met an empty leader list gets another
// chance.
void cases(world::World& w, ObjId fbi, std::uint8_t skill, const world::map::Map& map, InvestigationsReport& out) {
  for (int pass = 0; pass < 2; ++pass) {
    const auto span = w.obj(fbi).child_list(world::link_names::EVENTS);
    // Walks a copy, so changes to the FBI's event list during the pass do not disturb it.
    for (const ObjId e : std::vector<ObjId>(span.begin(), span.end())) {
      if (e >= w.objects.size() || w.obj(e).cls != Class::CrimeEvent || !w.obj(e).data.get<Class::CrimeEvent>()) continue;
      const std::uint8_t state = w.obj(e).data.get<Class::CrimeEvent>()->bits_14a;
      const auto leaders = w.obj(fbi).child_list(world::link_names::TYPE14);
      if (!has_lead(w, e) && state >= STATE_SOLVED && state <= STATE_LAST && !leaders.empty()) {
        const ObjId l = leaders[w.rng.next() % leaders.size()];
        // Investigator links with a dead target can still be here, since has_lead ignores them;
        // they go before the new one is added.
        std::erase_if(w.obj_mut(e).links, [](const world::object::Link& k) { return k.field == event_links::INVESTIGATOR; });
        w.obj_mut(e).links.push_back({event_links::INVESTIGATOR, {0, 0, 0}, world::object::To{l}});
        ++out.assignments;
      }
      if (pass != 0) continue;
      if (state == STATE_SOLVED) {
        if (auto team = fbi_start_arrest_team(w, map, fbi, e)) out.teams.push_back(std::move(*team));
      } else if (state == STATE_NEW) {
        const auto& r = *w.obj(e).data.get<Class::CrimeEvent>();
        const auto racket = fbi_racket(w, fbi, map, r.crime_type, r.pos.x, r.pos.y);
        // The decision gets the generator before the pool is tried, so a yes that finds no agent
        // starts nothing and is not counted.
        if (crime_events::fbi_starts_investigation(r.crime_type, skill, static_cast<std::int32_t>(r.evidence), racket,
                                                   w.rng) &&
            fbi_start_investigation(w, fbi, e))
          ++out.investigations;
      }
    }
  }
}

// Copies each gang's people into plain records, lets the sweep work on those and writes the flags
// back. No other field of the records returns to the world.
fbi_sweep::InvestigationTally sweep(world::World& w, std::uint8_t skill) {
  std::array<std::vector<fbi_sweep::SweepPerson>, 4> lists;
  std::array<std::vector<ObjId>, 4> people;
  for (std::uint32_t slot = 0; slot < 4 && slot < w.gang_slots.size(); ++slot) {
    const ObjId gang = w.gang_slots[slot].gang;
    if (gang >= w.objects.size() || w.is_dead(gang)) continue;
    for (const ObjId id : gangs::actions::gang_people(w, gang)) {
      const auto* h = hood_base(w, id);
      if (!h) continue;
      const std::uint32_t f = h->flags;
      lists[slot].push_back({h->bits_a0,
                             {static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(f >> 8),
                              static_cast<std::uint8_t>(f >> 16), static_cast<std::uint8_t>(f >> 24)},
                             static_cast<std::int16_t>(h->suspicion)});
      // Has to stay in step with the push to lists above, as the write-back pairs the two by
      // index.
      people[slot].push_back(id);
    }
  }
  const auto tally = fbi_sweep::fbi_investigations_rest(w.rng, skill, lists, {}, {});
  for (std::size_t g = 0; g < 4; ++g)
    for (std::size_t k = 0; k < people[g].size(); ++k) {
      const auto& f = lists[g][k].flags;
      w.obj_mut(people[g][k]).data.part<p::HoodBase>()->flags =
          f[0] | std::uint32_t{f[1]} << 8 | std::uint32_t{f[2]} << 16 | std::uint32_t{f[3]} << 24;
    }
  return tally;
}

}  // namespace

std::optional<crime_events::RacketFigures> fbi_racket(const world::World& w, ObjId fbi, const world::map::Map& map,
                                                      std::uint8_t crime_type, std::int32_t x, std::int32_t y) {
  if (crime_type < FIRST_RACKET || x < 0 || y < 0 || !w.on_map(x, y)) return std::nullopt;
  const auto* tile = map.tile(x, y);
  if (!tile || tile->kind != ILLEGAL_BUSINESS_TILE) return std::nullopt;
  // Blocks are numbered row by row: in a city 10 blocks wide, block x 3, y 2 is number 23.
  const auto block = static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x));
  const auto* link = w.tile_links.find(block, static_cast<std::size_t>(world::tile_in_block(x, y)));
  const auto holder = link ? link->controller.to() : std::nullopt;
  if (!holder || *holder >= w.objects.size() || w.obj(*holder).cls != Class::Gangster) return std::nullopt;
  const auto* hood = w.obj(*holder).data.part<p::Hood>();
  if (!hood) return std::nullopt;
  crime_events::RacketFigures f;
  const std::uint32_t slot = hood->base.flags & SLOT_BITS;
  const auto* r = fbi < w.objects.size() && w.obj(fbi).cls == Class::FbiHead ? w.obj(fbi).data.get<Class::FbiHead>() : nullptr;
  // The suspicion keeps its default when the FBI has no head record or the slot is above 7.
  if (r && slot <= 7) f.suspicion = week::fbi_figure(*r, slot);
  f.first = hood->skills[3];
  f.second = hood->skills[9];
  return f;
}

// Audits all the businesses first and opens the cases afterwards, from lists sorted by cover. A
// business can stand in both lists and then gets a case of each type.
AccountantChecks accountant_checks(world::World& w, ObjId fbi, std::uint8_t skill, const world::map::Map& map) {
  AccountantChecks out;
  map::tile_virtuals::LazyAnchors anchors(&map);
  std::vector<TileXY> lists[2];
  std::vector<std::pair<TileXY, std::int32_t>> covers;
  const auto& legal = w.game.economy.businesses;
  for (std::uint32_t slot = 0; slot < 4 && slot < w.gang_slots.size(); ++slot) {
    if (slot >= w.week_state.alive.size() || w.week_state.alive[slot] == 0) continue;
    for (const auto& t : w.gang_slots[slot].tiles.tiles_1dc) {
      const auto x = static_cast<std::int16_t>(t.x), y = static_cast<std::int16_t>(t.y);
      const auto holder = anchors.controller(w, x, y);
      if (!holder || *holder >= w.objects.size() || w.obj(*holder).cls != Class::Gangster) continue;
      const std::int32_t c = cover(w, holder);
      // Only cover below the FBI's skill is audited: cover 98 escapes skill 98 but not 99.
      if (c >= skill) continue;
      const auto* k = legal_business(map::saved_tile::at(w, x, y));
      if (!k || k->business >= legal.size()) continue;
      ++out.examined;
      const auto& rec = legal[k->business];
      const bool a = rec.raw_41[0] != 0, b = rec.raw_41[1] != 0, cf = rec.raw_41[2] != 0;
      const std::int32_t v = rec.raw_07[16];
      const std::int32_t X = k->stocks[0], Y = k->stocks[1], Z = k->stocks[2];
      const std::int32_t base = a && b ? 2000 * v - 100 * hundreds(Y) - Y - 200 * hundreds(X)
                                : a    ? 1000 * v - 100 * hundreds(X)
                                : b    ? 1000 * v - Y
                                       : 0;
      // Drawn before the test, so every examined business costs exactly one draw, suspicious or
      // not.
      const std::uint32_t r = w.rng.next();
      const std::int32_t P = (a ? X : 0) + (b ? Y : 0) + (cf ? Z : 0);
      // Added as unsigned so that an overflow wraps instead of being undefined.
      std::int32_t Q = static_cast<std::int32_t>(
          static_cast<std::uint32_t>((cf ? 100 * v - Z : 0) + P) + static_cast<std::uint32_t>(base));
      // Keeps the division below from dividing by zero.
      if (Q == 0) Q = 1;
      // Ten times P over Q, rounded, plus a roll of 0 to 9 has to reach 11. With only a set, v 10
      // and X 3000, base is 7000, P 3000 and Q 10000; that gives 3, so a roll of 8 or 9 marks the
      // business. A quotient of 1 or less passes at any roll.
      if ((10 * P) / Q + static_cast<std::int32_t>(r % 10) < 11) continue;
      ++out.suspicious;
      const TileXY at{x, y};
      const auto add = [&](std::vector<TileXY>& l) {
        // A tile met twice is listed once, so it cannot get two cases of one type.
        if (std::find(l.begin(), l.end(), at) == l.end()) l.push_back(at);
      };
      // A business that fits neither list still counts as suspicious but opens no case.
      if (cf && Z != 0) add(lists[0]);
      if (b && Y != 0) add(lists[1]);
      covers.emplace_back(at, c);
    }
  }
  // Each listed tile has an entry in covers, so the 0 at the end is only a fallback.
  const auto cover_of = [&](const TileXY& t) {
    for (const auto& [k, c] : covers)
      if (k == t) return c;
    return 0;
  };
  for (auto& l : lists)
    core::rand_sort::sort(l, w.rng, [&](const TileXY& pivot, const TileXY& e) { return cover_of(e) - cover_of(pivot); });
  for (int k = 0; k < 2; ++k) {
    const std::uint8_t type = k == 0 ? SKIMMING : LAUNDERING;
    for (const TileXY& t : lists[k]) {
      // The case is placed on the tile that the saved record names in own_x and own_y; the audited
      // tile serves when there is no saved record.
      formats::save::objects::Pos at{t.first, t.second, 48, 48};
      if (const auto* saved = map::saved_tile::at(w, t.first, t.second)) {
        at.x = static_cast<std::int16_t>(saved->base.own_x);
        at.y = static_cast<std::int16_t>(saved->base.own_y);
      }
      const ObjId e = new_event(w, fbi, at, type, 0, 1);
      // The case pass has already run this week, so it can take this event up no sooner than its
      // next run.
      w.obj_mut(e).data.get<Class::CrimeEvent>()->bits_14a = STATE_NEW;
      if (const auto holder = anchors.controller(w, t.first, t.second)) event_add_perp(w, e, *holder);
      (void)fbi_start_arrest_team(w, map, fbi, e);
      (k == 0 ? out.skimming : out.laundering).emplace_back(e, t);
    }
  }
  return out;
}

std::optional<InvestigationsReport> fbi_investigations(world::World& w) {
  if (!w.assets || !w.lists.fbi || *w.lists.fbi >= w.objects.size()) return std::nullopt;
  const ObjId fbi = *w.lists.fbi;
  const auto* r = w.obj(fbi).cls == Class::FbiHead ? w.obj(fbi).data.get<Class::FbiHead>() : nullptr;
  // Without a head record the week still runs, with skill 0.
  const std::uint8_t skill = r ? r->garage.f_4 : 0;
  const auto map = w.place_map_shared();
  InvestigationsReport out;
  raids_and_accountants(w, fbi, skill, out);
  cases(w, fbi, skill, *map, out);
  // Comes after the raids, accountants and arrest teams so that the charged marks they set are
  // among the flags it reads.
  out.sweep = sweep(w, skill);
  out.purge = fbi_purge(w, fbi, skill);
  out.checks = accountant_checks(w, fbi, skill, *map);
  return out;
}

}  // namespace sim::law::police_week
