/*
 * Checks the box that names the computer gangs still to come during a week's processing. Hand-made
 * gang lists test waiting_text alone; four_gangs then builds a world from which waiting_gangs must
 * derive the same kind of list, and waiting_box turns that into a placed box or none, by the step
 * in WeekProc. The last test covers the lookup of a gang by its slot.
 */
#include "game/session/weekproc.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/gfx/art.hpp"
#include "game/session/session.hpp"
#include "game/ui/msgbox.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace game::session::weekproc;

std::vector<std::uint8_t> b(std::string_view s) { return {s.begin(), s.end()}; }

TEST(WeekProcBox, ListsTheComputerGangsStillToCome) {
  const std::vector<WaitingGang> gangs = {
      {b("Player"), true, false}, {b("Reds"), true, true}, {b("Blues"), true, true}, {b("Golds"), true, true}};
  EXPECT_EQ(waiting_text(0, gangs), "Waiting for computer gangsters:\n\nReds\nBlues\nGolds");
  EXPECT_EQ(waiting_text(4, gangs), "Waiting for computer gangsters:\n\nReds\nBlues\nGolds");
  // By step 6 Reds has dropped off the list, and by 8 nobody is left. Each name brings its own
  // leading newline, so the bare heading ends in one newline, not two.
  EXPECT_EQ(waiting_text(6, gangs), "Waiting for computer gangsters:\n\nBlues\nGolds");
  EXPECT_EQ(waiting_text(8, gangs), "Waiting for computer gangsters:\n");

  std::vector<WaitingGang> out = gangs;
  out[2].alive = false;
  // 25 letters, of which the box shows the first 20, A to T.
  out[3].name = b("ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(waiting_text(0, out), "Waiting for computer gangsters:\n\nReds\nABCDEFGHIJKLMNOPQRST");
}

TEST(WeekProcBox, NamesAndPlacement) {
  // The name ends at the zero byte, and the single byte 0xE9 comes out as two bytes of UTF-8.
  EXPECT_EQ(text(std::vector<std::uint8_t>{'C', 'a', 'f', 0xE9, 0, 'x'}), "Caf\xC3\xA9");
  EXPECT_EQ(text({}), "");
  EXPECT_EQ(centred(640, 140), 250);
  EXPECT_EQ(centred(141, 140), 0);
  EXPECT_EQ(centred(100, 141), -21);  // rounds down
}

// Four gangs: slot 0 the player's, 1 to 3 the computer's; slot 2 out of
// the game; slot 3's name fills its field and runs on.
game::session::Session four_gangs() {
  using sim::world::object::Class;
  std::vector<sim::world::object::Object> objs;
  const char* names[] = {"Player", "Reds", "Blues", "ABCDEFGHIJKLMN"};
  for (std::uint32_t g = 0; g < 4; ++g) {
    auto o = world_fx::obj(Class::Gang, 500 + g);
    auto* gang = o.data.get<Class::Gang>();
    std::copy_n(names[g], std::min<std::size_t>(std::strlen(names[g]), 14), gang->first_name.begin());
    // The 14 letters before these leave no room for a zero in first_name, so reading goes on here:
    // 14 + 6 gives the 20 letters the box shows.
    if (g == 3) std::copy_n("OPQRSTUVWXY", 11, gang->second_name.begin());
    gang->out_of_game = g == 2 ? 1 : 0;
    objs.push_back(std::move(o));
  }
  game::session::Session s;
  s.world = world_fx::world_of(std::move(objs));
  for (std::uint32_t g = 0; g < 4; ++g) {
    s.world.gang_slots.emplace_back();
    s.world.gang_slots.back().gang = g;
    s.world.computer_gangs[g] = g == 0 ? 0 : 1;
  }
  return s;
}

TEST(WeekProcBox, TheWaitingBoxOfTheWorldsGangs) {
  const game::session::Session s = four_gangs();
  const std::vector<WaitingGang> gangs = waiting_gangs(s.world);
  ASSERT_EQ(gangs.size(), 4u);
  EXPECT_EQ(waiting_text(0, gangs), "Waiting for computer gangsters:\n\nReds\nABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(sim::week::gang_data(s.world, 1).first_name[0], 'R');

  game::gfx::Art art;
  WeekProc p;
  auto box = game::ui::msgbox::waiting_box(art, p, s.world, 640, 480);
  ASSERT_TRUE(box);
  // Only the wrapped lines are compared with this box, so its position of 100, 100 does not
  // matter.
  const auto laid = game::ui::msgbox::MsgBox::make(art, 100, 100, 140, 3, waiting_text(0, gangs), 9003);
  EXPECT_EQ(box->lines, laid.lines);
  EXPECT_TRUE(box->buttons.empty());
  EXPECT_EQ(box->w, 140);
  EXPECT_EQ(box->x, (640 - 140) / 2);
  EXPECT_EQ(box->y, (480 - box->h) >> 1);
  // At step 8 the list is already empty but the box still stands; it goes at 9.
  p.step = 8;
  EXPECT_TRUE(game::ui::msgbox::waiting_box(art, p, s.world, 640, 480));
  p.step = 9;
  EXPECT_FALSE(game::ui::msgbox::waiting_box(art, p, s.world, 640, 480));
}

TEST(WeekProcBoxDeathTest, AGangSlotWithoutAGangStops) {
  game::session::Session s = four_gangs();
  s.world.gang_slots[1].gang = s.world.add_object(sim::world::object::Class::Civilian,
                                                  world_fx::obj(sim::world::object::Class::Civilian, 9).data);
  EXPECT_DEATH(sim::week::gang_data(s.world, 1), "gang slot holds a gang");
  EXPECT_DEATH(sim::week::gang_data(s.world, 4), "gang slot 4 out of range");
}

}  // namespace
