/*
 * Tests how a Mover plays manoeuvre scripts and drives to straight waypoints. script_start takes
 * up a script by number and fires the actions already due, script_step uses up distance inside one
 * step, and drive_script carries the movement through the steps until the script ends and its
 * marker waypoint is dropped. The Mover keeps heading, speed and progress while the position is
 * passed in and changed in place, so successive calls build on each other. Hand-made scripts pin
 * the arithmetic; the installed and synthetic script files are then played to their ends.
 */
#include "sim/vehicles/vehicle_move/mover.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>

#include "formats/vehscript.hpp"
#include "support/synth_install.hpp"
#include "synth/media.hpp"
#include "synth/street_city.hpp"

namespace {

namespace vm = sim::vehicles::vehicle_move;
using sim::world::Pos;
using sim::world::Waypoint;

// Minor-axis steps growing evenly to the diagonal.
std::array<std::int32_t, 33> table() {
  // Both ends are included, hence 33 entries: entry 0 is 0, along an axis, and entry 32 is 32 *
  // 2048 = 65536, the diagonal.
  std::array<std::int32_t, 33> t{};
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<std::int32_t>(k * 2048);
  return t;
}

// Of the eight directions 0 is north, 2 east, 4 south and 6 west. The one waypoint is of kind 1,
// the marker that a script drops when it ends, so an empty list afterwards shows that it finished.
vm::Mover mover(std::uint8_t dir = 2) {
  vm::Mover m;
  m.dir_count = 8;
  m.dir_shift = 5;
  m.dir = dir;
  m.speed = 3;
  m.waypoints = {Waypoint{Pos::at(9, 1, 48, 20), 1, 0, 0, 0, 0}};
  return m;
}

// An action's third number is the distance left at which it falls due. With the default step of
// 40, an action given 40 is due as soon as the script starts.
sim::world::Maneuvers one_step(std::vector<sim::world::Action> actions, std::uint16_t dist = 40, std::uint8_t turn = 0) {
  sim::world::Maneuvers m;
  m.scripts.push_back({sim::world::ScriptStep{std::move(actions), dist, turn}});
  return m;
}

TEST(Manoeuvre, ActionTypes) {
  const auto t = table();
  struct Case {
    sim::world::Action action;
    std::uint8_t dir;
    std::uint8_t speed, eff, aux, wait, want_dir;
  };
  // The speed rows start from 3, and 253 and 250 act as -3 and -6. For type 7, direction 2 + 3 = 5
  // is a diagonal, so speed stays 3 while the effective speed drops to (2 * 3 + 2) * 21846 >> 16 =
  // 2.
  const Case cases[] = {
      {{0, 9, 40}, 2, 9, 9, 0, 0, 2},    // speed set as it is
      {{0, 4, 40}, 1, 4, 3, 0, 0, 1},    // on the diagonal: (2v + 2) * 21846 >> 16
      {{1, 5, 40}, 2, 5, 5, 0, 0, 2},    // 3 + 5 capped at 5
      {{1, 253, 40}, 2, 1, 1, 0, 0, 2},  // 3 - 3 wraps to 0, which becomes 1
      {{1, 1, 40}, 1, 4, 3, 0, 0, 1},    // ((2 * 4 + 2) * 86) >> 8 on a diagonal
      {{2, 6, 40}, 2, 3, 3, 6, 0, 2},
      {{3, 250, 40}, 2, 3, 3, 2, 0, 2},  // (0 - 6) mod 8, non-negative
      {{5, 70, 40}, 2, 3, 3, 0, 70, 2},
      {{7, 3, 40}, 2, 3, 2, 0, 0, 5},    // turns three steps onto a diagonal and re-aims
      {{4, 9, 40}, 2, 3, 3, 0, 0, 2},    // no effect
  };
  for (const Case& c : cases) {
    auto mv = mover(c.dir);
    const auto m = one_step({c.action});
    mv.script_start(0, m, t);
    EXPECT_EQ(mv.speed, c.speed) << int(c.action.type) << " " << int(c.action.value);
    EXPECT_EQ(mv.eff_speed, c.eff) << int(c.action.type) << " " << int(c.action.value);
    EXPECT_EQ(mv.aux, c.aux) << int(c.action.type);
    EXPECT_EQ(mv.wait, c.wait) << int(c.action.type);
    EXPECT_EQ(mv.dir, c.want_dir) << int(c.action.type);
    // The index moves on even past type 4, which changes none of the values above; if it stuck
    // there, the actions behind it would never fire.
    EXPECT_EQ(mv.action, 1) << int(c.action.type);
  }
  // Action 7 aims the heading anew: direction 5 of 8 is south-west.
  auto mv = mover(2);
  mv.script_start(0, one_step({{7, 3, 40}}), t);
  EXPECT_EQ(mv.sign_x, -1);
  EXPECT_EQ(mv.sign_y, 1);
  EXPECT_EQ(mv.step_x, mv.step_y);
}

TEST(Manoeuvre, ActionsFireAsTheStepShortens) {
  const auto t = table();
  auto mv = mover();
  // 40 units; the second action is due with 10 left and holds back the third.
  const auto m = one_step({{2, 1, 40}, {2, 2, 10}, {2, 3, 30}});
  mv.script_start(0, m, t);
  EXPECT_EQ(mv.aux, 1);
  vm::MovePos p{3, 1, 10, 20};
  // 40 - 25 leaves 15. The third action, due at 30, has to wait because actions fire in list
  // order. The result 0 means the distance ran out inside the step.
  EXPECT_EQ(mv.script_step(25, p, m, t), 0);
  EXPECT_EQ(mv.aux, 1) << "the third is blocked by the second";
  EXPECT_EQ(p, (vm::MovePos{3, 1, 35, 20}));
  // 15 - 5 leaves exactly 10, which is enough for the second action; the third follows in the same
  // call and overwrites its 2 with 3.
  EXPECT_EQ(mv.script_step(5, p, m, t), 0);
  EXPECT_EQ(mv.aux, 3) << "both fire once 10 are left";
  // Used up exactly: -1, and the script finishes with nothing left.
  EXPECT_EQ(mv.script_step(10, p, m, t), -1);
  EXPECT_EQ(p, (vm::MovePos{3, 1, 50, 20}));
}

TEST(Manoeuvre, DrivingAScriptToItsEnd) {
  const auto t = table();
  sim::world::Maneuvers m;
  // The second step turns by 2 on entry, from east to south, but its action is due at 0 and so
  // waits for the step's end.
  m.scripts.push_back({sim::world::ScriptStep{{}, 30, 0}, sim::world::ScriptStep{{{5, 2, 0}}, 20, 2}});
  auto mv = mover();
  mv.waypoints.push_back(Waypoint{Pos::at(9, 3, 30, 60), 0, 0, 0, 0, 1});
  mv.script_start(0, m, t);
  vm::MovePos p{3, 1, 10, 20};
  // 30 east, then a quarter turn south for 20; 5 are left over.
  EXPECT_EQ(mv.drive_script(55, p, 1, m, t), 5);
  EXPECT_EQ(mv.dir, 4);
  EXPECT_EQ(mv.wait, 2) << "the second step's wait action fired at its end";
  EXPECT_EQ(mv.waypoints.size(), 1u);
  EXPECT_EQ(mv.flags & 2, 0u);
  EXPECT_EQ(p.sx, 30) << "the next straight goal south sets the lane offset";
  // The first step took sx from 10 to 40 before the goal's 30 replaced it. sy is the plain sum 20
  // + 20, as it lies along the new direction.
  EXPECT_EQ(p.sy, 40);

  // A script number beyond the list finishes at once.
  auto none = mover();
  none.script_start(9, m, t);
  EXPECT_EQ(none.step_left, 0);
  vm::MovePos q{3, 1, 60, 20};
  EXPECT_EQ(none.drive_script(17, q, 1, m, t), 17);
  EXPECT_TRUE(none.waypoints.empty());
  EXPECT_EQ(q.sy, 24) << "no waypoint left: the lane position along x";
}

TEST(Manoeuvre, StraightToAWaypointBehindIsAJump) {
  auto mv = mover();
  // The vehicle faces east in tile 3 and the first goal is in tile 2, so driving on could not
  // reach it. The position is set outright and the 7 units come back unused.
  mv.waypoints = {Waypoint{Pos::at(2, 1, 48, 20), 0, 0, 0, 1, 0}, Waypoint{Pos::at(2, 5, 48, 20), 0, 0, 1, 0, 1}};
  vm::MovePos p{3, 1, 10, 20};
  EXPECT_EQ(mv.drive_straight(7, p, true, 0x80), 7);
  EXPECT_EQ(p, (vm::MovePos{2, 1, 48, 20}));
  EXPECT_EQ(mv.dir, 2);
  ASSERT_EQ(mv.waypoints.size(), 1u);
  EXPECT_EQ(mv.waypoints[0].b9, 1) << "lane byte 128: bit 1 cleared";
  // Ahead: moves and stops short; reached exactly gives -1.
  EXPECT_EQ(mv.drive_straight(96, p, false, 0), 0);
  // A tile is 96 units across, so 96 to the south is one tile further at the same offset. From
  // there to tile 5 is 3 * 96 = 288, the exact hit tested next.
  EXPECT_EQ(p, (vm::MovePos{2, 2, 48, 20}));
  EXPECT_EQ(mv.dir, 4);
  EXPECT_EQ(mv.drive_straight(288, p, false, 0), -1);
  EXPECT_TRUE(mv.waypoints.empty());
  // Without a waypoint the distance is not handed back: the result is 0, not 5.
  EXPECT_EQ(mv.drive_straight(5, p, false, 0), 0);
}

}  // namespace

