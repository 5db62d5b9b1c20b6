/*
 * Covers the gangs page from its tab arithmetic to the drawn result. A selected tab value is first
 * clamped to the gangs in the world, then turned into a group whose members are listed, and the
 * page draws tabs, a map button, offers and the boss's face from it. Values and positions differ
 * once there are more than four gangs, because 4 stands for the free hoods and their tab stays
 * last. Gangs past the fourth therefore have a tab value one above their slot.
 */
#include "game/organiser/people/gangs.hpp"

#include <gtest/gtest.h>

#include "game/org_rec/tips.hpp"
#include "game/organiser/people/known.hpp"
#include "game/shell/names.hpp"
#include "painted_fx.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::ObjId;

// The base fixture brings the gang in slot 0, so the loop starts at 1 and `gangs` is the total.
struct Gangs : painted_fx::Gang {
  explicit Gangs(std::size_t gangs) : Gang(0) {
    for (std::size_t i = 1; i < gangs; ++i) plan_fx::add_gang(s.world, static_cast<std::uint8_t>(i));
  }
};

TEST(GangsTabs, PositionsAndValuesByGangCount) {
  struct Case {
    std::size_t gangs;
    std::vector<std::uint8_t> values;
  };
  // Fewer than four gangs still give five positions. With five gangs, slot 4 has value 5 and
  // stands before the free hoods' 4.
  const Case cases[] = {
      {2, {0, 1, 2, 3, 4}},
      {4, {0, 1, 2, 3, 4}},
      {5, {0, 1, 2, 3, 5, 4}},  // the free hoods last
      {8, {0, 1, 2, 3, 5, 6, 7, 8, 4}},
  };
  for (const Case& c : cases) {
    Gangs t(c.gangs);
    const std::size_t n = tab_positions(t.s.world);
    ASSERT_EQ(n, c.values.size()) << c.gangs;
    for (std::size_t p = 0; p < n; ++p) EXPECT_EQ(tab_value(n, p), c.values[p]) << c.gangs << " " << p;
  }
  // The free hoods are group 8, past the last gang slot, 7. Value 5 goes back to slot 4, and
  // values below 4 are their own slot.
  EXPECT_EQ(tab_group(4), 8);
  EXPECT_EQ(tab_group(5), 4);
  EXPECT_EQ(tab_group(3), 3);
}

TEST(GangsTabs, StatesDisableMissingAndOutGangsAndMarkTheSelection) {
  Gangs two(2);
  // Tabs 2 and 3 have no gang; 6 is clamped to the free hoods.
  const std::uint8_t v = clamped_tab(two.s.world, 6);
  EXPECT_EQ(v, 4);
  // 0 is a plain tab, 1 the selected one and 2 a disabled one. With the last argument true the
  // selection is not marked, while the disabled looks stay.
  EXPECT_EQ(tab_states(two.s.world, v, false), (std::vector<std::uint8_t>{0, 0, 2, 2, 1}));
  EXPECT_EQ(tab_states(two.s.world, v, true), (std::vector<std::uint8_t>{0, 0, 2, 2, 0}));
  // The selection overrides a disabled look.
  EXPECT_EQ(tab_states(two.s.world, 3, false), (std::vector<std::uint8_t>{0, 0, 2, 1, 0}));
  Gangs five(5);
  five.s.world.week_state.alive[4] = 0;
  // Five gangs end at value 5, so 8 is clamped to it. A gang that is out of the game does not
  // lower this limit.
  EXPECT_EQ(clamped_tab(five.s.world, 8), 5);
  EXPECT_EQ(tab_states(five.s.world, 5, false), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0}));
  // The states are listed by position: value 5, now disabled, is the fifth and the free hoods' 4
  // the sixth.
  EXPECT_EQ(tab_states(five.s.world, 4, false), (std::vector<std::uint8_t>{0, 0, 0, 0, 2, 1}));
}

TEST(GangsTabs, MembersOfTheGroupAreItsGangPeople) {
  const game::shell::names::ScopedTable no_names(std::nullopt);
  Gangs t(2);
  sim::world::World& w = t.s.world;
  const ObjId rival = w.gang_slots[1].gang;
  const ObjId a = t.add(Class::Hood, rival, "hoods_a");
  const ObjId lt = t.add(Class::Lieutenant, rival, "t1f_a");
  const ObjId b = t.add(Class::Hood, lt, "hoods");
  t.add(Class::Civilian, rival, "hoods_b");  // not a gang person
  // Without names every key is empty: the walk's order stays.
  EXPECT_EQ(gang_members(w, 1), (std::vector<Id>{a, lt, b}));
  EXPECT_TRUE(gang_members(w, 3).empty());
}

using K = Btn::Kind;

std::string tab(std::int64_t v) { return debug_form(Btn::of(K::GangTab, v)); }
// A rival's panel has five offers, each button carrying the gang's slot and the offer's number.
std::vector<std::string> offers(std::int64_t g) {
  std::vector<std::string> out;
  for (std::int64_t n = 0; n < 5; ++n) out.push_back(debug_form(Btn::of(K::Offer, g, n)));
  return out;
}

