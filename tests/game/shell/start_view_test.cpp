/*
 * Checks the view state that start-up options give the game. A comma-separated overlay list
 * becomes a bit set, a command line becomes a StartView, and take_start_view spreads that state
 * over the interface state, the popup strip switch and the stored copy. The last test builds a
 * small world and reads the demo messages back from its log. The stored view and the strip switch
 * outlive a single call, so the test that changes them saves the first and guards the second.
 */
#include "game/shell/start_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/loop/main_loop.hpp"
#include "game/windows/popups.hpp"
#include "sim/news/message_log.hpp"
#include "sim/support/log_fx.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using game::shell::StartView;
using namespace game::shell::overlay;
using sim::world::object::Class;
using sim::world::object::ObjId;

TEST(StartView, OverlayNamesAndWhatTheyClear) {
  struct Case {
    const char* list;
    std::uint32_t want;
  };
  // Names count from left to right, and a later one can clear an earlier one: in "crime, land
  // ,events" land removes crime, then events joins land. Blanks round a name are dropped, an
  // unknown name such as foo leaves the set as it was, and a capital letter makes a name unknown.
  for (const Case& c : {
           Case{"crime, land ,events", LAND | EVENTS},
           Case{"land,land", LAND},
           Case{"land,foo", LAND},
           Case{"land,crime,land", CRIME},  // the second land was given before
           Case{"security,hostility", HOSTILITY},
           Case{"hostility,crime", CRIME},
           Case{"crime,security", SECURITY},
           Case{"controlled,types", TYPES},
           Case{"types,controlled", CONTROLLED},
           Case{"lieutenant,territory,events,controlled,land", LIEUTENANT | TERRITORY | EVENTS | CONTROLLED | LAND},
           Case{"Land,", 0},
           Case{"", 0},
       })
    EXPECT_EQ(game::shell::overlay_set(c.list), c.want) << c.list;
}

TEST(StartView, OptionsGiveTheInitialViewState) {
  struct Case {
    std::vector<std::string> args;
    StartView want;
  };
  const StartView none;
  auto with = [&](auto change) {
    StartView v = none;
    change(v);
    return v;
  };
  const std::vector<Case> cases = {
      {{}, none},
      {{"--building-buttons"}, with([](StartView& v) { v.building_buttons = true; })},
      {{"--no-popup-strip"}, with([](StartView& v) { v.popup_strip = false; })},
      {{"--debug-info", "--people"}, with([](StartView& v) { v.debug_info = v.people = true; })},
      {{"--demo-msg"}, with([](StartView& v) { v.demo_msg = true; })},
      {{"--overlay", "crime, land ,events"}, with([](StartView& v) { v.overlays = LAND | EVENTS; })},
      {{"--overlay", "land", "--overlay", "crime"}, with([](StartView& v) { v.overlays = LAND; })},
      {{"--overlay"}, none},  // the last argument has no value
      {{"--biz-type", "-4", "--biz-mode", "+255"}, with([](StartView& v) {
         // A sign is read in both options, but biz_mode ends at 255 and takes no negative number,
         // so 256 and -1 below leave the default.
         v.biz_type = -4;
         v.biz_mode = 255;
       })},
      {{"--biz-type", "x", "--biz-type", "3"}, none},  // the first decides and does not read
      {{"--biz-mode", "256"}, none},
      {{"--biz-mode", "-1"}, none},
      {{"--biz-type", "2147483648"}, none},
      {{"--PEOPLE", "--Demo-msg"}, none},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"tolvane"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(game::shell::start_view(args), c.want) << base::cat(c.args.size(), " arguments, first ",
                                                                  c.args.empty() ? "" : c.args[0]);
  }
}

TEST(StartView, TheInterfaceStateTakesItsPartAndTheRestIsStored) {
  // The stored view is shared by the whole process; it is read before the call and put back on the
  // last line.
  const StartView before = game::shell::stored();
  StartView v;
  v.building_buttons = true;
  v.popup_strip = false;
  v.debug_info = true;
  v.people = true;
  v.overlays = TERRITORY;
  v.biz_type = 7;
  v.biz_mode = 2;
  game::loop::Ui ui;
  // STRIP_ON lives outside ui, so the guard has to exist before take_start_view switches it off.
  const game::windows::person_popup::StripGuard strip;
  game::loop::main_loop::take_start_view(ui, v);
  EXPECT_FALSE(game::windows::person_popup::STRIP_ON);
  EXPECT_EQ(ui.view_flags, TERRITORY);
  EXPECT_TRUE(ui.debug_info);
  EXPECT_TRUE(ui.people);
  EXPECT_EQ(ui.biz_type, 7);
  // The stored copy is the whole view, with fields such as biz_mode that the checks on ui leave
  // out.
  EXPECT_EQ(game::shell::stored(), v);
  game::shell::store(before);
}

// The demo messages of the player's gang go to its log: under attack (kind
// 0), then a fight (kind 2), at the gang object's place; the gang's own
// gang word names the log for a gang, the player's slot for anything else.
TEST(StartView, DemoMessagesForThePlayersGang) {
  struct Case {
    const char* name;
    Class cls;
    std::int16_t x;
    std::uint32_t player;
    std::vector<std::string> want;
  };
  for (const Case& c : {
           Case{"a gang records its own", Class::Gang, 3, 1,
                {"slot 4 kind 0 from 1 at 3,2", "slot 4 kind 2 from 1 at 3,2"}},
           Case{"another class: the player's", Class::Civilian, 3, 1,
                {"slot 1 kind 0 from 1 at 3,2", "slot 1 kind 2 from 1 at 3,2"}},
           Case{"off the map", Class::Gang, -1, 1, {}},
           Case{"past the slots", Class::Gang, 3, 5, {}},
       }) {
    sim::world::World w = world_fx::world_of({world_fx::person(Class::Gang, 0, 0), world_fx::person(c.cls, c.x, 2)});
    w.game.city.width = w.game.city.height = 4;
    // Only a person with this part has a gang word; the 4 in it is what sends the first case to
    // slot 4 instead of the player's slot 1.
    if (auto* member = w.objects.get_mut(1)->data.part<formats::save::objects::person::HoodBase>()) member->flags = 4;
    // Slot 1 alone leads to object 1, the person of the case, so player 1 gives "from 1"; player 5
    // is one past the last slot.
    for (ObjId g : {0u, 1u, 0u, 0u, 0u}) {  // five slots, so that slot 4 has a log
      sim::world::GangSlot slot;
      slot.gang = g;
      w.gang_slots.push_back(slot);
    }
    game::shell::demo_messages(w, c.player);
    EXPECT_EQ(log_fx::logged(w), c.want) << c.name;
  }
}

}  // namespace
