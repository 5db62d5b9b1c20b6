/*
 * Checks three building blocks of an officer's death apart from the full death: finding the patrol
 * cell from an order's grid, closing the gap a dead officer leaves in the cell's numbering, and
 * choosing the notice that follows from his current goal. The cell found by the first is the kind
 * of number the second works on, as the first index of a "grid" link. The notice functions get all
 * their input as arguments, while the other two work on a small world.
 */
#include <gtest/gtest.h>

#include "sim/combat/officer_die/base_die.hpp"
#include "sim/combat/officer_die/patrol_cell.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
using namespace sim::combat::officer_die;
namespace person = formats::save::objects::person;
namespace goals = sim::world::goals;

// The notes are counted by their text, so this has to match the emitted note exactly; looking up
// any other text would just read 0.
constexpr std::string_view EMPTY = "Police_cell_replace: empty patrol grid (original reads unset stack words)";

// Type 14 is what makes an order count as a patrol. The cases pass 2 or 3 to get an order whose
// grid must be ignored even when it has bits set.
person::RouteHead patrol(std::uint32_t w, std::vector<std::uint8_t> bytes, std::uint8_t type = 14) {
  person::RouteHead h;
  h.order_type = type;
  h.grid_28 = {w, 1, formats::save::objects::GridBytes(std::move(bytes))};
  return h;
}

// Grid bits run row by row from the high bit of each byte, and the mean is cut to whole tiles: x =
// (8 + 15) / 2 = 11. Every four tiles of x make one step of 8 in the cell number, so 11 gives 2 *
// 8 and 4 gives 1 * 8. In the queued case the first patrol alone would give cell 0; the expected 8
// shows that the last one wins.
TEST(OfficerDeath, PatrolCellOfTheGridsMeanPosition) {
  struct Case {
    const char* what;
    std::optional<person::RouteHead> current;
    std::vector<person::RouteHead> queued;
    std::optional<std::int32_t> cell;
    unsigned notes;
  };
  // Width 16: bit 0x80 of byte 1 (8, 0) and 0x01 of byte 5 (15, 2) give the
  // mean (11, 1), cell 2 * 8 + 0; bits 20 and 21 of width 8: (4, 2), (5, 2)
  // give (4, 2), cell 1 * 8 + 0.
  const std::vector<Case> cases{
      {"current patrol order", patrol(16, {0, 0x80, 0, 0, 0, 0x01}), {}, 16, 0},
      {"queued patrol order, the last one", patrol(8, {}, 3),
       {patrol(16, {0x80}), patrol(8, {0, 0, 0x0C})}, 8, 0},
      {"no patrol order", patrol(8, {0xFF}, 3), {patrol(8, {0xFF}, 2)}, std::nullopt, 0},
      {"empty grid", patrol(8, {0, 0}), {}, std::nullopt, 1},
      {"set bits, width 0", patrol(0, {0x10}), {}, std::nullopt, 0},
      {"width 0, nothing set", patrol(0, {}), {}, std::nullopt, 1},
  };
  // The two cases of width 0 differ in their notes: a set bit gives no cell and no note, while a
  // grid with nothing set is noted as empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = world_of({obj(Class::PoliceSquad)});
    w.obj_mut(0).data.part<person::Type11>()->routes.clear();
    for (const auto& h : c.queued) w.obj_mut(0).data.part<person::Type11>()->routes.push_back(person::Route{h, {}});
    auto p = *sim::world::Person::load(w, 0);
    p.head = c.current;
    sim::people::Stubs notes;
    EXPECT_EQ(patrol_cell(w, notes, p), c.cell);
    EXPECT_EQ(notes.counts[std::string(EMPTY)], c.notes);
  }
}

