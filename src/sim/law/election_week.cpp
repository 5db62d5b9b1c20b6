/*
 * Carries the mayoral race from one week to the next. A weekly step loads the race, drops dead
 * candidates, fills empty civic places from the judges, recounts the shares, advances the week and
 * stores the result; at week 6 it also settles the winner. Counting reads the world as well as the
 * RaceState, so RaceWorld::shares stores the state first. A winning gang is only marked, while a
 * winning judge is replaced by a new Mayor object.
 */
#include "sim/law/election_week.hpp"

#include <algorithm>
#include <string_view>

#include "base/fatal.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/election/election.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/map/map_size.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::law::election_week {

using world::object::Class;
namespace rec = world::object::rec;

namespace {

constexpr std::string_view RACE_LINK = world::link_names::RACES;
constexpr std::size_t MAYOR_PLACE = 2;
constexpr std::uint8_t MAYOR_KIND = 32;
constexpr std::uint32_t NEW_MAYOR_WEEKS = 4;

// The 27 race bytes: the 24 share bytes, the spare, the week and the count
// byte, in the order the chunk holds them.
std::uint8_t race_byte(const world::World& w, std::size_t i) {
  // The first three bytes are separate fields, so index 3 is bytes_3[0] and the count byte, index
  // 26, is bytes_3[23].
  const auto& c = w.game.chunk23;
  if (i == 0) return c.b_0;
  if (i == 1) return c.b_1;
  if (i == 2) return c.b_2;
  return c.bytes_3[i - 3];
}
std::uint8_t& race_byte_mut(world::World& w, std::size_t i) {
  auto& c = w.game.chunk23;
  if (i == 0) return c.b_0;
  if (i == 1) return c.b_1;
  if (i == 2) return c.b_2;
  return c.bytes_3[i - 3];
}
constexpr std::size_t SPARE = 24, WEEK = 25, COUNT = 26;

std::int32_t share_at(const world::World& w, std::size_t k) {
  // Low byte first: 0x10, 0x27, 0, 0 give 10000. Built unsigned, so a high top byte becomes the
  // sign in the cast.
  std::uint32_t v = 0;
  for (std::size_t b = 0; b < 4; ++b) v |= std::uint32_t{race_byte(w, 4 * k + b)} << (8 * b);
  return static_cast<std::int32_t>(v);
}

// A link counts only if it names an index inside the object list; a null link and a number past
// the end both read as no candidate.
bool is_object(const world::World& w, const world::object::Ref& r) { return r.to() && *r.to() < w.objects.size(); }

std::uint8_t present(const std::optional<ObjId>& s) { return s ? 1 : 0; }

// The world's gang slot whose gang object is `id`.
std::optional<std::uint8_t> slot_of_gang(const world::World& w, ObjId id) {
  for (std::size_t k = 0; k < w.gang_slots.size(); ++k)
    if (w.gang_slots[k].gang == id) return static_cast<std::uint8_t>(k);
  return std::nullopt;
}


// The judge w becomes the world's new mayor m.
ObjId make_mayor(world::World& w, ObjId judge) {
  // A copy, since the calls below change the world's objects. The winner must have a civilian
  // record; week_with checks the class range before calling.
  rec::Civilian person = *w.obj(judge).data.civilian();
  const auto old = w.lists.mayor;
  w.lists.mayor.reset();
  if (old) gangs::actions::retire(w, *old);
  auto& actor = person.base.base;
  actor.base.kind = MAYOR_KIND;
  if (actor.bits_24.v.size() == 13) actor.bits_24.v[8] = actor.bits_24.v[9] = actor.bits_24.v[10] = 0;
  constexpr std::array<std::uint8_t, 5> b1_5{0, 6, 0, 0, 0};
  constexpr std::array<std::uint8_t, 4> b8_11{0, 0, 1, 0};
  // Bytes 1 to 5 and 8 to 11 are overwritten; the others keep the judge's values.
  std::copy(b1_5.begin(), b1_5.end(), person.bits_64.begin() + 1);
  std::copy(b8_11.begin(), b8_11.end(), person.bits_64.begin() + 8);
  // Only the low 16 bits count up and wrap without a carry: 0x0001FFFF becomes 0x00010000.
  if (person.base.route) w.person_counter = (w.person_counter & ~0xFFFFu) | ((w.person_counter + 1) & 0xFFFFu);
  rec::Type20 mayor;
  mayor.garage.f_4 = 0;
  mayor.base = person;
  mayor.term_weeks = NEW_MAYOR_WEEKS;
  // The mayor gets an id of his own, so a judge's id held elsewhere does not lead to him.
  const ObjId m = w.add_object(Class::Mayor, world::object::ObjData(std::move(mayor)));
  w.lists.mayor = m;
  w.list_remove(JUDGES_ROW, judge);
  gangs::actions::retire(w, judge);

  const auto& places = w.game.city.rec6s.v;
  formats::save::objects::Pos at{};
  if (places.size() > MAYOR_PLACE) {
    const auto& l = places[MAYOR_PLACE];
    at = {static_cast<std::int16_t>(l.a), static_cast<std::int16_t>(l.b), l.c, l.d};
  }
  // On any other tile the mayor keeps the position and street_kind copied from the judge.
  if (const auto* t = map::saved_tile::at(w, at.x, at.y); t && t->kind >= 1 && t->kind <= 9) {
    const auto block = static_cast<std::uint32_t>(world::block_index(at.x, at.y, w.city_width()));
    const auto cell = static_cast<std::uint32_t>(world::tile_in_block(at.x, at.y));
    // The mayor is no gang object: the controller link is written as such.
    map::tile_controller::tile_mut(w, block, cell);
    map::tile_controller::link_of(w, block, cell).controller = world::object::To{m};
    auto* civ = w.obj_mut(m).data.civilian();
    civ->base.base.base.pos = at;
    civ->street_kind = 41;
  }
  return m;
}

}  // namespace

