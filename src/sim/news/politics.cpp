/*
 * Writes the election and mayor stories and one police story from the state of the world. Stories
 * that can make the front page use three texts in a row: the item, the headline and the subhead.
 * The item is added whether or not the headline is free, but set_once leaves an existing headline
 * alone, so the order in which these functions are called decides the front page. police_counts
 * only counts and writes nothing.
 */
#include "sim/news/politics.hpp"

#include <algorithm>
#include <vector>

#include "base/text.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/gang_headlines.hpp"
#include "sim/news/inputs.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/world/world.hpp"

namespace sim::news::headlines {

using world::object::Class;
namespace rec = world::object::rec;
namespace rp = formats::save::report;

namespace {
void set_once(Newspaper& paper, std::uint8_t headline, std::string subhead, std::optional<ObjId> portrait) {
  if (paper.headline) return;
  std::optional<Portrait> p;
  if (portrait) p = PersonPortrait{*portrait};
  paper.set_headline(text(headline), std::move(subhead), p);
}
bool gone(const world::World& w, ObjId id) { return w.obj(id).data.life_state() == 2; }
}  // namespace

// Weeks 1 to 5 compare the two leading shares, and week 6 reports the result; other weeks add
// nothing. With fewer than two candidates there is no poll story.
void election_news(const Ctx& ctx, Newspaper& paper) {
  const auto race = law::election_week::load(ctx.world);
  if (race.week >= 1 && race.week <= 5) {
    const std::size_t n = race.count;
    if (n < 2) return;
    std::vector<std::pair<std::optional<ObjId>, std::int32_t>> e(n);
    // At most six slots are read; entries beyond them keep no person and a share of 0.
    for (std::size_t k = 0; k < n && k < 6; ++k) e[k] = {race.slots[k], race.shares[k]};
    // Puts the largest share first: 20, 45, 30 becomes 45, 30, 20, and the story then gives a lead
    // of 15. Person and share move together as a pair.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        if (e[i].second < e[j].second) std::swap(e[i], e[j]);
    const auto name = [&](std::size_t k) { return e[k].first ? ctx.person_name(*e[k].first) : std::string(NO_NAME); };
    if (e[0].second == e[1].second) {
      paper.add(POLITICS, fmt(57, {name(0), name(1)}));
    } else {
      // The subtraction is done unsigned because signed overflow is undefined in C++.
      const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(e[0].second) - static_cast<std::uint32_t>(e[1].second));
      paper.add(POLITICS, fmt(58, {name(0), base::cat(diff), name(1)}));
    }
  } else if (race.week == 6) {
    const auto leader = law::election_week::leader_world(ctx.world);
    const auto mayor = ctx.world.lists.mayor;
    const std::string name = mayor ? ctx.person_name(*mayor) : std::string(NO_NAME);
    const std::string caps = mayor ? upper_name(ctx, *mayor) : std::string(NO_NAME);
    // Text 59 or 62 is the item, and the next two are the headline and subhead. The name printed
    // is that of the listed mayor in both cases.
    const std::uint8_t t = leader.keeps_office() ? 59 : 62;
    paper.add(POLITICS, fmt(t, {name}));
    set_once(paper, static_cast<std::uint8_t>(t + 1), fmt(static_cast<std::uint8_t>(t + 2), {caps}), mayor);
  }
}

void election_item(const Ctx& ctx, Newspaper& paper, std::uint32_t kind, std::uint8_t slot) {
  // The kind must be checked before the text numbers are worked out: kind 15 uses texts 81 to 83
  // and kind 18 uses 90 to 92.
  if (slot >= ctx.world.gang_count() || kind < 15 || kind > 18) return;
  const ObjId g = ctx.world.gang_slots[slot].gang;
  paper.add(POLITICS, fmt(static_cast<std::uint8_t>(3 * kind + 36), {ctx.person_name(g)}));
  set_once(paper, static_cast<std::uint8_t>(3 * kind + 37), fmt(static_cast<std::uint8_t>(3 * kind + 38), {upper_name(ctx, g)}), g);
}

void elections(const Ctx& ctx, Newspaper& paper) {
  // The kind is the outer loop, so items are grouped by kind whatever the order of the report, and
  // a kind-15 entry gets the headline ahead of a kind-16 one.
  for (std::uint32_t kind = 15; kind <= 18; ++kind)
    for (const auto& e : ctx.world.game.report.entries)
      if (e.kind == kind)
        if (const auto* b = std::get_if<rp::Byte>(&e.data)) election_item(ctx, paper, kind, b->byte);
}

void election_called(const Ctx& ctx, Newspaper& paper) {
  if (!(elections_of(ctx.world).flags & 0x80)) return;
  const auto mayor = ctx.world.lists.mayor;
  // A mayor who is listed and not gone selects texts 96 to 98, otherwise 93 to 95 are used.
  const std::uint8_t a = mayor && !gone(ctx.world, *mayor) ? 97 : 94;
  paper.add(POLITICS, text(static_cast<std::uint8_t>(a - 1)));
  set_once(paper, a, text(static_cast<std::uint8_t>(a + 1)), std::nullopt);
}

std::pair<std::uint32_t, std::uint32_t> police_counts(const world::World& w) {
  std::pair<std::uint32_t, std::uint32_t> n{0, 0};
  if (!w.lists.police) return n;
  for (const ObjId id : w.obj(*w.lists.police).child_list(world::link_names::EVENTS)) {
    const auto* e = w.obj(id).data.get_if<rec::CrimeEvent>();
    // An event counts only if at least one of the two low bits is set. Without a police object
    // both counts stay 0.
    if (!e || (e->bits_14a & 3) == 0) continue;
    if (e->crime_type == 25) ++n.first;
    if (e->crime_type == 26) ++n.second;
  }
  return n;
}

void mayor_slams(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  const auto mayor = w.lists.mayor;
  if (!mayor) return;
  // At least four hostility values are compared even with fewer gangs, so a slot without a gang
  // can come out highest; the later test against the gang count then keeps it from being named.
  const std::size_t width = w.gang_count() <= 4 ? 4 : w.gang_count();
  const auto* a = w.obj(*mayor).data.actor();
  std::optional<std::size_t> target;
  if (a) {
    for (std::size_t g = 0; g < width && g < a->hostility.v.size(); ++g) {
      bool above = true;
      // The target must be strictly above all the others: 40, 70, 70, 10 gives none.
      for (std::size_t o = 0; o < width && o < a->hostility.v.size(); ++o)
        if (o != g && a->hostility.v[o] >= a->hostility.v[g]) above = false;
      if (above) target = g;
    }
  }
  if (target && *target < w.gang_count() && !gone(w, w.gang_slots[*target].gang))
    paper.add(POLITICS, fmt(54, {ctx.person_name(w.gang_slots[*target].gang)}));
  // The headline does not depend on a target having been found.
  set_once(paper, 55, text(56), std::nullopt);
}

void fbi_crackdown(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < 4 && i < w.gang_count(); ++i)
    for (const ObjId id : w.obj(w.gang_slots[i].gang).child_list(world::link_names::LAWYER))
      if (const auto* b = w.obj(id).data.get<Class::Lawyer>()) total += b->pairs.size();
  // Exactly 100 pairs among the lawyers of the first four gangs is not enough; the story starts at
  // 101.
  if (total <= 100) return;
  paper.add(POLICE, text(99));
  set_once(paper, 100, text(101), std::nullopt);
}

}  // namespace sim::news::headlines