TEST(OfficerDeath, CellReplaceRenumbersTheCell) {
  auto w = world_of({obj(Class::Mayor), obj(Class::PoliceSquad), obj(Class::PoliceSquad), obj(Class::PoliceSquad), obj(Class::PoliceSquad)});
  auto& links = w.obj_mut(0).links;
  // The indices are the cell, the place within the cell and 0. The links start out of order, and
  // the results are expected sorted by cell and place.
  links = {link("grid", To{3}, {5, 2, 0}), link("grid", To{1}, {5, 0, 0}), link("grid", To{2}, {4, 0, 0}),
           link("grid", To{4}, {5, 1, 0})};
  auto w2 = w;
  // Another leader's death leaves the cell alone.
  cell_replace(w, 0, 2, 5, true, 4);
  EXPECT_EQ(w.obj(0).links, w2.obj(0).links);
  // Officer 4 held place 1 of cell 5, so officer 3 moves up from place 2 to 1, while cell 4 is
  // untouched.
  cell_replace(w, 0, 4, 5, false, 0);
  EXPECT_EQ(w.obj(0).links, (std::vector<Link>{link("grid", To{2}, {4, 0, 0}), link("grid", To{1}, {5, 0, 0}),
                                               link("grid", To{3}, {5, 1, 0})}));
  // The heir goes to the end of the cell.
  cell_replace(w2, 0, 1, 5, true, 4 + 0);
  EXPECT_EQ(w2.obj(0).links, (std::vector<Link>{link("grid", To{2}, {4, 0, 0}), link("grid", To{4}, {5, 0, 0}),
                                                link("grid", To{3}, {5, 1, 0})}));
}

TEST(OfficerDeath, LeaderNoticeByHeadGoal) {
  // The reference is stored one higher than the object id, with 0 for none: 8 stands for object 7,
  // which is why the expected notices name 7. The flag is bit 0x40 of byte 0x18.
  auto head = [](std::uint8_t kind, std::uint32_t ref, bool flag) {
    auto g = goals::Goal::make(kind);
    g.set_ref(ref);
    g.set_u8(0x18, flag ? 0x40 : 0);
    return g;
  };
  struct Case {
    const char* what;
    std::optional<goals::Goal> goal;
    bool order;
    std::uint8_t kind6;
    bool target_alive;
    std::uint32_t target;
    Notice want;
  };
  const std::vector<Case> cases{
      {"compound, flagged, police", head(6, 8, true), true, 1, false, 0, {7, 1}},
      {"compound, flagged, FBI", head(6, 8, true), true, 0, false, 0, {7, 0}},
      {"compound, not flagged", head(6, 8, false), true, 1, false, 0, {7, 2}},
      {"follow of his route target", head(3, 8, false), true, 1, true, 7, {7, 0}},
      {"follow of another", head(3, 8, false), true, 1, true, 6, {7, 2}},
      {"follow of a dead target", head(3, 8, false), true, 1, false, 7, {7, 2}},
      {"no order", head(3, 8, false), false, 1, true, 7, {0, 2}},
      {"no target", head(6, 0, true), true, 1, false, 0, {0, 2}},
      {"other kind", head(11, 8, true), true, 1, true, 7, {0, 2}},
      {"no goal", std::nullopt, true, 1, true, 7, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const goals::Goal* g = c.goal ? &*c.goal : nullptr;
    EXPECT_EQ(boss_notice(c.order, g, c.target_alive, c.target, c.kind6), c.want);
    // With these arguments the goal has no say and the code is 2 throughout. Only the call with 4
    // passes on the notice chosen from the goal; the one with 2 gives 255 whatever the goal.
    EXPECT_EQ(base_die_plan(0, c.kind6, c.order, g, c.target_alive, c.target, false).code, 2);
    EXPECT_EQ(base_die_plan(4, c.kind6, c.order, g, c.target_alive, c.target, true), c.want);
    EXPECT_EQ(base_die_plan(2, c.kind6, c.order, g, c.target_alive, c.target, true).code, 255);
  }
}

}  // namespace