// The mark makes refill pass this judge over, so he is not picked for the second civic place too.
void RaceWorld::set_judge_flag(ObjId id) {
  if (w_.obj(id).cls != Class::Judge) return;
  if (auto* j = w_.obj_mut(id).data.get<Class::Judge>()) j->candidate = 1;
}

bool RaceWorld::dead(ObjId id) const {
  const auto& o = w_.obj(id);
  // An object that is no actor never counts as dead here, so such a candidate keeps its place in
  // the weekly step.
  if (!world::object::is_actor(o.cls)) return false;
  const auto* a = o.data.actor();
  return a && world::life_state(*a) != 0;
}

std::vector<ObjId> RaceWorld::judges() const { return w_.lists.rows[JUDGES_ROW]; }

std::array<std::int32_t, 6> RaceWorld::shares(const RaceState& s) {
  store(w_, s);
  return shares_of(w_, s);
}

RaceState load(const world::World& w) {
  RaceState s;
  for (const auto& l : w.game_links.links()) {
    if (l.field != RACE_LINK || l.at[0] > 5) continue;
    s.slots[l.at[0]] = is_object(w, l.target) ? l.target.to() : std::nullopt;
  }
  for (std::size_t k = 0; k < 6; ++k) s.shares[k] = share_at(w, k);
  s.spare = race_byte(w, SPARE);
  s.week = race_byte(w, WEEK);
  // One byte holds both: 0x83 is three candidates with the flag set.
  s.count = race_byte(w, COUNT) & 0x7F;
  s.flag_bit = (race_byte(w, COUNT) & 0x80) != 0;
  return s;
}

Bytes bytes(const world::World& w) { return {race_byte(w, WEEK), race_byte(w, COUNT)}; }