namespace {

TEST(Manoeuvre, TheInstalledScriptsPlayToTheirEnd) {
  test_support::SynthInstall install;
  const auto bytes = install.game.read("Graphics/VehicleScript.vs", formats::FileKind::table);
  ASSERT_TRUE(bytes);
  const auto file = formats::vehscript::parse(*bytes);
  ASSERT_TRUE(file) << file.error().display();
  const auto m = sim::world::Maneuvers::from_scripts(*file);
  // Scripts 0 to 11 are played below. A number beyond the list finishes at once, so a short list
  // would let the loop pass without playing anything.
  ASSERT_GE(m.scripts.size(), 12u);
  EXPECT_FALSE(m.steps(5).empty());
  std::set<std::uint8_t> types;
  for (const auto& s : m.scripts)
    for (const auto& st : s)
      for (const auto& a : st.actions) types.insert(a.type);
  for (std::uint8_t t : {0, 1, 2, 3, 5, 7}) EXPECT_TRUE(types.contains(t)) << int(t);
  const auto t = table();
  for (std::uint16_t n = 0; n < 12; ++n) {
    auto mv = mover();
    mv.script_start(n, m, t);
    vm::MovePos p{3, 1, 10, 20};
    std::int32_t left = 0;
    // The script's end empties the list and so ends the loop. The limit of 400 ticks turns a
    // script that never ends into a failed check instead of a hang.
    for (int tick = 0; tick < 400 && !mv.waypoints.empty(); ++tick) left = mv.drive_script(50, p, 1, m, t);
    EXPECT_TRUE(mv.waypoints.empty()) << "script " << n;
    EXPECT_GE(left, 0);
    EXPECT_EQ(mv.flags & 2, 0u) << "script " << n;
  }
}

TEST(Manoeuvre, TheInstalledManoeuvresKeepToTheStreet) {
  // Each manoeuvre the driving code plays, from where it plays it, at the
  // junction of blocks (1, 1) to (2, 2) of the synthetic street city: lanes
  // x = 9 south, x = 10 north, y = 9 west, y = 10 east, the junction tiles
  // (9..10, 9..10). A turn starts half a tile before its bend; the straight
  // goal after it sets the lane offset at its end.
  const auto file = formats::vehscript::parse(synth::vehicle_script_file());
  ASSERT_TRUE(file) << file.error().display();
  const auto m = sim::world::Maneuvers::from_scripts(*file);
  const auto plan = synth::StreetPlan::of(40, 32);
  const auto t = table();
  auto straight = [](Pos p, std::int8_t dx, std::int8_t dy) { return Waypoint{p, 0, 0, 0, dx, dy}; };
  auto stop = [](Pos p) { return Waypoint{p, 2, 1, 0, 0, 0}; };
  struct Case {
    const char* what;
    std::uint16_t script;
    Pos start;
    std::uint8_t dir;
    // Empty for the pull-outs: nothing follows the marker, so the list must end empty.
    std::optional<Waypoint> next;
    Pos end;
    std::uint8_t end_dir;
  };
  const Case cases[] = {
      {"left, south to east", 1, Pos::at(9, 9, 72, 72), 4, straight(Pos::at(14, 10, 24, 24), 1, 0),
       Pos::at(10, 10, 24, 24), 2},
      {"left, north to west", 1, Pos::at(10, 10, 24, 24), 0, straight(Pos::at(5, 9, 72, 72), -1, 0),
       Pos::at(9, 9, 72, 72), 6},
      {"left, west to south", 1, Pos::at(10, 9, 24, 72), 6, straight(Pos::at(9, 14, 72, 48), 0, 1),
       Pos::at(9, 10, 72, 24), 4},
      {"fast left, east to north", 7, Pos::at(9, 10, 72, 24), 2, straight(Pos::at(10, 5, 24, 72), 0, -1),
       Pos::at(10, 9, 24, 72), 0},
      {"fast right, south to west", 6, Pos::at(9, 9, 72, 24), 4, straight(Pos::at(5, 9, 72, 72), -1, 0),
       Pos::at(9, 9, 24, 72), 6},
      {"fast right, north to east", 6, Pos::at(10, 10, 24, 72), 0, straight(Pos::at(14, 10, 24, 24), 1, 0),
       Pos::at(10, 10, 72, 24), 2},
      {"right, south to west", 0, Pos::at(9, 9, 72, 24), 4, straight(Pos::at(5, 9, 72, 72), -1, 0),
       Pos::at(9, 9, 72, 72), 4},
      {"pulling in at a stop", 2, Pos::at(9, 7, 72, 24), 4, stop(Pos::at(9, 7, 72, 24)), Pos::at(9, 7, 72, 36), 4},
      {"pulling in at a stop point", 8, Pos::at(9, 7, 72, 48), 4, stop(Pos::at(9, 7, 72, 48)), Pos::at(9, 7, 72, 60),
       4},
      {"to the stop across the street", 4, Pos::at(9, 7, 72, 24), 4, stop(Pos::at(10, 7, 24, 72)),
       Pos::at(10, 7, 24, 24), 0},
      {"pulling out", 3, Pos::at(9, 7, 72, 24), 4, std::nullopt, Pos::at(9, 7, 72, 48), 4},
      {"the straight pull-out", 9, Pos::at(9, 7, 72, 24), 4, std::nullopt, Pos::at(9, 7, 72, 72), 4},
      {"round a vehicle stopped ahead", 5, Pos::at(9, 6, 72, 95), 4, straight(Pos::at(9, 8, 72, 48), 0, 1),
       Pos::at(9, 7, 72, 95), 4},
  };
  for (const Case& c : cases) {
    // In short pieces, every place on the way on a street; and in one go.
    for (const std::int32_t piece : {5, 400}) {
      auto mv = mover(c.dir);
      mv.waypoints = {Waypoint{Pos::none(), 1, static_cast<std::uint8_t>(c.script), 0, 0, 0}};
      if (c.next) mv.waypoints.push_back(*c.next);
      mv.script_start(c.script, m, t);
      auto p = vm::MovePos::from(c.start);
      // script_start has to set bit 2 of flags, or the vehicle would never leave its start. The
      // loop watches that bit and not the list, because the next waypoint stays queued. Distance
      // left over at the end is dropped, so pieces of 5 and of 400 must finish at the same place.
      for (int call = 0; call < 400 && (mv.flags & 2); ++call) {
        mv.drive_script(piece, p, 1, m, t);
        ASSERT_TRUE(plan.street(p.x, p.y)) << c.what << ": off the street at " << p.pos().debug();
      }
      EXPECT_EQ(mv.flags & 2, 0u) << c.what;
      EXPECT_EQ(p.pos(), c.end) << c.what << " in pieces of " << piece;
      EXPECT_EQ(mv.dir, c.end_dir) << c.what;
      EXPECT_EQ(mv.waypoints.size(), c.next ? 1u : 0u) << c.what;
    }
  }
}

}  // namespace
