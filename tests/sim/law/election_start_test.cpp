/*
 * Checks how an election picks its two civic candidates and writes the race into the world. The
 * first tests run the pick rule on bare judge flags; the later ones call start_world on a small
 * world and read the result back with election_week's load. start_world returns either a pair of
 * picks or a note as a string. On a pair it has set the chosen judge's flag, the race record, the
 * links and the running state; on a note the tests expect those to be as they were.
 */
#include <gtest/gtest.h>

#include "sim/law/election_shares.hpp"
#include "sim/law/election_week.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace es = sim::law::election_shares;
namespace ew = sim::law::election_week;
using es::Pick;

TEST(ElectionStart, JudgeRuleAndBothPicks) {
  struct Case {
    std::vector<std::uint8_t> flags;
    Pick pick;
  };
  // One non-zero flag is enough to ask for a new judge, whose index is the list's size: {0, 0, 0,
  // 2} gives 4. With all flags zero the last judge is taken, and an empty list gives the default
  // Pick.
  for (const Case& c : {Case{{}, {}}, Case{{0, 0, 0}, {Pick::Judge, 2}}, Case{{0, 1}, {Pick::NewJudge, 2}},
                        Case{{0, 0, 0, 2}, {Pick::NewJudge, 4}}})
    EXPECT_EQ(es::judge_pick(c.flags), c.pick) << c.flags.size();

  struct Both {
    bool mayor;
    std::vector<std::uint8_t> flags;
    Pick a, b;
    std::vector<std::uint8_t> after;
  };
  // election_start marks its picks in the flags, which is why the second pick can differ from the
  // first. Without a mayor, {0, 0} gives judge 1 and becomes {0, 1}; that set flag then forces a
  // new judge at index 2, appended as a third 1.
  for (const Both& c : {Both{true, {0, 0, 0}, {Pick::Mayor, 0}, {Pick::Judge, 2}, {0, 0, 1}},
                        Both{true, {1, 0}, {Pick::Mayor, 0}, {Pick::NewJudge, 2}, {1, 0, 1}},
                        Both{false, {0, 0}, {Pick::Judge, 1}, {Pick::NewJudge, 2}, {0, 1, 1}},
                        Both{false, {}, {}, {}, {}}, Both{true, {}, {Pick::Mayor, 0}, {}, {}}}) {
    auto flags = c.flags;
    EXPECT_EQ(es::election_start(c.mayor, flags), std::make_pair(c.a, c.b)) << c.mayor << c.flags.size();
    EXPECT_EQ(flags, c.after);
  }
}

// A mayor, three judges and one gang holding three blocks.
struct Fx {
  static constexpr ObjId MAYOR = 1, J0 = 2, J1 = 3, J2 = 4, GANG = 5;
  World w;
  Fx() {
    Builder b;
    // The order of the add calls must match the constants above, since ids are handed out from 1.
    b.add(Class::Mayor);
    b.add(Class::Judge);
    b.add(Class::Judge);
    b.add(Class::Judge);
    b.add(Class::Gang);
    w = b.world();
    w.lists.mayor = MAYOR;
    w.lists.rows[ew::JUDGES_ROW] = {J0, J1, J2};
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = GANG;
    auto& grid = w.obj_mut(GANG).data.get<Class::Gang>()->grid_b;
    // 0xE0 is 1110 0000 in binary, so three cells of this 8 x 1 grid are set.
    grid = {8, 1, formats::save::objects::GridBytes({0xE0})};
    auto* a = w.obj_mut(MAYOR).data.actor();
    a->hostility[0] = 200;
  }
  std::uint8_t flag(ObjId j) const { return w.obj(j).data.get<Class::Judge>()->candidate; }
};

TEST(ElectionStart, FitMayorAndTheLastJudgeStand) {
  Fx fx;
  // A link for place 3 exists before the start, aimed at the gang; the start must empty that place
  // instead of leaving the gang in the race.
  fx.w.game_links.push({"g_2554", {3, 0, 0}, To{Fx::GANG}});
  const auto r = es::start_world(fx.w);
  // The extra parentheses keep the comma inside std::pair from splitting the macro's argument.
  ASSERT_TRUE((std::holds_alternative<std::pair<Pick, Pick>>(r)));
  EXPECT_EQ(std::get<0>(r), std::make_pair(Pick{Pick::Mayor, 0}, Pick{Pick::Judge, 2}));
  EXPECT_EQ(fx.flag(Fx::J2), 1);
  EXPECT_EQ(fx.flag(Fx::J0), 0);
  const auto s = ew::load(fx.w);
  EXPECT_EQ(s.slots, (std::array<std::optional<ObjId>, 6>{Fx::MAYOR, Fx::J2}));
  EXPECT_EQ(s.week, 1);
  EXPECT_TRUE(s.flag_bit);
  EXPECT_EQ(s.count, 2);
  // Three gang blocks, byte 128 + 100 to the gang: 3 x 28 x 100 / (3 x 256).
  EXPECT_EQ(s.shares, (std::array<std::int32_t, 6>{10, 90}));
  EXPECT_EQ(fx.w.game_links.size(), 6u);  // the existing place-3 link reused
  EXPECT_TRUE(fx.w.week_state.election_running);
}

TEST(ElectionStart, NotesLeaveTheWorldUnchanged) {
  struct Case {
    const char* what;
    bool mayor_fit;
    std::vector<ObjId> judges;
    std::uint8_t stood;  // the first judge's flag
    const char* note;
  };
  for (const Case& c : {
           Case{"a judge has stood: a new one is needed", true, {Fx::J0, Fx::J1}, 1, es::NOTE_NO_TABLES},
           Case{"no mayor: the last judge and a new one", false, {Fx::J0, Fx::J1}, 0, es::NOTE_NO_TABLES},
           Case{"no mayor, no judge", false, {}, 0, es::NOTE_NO_JUDGE},
           Case{"a mayor, no judge", true, {}, 0, es::NOTE_NO_JUDGE},
       }) {
    Fx fx;
    // The row alone decides which judges exist for the pick: J0 and J1 remain objects even when
    // the row is empty, so their flags can still be read below.
    fx.w.lists.rows[ew::JUDGES_ROW] = c.judges;
    fx.w.obj_mut(Fx::J0).data.get<Class::Judge>()->candidate = c.stood;
    if (!c.mayor_fit) fx.w.obj_mut(Fx::MAYOR).data.actor()->bits_24b = 2;
    const auto before = fx.w.game.chunk23;
    const auto r = es::start_world(fx.w);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.what;
    EXPECT_EQ(std::get<std::string>(r), c.note) << c.what;
    EXPECT_EQ(fx.w.game.chunk23, before) << c.what;
    EXPECT_EQ(fx.w.game_links.size(), 0u) << c.what;
    EXPECT_EQ(fx.flag(Fx::J0), c.stood) << c.what;
    // In the case without a mayor J1 would be the first pick, so a flag set before the second pick
    // fails would show here.
    EXPECT_EQ(fx.flag(Fx::J1), 0) << c.what;
    EXPECT_FALSE(fx.w.week_state.election_running) << c.what;
  }
}

}  // namespace