void store_leader_shares(world::World& w, const std::array<std::int32_t, 6>& shares) {
  for (std::size_t k = 0; k < 6; ++k)
    for (std::size_t b = 0; b < 4; ++b)
      race_byte_mut(w, 4 * k + b) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(shares[k]) >> (8 * b));
}

void store_count(world::World& w, std::uint8_t count) {
  auto& b = race_byte_mut(w, COUNT);
  b = static_cast<std::uint8_t>((b & 0x80) | (count & 0x7F));
}

void store(world::World& w, const RaceState& s) {
  store_leader_shares(w, s.shares);
  race_byte_mut(w, SPARE) = s.spare;
  race_byte_mut(w, WEEK) = s.week;
  race_byte_mut(w, COUNT) = static_cast<std::uint8_t>((s.count & 0x7F) | (s.flag_bit ? 0x80 : 0));
  // Dead candidates are dropped from a copy, so the links lose them while the caller's state and
  // the stored count stay as they were.
  auto slots = s.slots;
  for (auto& slot : slots)
    if (slot && w.is_dead(*slot)) slot.reset();
  store_slots(w, slots);
}

void store_slots(world::World& w, const std::array<std::optional<ObjId>, 6>& slots) {
  auto& links = w.game_links.links_mut();
  for (std::uint32_t i = 0; i < 6; ++i) {
    world::object::Ref target;
    if (slots[i]) target = world::object::To{*slots[i]};
    // A place's link is reused when there is one and appended otherwise. An empty slot nulls the
    // target and keeps the link.
    const auto l = std::ranges::find_if(links, [&](const auto& k) { return k.field == RACE_LINK && k.at[0] == i; });
    if (l != links.end()) {
      l->target = target;
    } else {
      links.push_back({RACE_LINK, {i, 0, 0}, target});
    }
  }
}

void refill(RaceState& s, RaceWorld& rw, std::size_t a) {
  // The place must be 0 or 1, because 1 - a below names the other civic place. If no unmarked
  // judge is left, slot and count stay unchanged.
  if (s.slots[a]) return;
  const auto& w = rw.world();
  for (const ObjId j : rw.judges()) {
    const auto& o = w.obj(j);
    const auto* judge = o.cls == Class::Judge ? o.data.get<Class::Judge>() : nullptr;
    if (judge && judge->candidate != 0) continue;
    s.slots[a] = j;
    // The count is rebuilt from the slots, not raised by one: the new judge, a filled other civic
    // place and two gangs give 4.
    std::uint32_t n = present(s.slots[1 - a]) + 1;
    for (std::size_t k = 2; k < 6; ++k) n += present(s.slots[k]);
    s.count = static_cast<std::uint8_t>(n);
    rw.set_judge_flag(j);
    return;
  }
}

std::array<std::int32_t, 6> shares_of(const world::World& w, const RaceState& s) {
  // The stored shares are the fallback when the count yields nothing.
  auto shares = s.shares;
  // Two candidates have a count of their own, asked for the one in slot 0; its pair fills shares 0
  // and 1.
  if (s.count == 2) {
    if (s.slots[0])
      if (const auto p = vote_filter::two_candidate_shares_world(w, *s.slots[0])) {
        shares[0] = p->first;
        shares[1] = p->second;
      }
    return shares;
  }
  election::Election e;
  for (std::size_t k = 0; k < 2; ++k) e.civic[k] = {present(s.slots[k]), s.slots[k].value_or(0)};
  for (std::size_t k = 0; k < 4; ++k) {
    if (!s.slots[k + 2]) continue;
    const auto g = slot_of_gang(w, *s.slots[k + 2]);
    e.entries[k] = {static_cast<std::uint8_t>(g ? 1 : 0), g.value_or(0)};
  }
  e.shares = s.shares;
  e.flag_bit = s.flag_bit ? 1 : 0;
  e.week = s.week;
  e.count = s.count;
  if (const auto got = election_shares::shares_world(w, e)) shares = *got;
  return shares;
}

