/*
 * Checks the mayor's weekly step: the term counter, the mayor's placement and look, and the pull
 * on the officials' hostility. Fx supplies a world with four fixed objects and passes
 * mayor_week_with a hook that merely counts its calls. The mayor tests set fields, run the week
 * and read them again. The last test covers the car functions when the police or FBI entry is
 * empty or names another class.
 */
#include "sim/law/police_week/mayor.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;

// A mayor, a police chief, two judges and `gangs` gang slots.
struct Fx {
  // The ids match the order of the add calls below, so the two must change together.
  static constexpr ObjId MAYOR = 1, POLICE = 2, J0 = 3, J1 = 4;
  World w;
  int hooks = 0;
  explicit Fx(std::size_t gangs = 2) {
    Builder b;
    b.add(Class::Mayor);
    b.add(Class::PoliceHead);
    b.add(Class::Judge);
    b.add(Class::Judge);
    w = b.world();
    w.lists.mayor = MAYOR;
    w.lists.police = POLICE;
    w.lists.rows[9] = {J0, J1};
    w.gang_slots.resize(gangs);
  }
  sim::world::object::rec::Type20& mayor() { return *w.obj_mut(MAYOR).data.get<Class::Mayor>(); }
  std::uint8_t run() {
    return pw::mayor_week_with(w, [this](World&) { ++hooks; });
  }
};

TEST(MayorWeek, CountsWeeksAndCallsTheHookPastTwentyOne) {
  struct Case {
    std::uint32_t before, after;
    int hooks;
    std::uint8_t outcome;
  };
  // 21 is the last counted week: 20 becomes 21, but 21 would reach 22 and so resets to 0 and calls
  // the hook once.
  for (const Case& c : {Case{5, 6, 0, 0}, Case{20, 21, 0, 0}, Case{21, 0, 1, 1}, Case{40, 0, 1, 1}}) {
    Fx fx;
    fx.mayor().term_weeks = c.before;
    EXPECT_EQ(fx.run(), c.outcome) << c.before;
    EXPECT_EQ(fx.mayor().term_weeks, c.after) << c.before;
    EXPECT_EQ(fx.hooks, c.hooks) << c.before;
  }
  Fx none;
  // Without a mayor the week ends with outcome 2 and the judge does not drift.
  none.w.lists.mayor.reset();
  none.w.obj_mut(Fx::J0).data.actor()->hostility[0] = 50;
  EXPECT_EQ(none.run(), 2);
  EXPECT_EQ(none.w.obj(Fx::J0).data.actor()->hostility[0], 50);
  Fx other;
  other.w.lists.mayor = Fx::J0;  // not a T20
  EXPECT_EQ(other.run(), 2);
}

TEST(MayorWeek, PlaceLifeAndLook) {
  Fx fx;
  fx.w.game.city = city_fx::city_of(2, 2, 1).game.city;
  fx.w.tables.actions.rows.assign(3, {});
  fx.w.tables.actions.rows[0][2] = -1;
  fx.w.tables.actions.rows[1][2] = 17;
  fx.w.tables.actions.rows[2][2] = -1;
  struct Case {
    const char* what;
    std::int16_t x;
    std::uint8_t life, f_58;
    std::uint8_t street_kind, anim;
  };
  // One world serves all cases, so the loop sets each field anew. Street kind 7 survives for life
  // 3, yet the life bits end at 0 there too, so they must be read before they are cleared.
  for (const Case& c : {Case{"on a building", 3, 0, 1, 41, 17}, Case{"off the map", 50, 0, 2, 54, 17},
                        Case{"retired: not placed", 50, 3, 9, 7, 17}}) {
    auto& m = fx.mayor();
    m.base.street_kind = 7;
    m.base.base.look = c.f_58;
    m.base.base.base.base.pos = {c.x, 3, 48, 48};
    m.base.base.base.bits_24b = c.life;
    fx.run();
    const auto& after = fx.mayor();
    EXPECT_EQ(after.base.street_kind, c.street_kind) << c.what;
    EXPECT_EQ(after.base.base.anim, c.anim) << c.what;
    EXPECT_EQ(after.base.base.base.bits_24b, 0) << c.what;
    EXPECT_EQ(after.base.base.base.base.action, 2) << c.what;
  }
}

TEST(MayorWeek, OfficialsDriftATenthTowardTheMayor) {
  struct Case {
    std::size_t gangs;
    std::uint8_t mayor, official, after;
    std::size_t column;
  };
  // The step is (mayor - official) / 10 cut toward zero: 9 gives 0, 10 gives 1, and 0 against 19
  // gives -1, hence 18. With no gang slots column 3 still drifts.
  for (const Case& c : {Case{2, 9, 0, 0, 0}, Case{2, 10, 0, 1, 1}, Case{2, 0, 100, 90, 0}, Case{2, 0, 19, 18, 1},
                        Case{2, 255, 0, 0, 2},  // two gangs: column 2 stays
                        Case{0, 255, 0, 25, 3}, Case{4, 255, 0, 25, 3}, Case{5, 255, 0, 25, 4}}) {
    Fx fx(c.gangs);
    fx.mayor().base.base.base.hostility[c.column] = c.mayor;
    for (const ObjId id : {Fx::POLICE, Fx::J1}) fx.w.obj_mut(id).data.actor()->hostility[c.column] = c.official;
    fx.run();
    for (const ObjId id : {Fx::POLICE, Fx::J1})
      EXPECT_EQ(fx.w.obj(id).data.actor()->hostility[c.column], c.after) << c.gangs << " " << int(c.mayor) << " " << id;
  }
}

TEST(LawPoolCars, WithoutTheirObjects) {
  Fx fx;
  // An empty police entry gives 0 here; an entry naming a judge gives 1 below.
  fx.w.lists.police.reset();
  EXPECT_EQ(pw::delete_police_cars(fx.w), 0u);
  EXPECT_FALSE(pw::fbi_cars_week(fx.w));
  Fx other;
  other.w.lists.police = Fx::J0;  // not a T21: the off-map station
  EXPECT_EQ(pw::delete_police_cars(other.w), 1u);
  other.w.lists.fbi = Fx::J0;
  EXPECT_FALSE(pw::fbi_cars_week(other.w));
}

}  // namespace