TEST(GangsPage, NotDrawnWithoutArtOrRecords) {
  Gangs t(2);
  EXPECT_FALSE(gangs_rec(t.o, t.f, t.art, t.s));
  t.org_art = &people_fx::art800();
  EXPECT_FALSE(gangs_rec(t.o, t.f, t.art, t.s));
  EXPECT_TRUE(t.o.buttons.empty());
  EXPECT_TRUE(t.drawn().empty());
}

TEST(GangsPage, TabsMapAndOfferButtons) {
  const std::string map = debug_form(Btn::of(K::GangsMap));
  auto cat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::size_t gangs;
    std::optional<std::uint8_t> selected;
    std::uint8_t out_of_game;  // a gang slot out of the game, 9 for none
    std::vector<std::string> want;
    bool portrait;
  };
  // A tab without a gang in play gets no button, unless it is the chosen one. Offers need a rival
  // gang: the player's own panel and the free hoods have none, and the free hoods have no portrait
  // either.
  const std::vector<Case> cases = {
      {"two gangs, a rival", 2, 1, 9, cat({tab(0), tab(1), tab(4), map}, offers(1)), true},
      {"own gang: panel without offers", 2, std::nullopt, 9, {tab(0), tab(1), tab(4), map}, true},
      {"a tab past the gangs is the free hoods", 2, 6, 9, {tab(0), tab(1), tab(4), map}, false},
      {"the fourth gang", 4, 3, 9, cat({tab(0), tab(1), tab(2), tab(3), tab(4), map}, offers(3)), true},
      {"out of the game and not chosen", 4, 2, 1, cat({tab(0), tab(2), tab(3), tab(4), map}, offers(2)), true},
      {"out of the game but chosen", 4, 1, 1, cat({tab(0), tab(1), tab(2), tab(3), tab(4), map}, offers(1)), true},
      {"five gangs in bands", 5, 8, 9, cat({tab(0), tab(1), tab(2), tab(3), tab(5), tab(4), map}, offers(4)), true},
      {"eight gangs", 8, 4, 9,
       {tab(0), tab(1), tab(2), tab(3), tab(5), tab(6), tab(7), tab(8), tab(4), map}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gangs t(c.gangs);
    t.with_art();
    t.o.people.gangs_tab = c.selected;
    if (c.out_of_game < 8) t.s.world.week_state.alive[c.out_of_game] = 0;
    ASSERT_TRUE(gangs_rec(t.o, t.f, t.art, t.s));
    EXPECT_EQ(t.buttons(), c.want);
    // The chosen gang's boss's face.
    std::vector<ObjId> boss;
    if (c.portrait) {
      const std::uint8_t v = clamped_tab(t.s.world, c.selected);
      // Turns the tab value back into a slot: with five gangs a selection of 8 is clamped to 5,
      // which is slot 4.
      boss.push_back(t.s.world.gang_slots[v > 4 ? v - 1 : v].gang);
    }
    EXPECT_EQ(t.drawn(), boss);
  }
}

TEST(GangsPage, BandsShareTheColumnAndNameTheLaterGangs) {
  for (const std::size_t gangs : {5u, 8u}) {
    SCOPED_TRACE(gangs);
    Gangs t(gangs);
    t.with_art();
    gfx::TipAreas tips;
    t.f.tips = &tips;
    ASSERT_TRUE(gangs_rec(t.o, t.f, t.art, t.s));
    // The frame belongs to `t`, which outlives `tips`, so the pointer is taken back before the
    // areas are destroyed.
    t.f.tips = nullptr;
    const std::vector<std::string>& texts = tips.texts;
    std::vector<Hit> bands;
    for (const Hit& h : t.o.buttons)
      if (h.btn.kind == K::GangTab) bands.push_back(h);
    // One band for each gang and one for the free hoods.
    ASSERT_EQ(bands.size(), gangs + 1);
    for (std::size_t k = 0; k + 1 < bands.size(); ++k) {
      EXPECT_EQ(bands[k].x, bands[k + 1].x);
      EXPECT_EQ(bands[k].y + bands[k].h, bands[k + 1].y) << k;  // no gap, no overlap
      // A column height that does not divide evenly is spread out, so neighbours differ by one
      // pixel at most.
      EXPECT_LE(std::abs(bands[k].h - bands[k + 1].h), 1);
    }
    // One named tip per gang past the fourth, by its colour.
    ASSERT_EQ(texts.size(), gangs - 4);
    // The tips come in slot order from 4 on: five gangs give one, eight give four.
    for (std::size_t g = 4; g < gangs; ++g)
      EXPECT_EQ(texts[g - 4], base::cat(colour_name(colour_slot(t.s.world, g)), " Gang"));
  }
}

}  // namespace
}  // namespace game::organiser::people