Leader leader_world(const world::World& w) {
  const RaceState s = load(w);
  Leader l;
  if (s.count < 2) return l;
  l.shares = shares_of(w, s);
  // The count has seven bits and could exceed the six shares, so it is capped.
  const auto [won, leader] = election::winner(l.shares, std::min<std::uint8_t>(s.count, 6));
  l.leader = won ? leader : 0;
  return l;
}

WeekResult week_with(RaceWorld& rw) {
  auto& w = rw.world();
  RaceState s = load(w);
  WeekResult r;
  // No race: the state is written back and the result stays at phase 0.
  if (s.week == 0) {
    store(w, s);
    return r;
  }
  for (std::size_t k = 0; k < 2; ++k)
    if (s.slots[k] && rw.dead(*s.slots[k])) {
      s.slots[k].reset();
      --s.count;
    }
  // Living gang candidates move up in order: dead, B, C, empty becomes B, C, empty, empty. The
  // civic places above are cleared in place, since their index has a meaning.
  std::array<std::optional<ObjId>, 4> kept{};
  std::size_t n = 0;
  for (std::size_t k = 2; k < 6; ++k) {
    if (s.slots[k] && rw.dead(*s.slots[k])) {
      --s.count;
      continue;
    }
    kept[n++] = s.slots[k];
  }
  std::copy(kept.begin(), kept.end(), s.slots.begin() + 2);
  // Refilled before the count, so that a dead candidate's successor gets a share this week.
  refill(s, rw, 0);
  refill(s, rw, 1);
  if (s.count >= 2) {
    s.shares = rw.shares(s);
  } else {
    s.shares = {};
  }
  // A flagged race at week 1 stays at 1 for this step and reaches 2 on the next.
  if (s.flag_bit) {
    s.flag_bit = false;
  } else {
    ++s.week;
  }
  if (s.week < 6) {
    refill(s, rw, 0);
    refill(s, rw, 1);
  } else if (s.week > 6) {
    s = RaceState{};
    r.phase = 3;
  } else if (s.count < 2) {
    s.shares = {};
    r.phase = 2;
  } else {
    // Counted again because the week has advanced since the first count, and the count is given
    // the week.
    s.shares = rw.shares(s);
    const auto [won, leader] = election::winner(s.shares, std::min<std::uint8_t>(s.count, 6));
    // The leader is numbered from 1: leader 3 is slots[2], and 0 is nobody.
    if (!won || leader == 0 || !s.slots[leader - 1]) {
      r.phase = 2;
    } else {
      const ObjId winner = *s.slots[leader - 1];
      r.phase = 1;
      r.winner = winner;
      if (const auto g = slot_of_gang(w, winner)) {
        auto* gang = w.obj_mut(winner).data.get<Class::Gang>();
        if (w.obj(winner).cls != Class::Gang || !gang)
          base::fatal("internal error: entered unreachable code: gang slot holds a gang");
        gang->won_election = 1;
        r.outcome = 0;
      } else if (w.lists.mayor == winner) {
        r.outcome = 1;
      } else if (w.obj(winner).cls < Class::Civilian || w.obj(winner).cls > Class::Informer) {
        if (rw.world().faults.gl4)
          for (auto& slot : s.slots)
            if (slot == winner) slot.reset();
      } else {
        const ObjId m = make_mayor(w, winner);
        if (rw.world().faults.gl4)
          for (auto& slot : s.slots)
            if (slot == winner) slot = m;
        r.outcome = 2;
      }
    }
  }
  store(w, s);
  return r;
}

WeekResult week_world(world::World& w) {
  RaceWorld rw(w);
  return week_with(rw);
}

std::uint32_t campaign_divisor(const world::World& w) {
  constexpr std::size_t DIVISOR = 121;
  return static_cast<std::uint32_t>(map::map_size::constants_of_size(w)->items[DIVISOR]);
}

}  // namespace sim::law::election_week
