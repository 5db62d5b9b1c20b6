#include "game/organiser/base/update.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "pages/saves_fx.hpp"

namespace game::organiser {
namespace {

using confirm::Ask;
using K = Ask::Kind;
using Out = OrgOutcome::Kind;

struct Update : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  std::vector<std::string> calls;
  void SetUp() override { s.world.week = 3; }
  // One update with a team-name editor of no lieutenant: the update syncs
  // the team field first, which drops it.
  Out step() {
    o.people.team_editor.emplace().lt = 9999;
    const std::size_t before = calls.size();
    const Out out = o.update(s).kind;
    if (!o.people.team_editor) calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(before), "team_sync");
    return out;
  }
  Ask::Kind top() const { return o.boxes.back().kind.kind; }
};

TEST_F(Update, EndTurnButtonRunsThroughTheWeekStartBoxToClose) {
  o.end_turn = 4;
  EXPECT_EQ(step(), Out::Stay);
  EXPECT_EQ(o.end_turn, 3);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(top(), K::BeginWeek);
  EXPECT_EQ(o.boxes[0].title, "Week 4");
  EXPECT_EQ(o.boxes[0].style, 4);
  o.box_enter(s);  // confirms: the saving box
  EXPECT_EQ(o.end_turn, 5);
  EXPECT_EQ(o.boxes.back().kind, Ask::in_slot(2));
  EXPECT_EQ(step(), Out::Stay);  // the saving box is drawn once
  EXPECT_EQ(o.end_turn, 6);
  EXPECT_EQ(step(), Out::Autosave);
  EXPECT_EQ(step(), Out::Autosave);
  o.autosave_done(true);
  EXPECT_TRUE(o.boxes.empty());
  EXPECT_EQ(o.end_turn, 7);
  EXPECT_EQ(step(), Out::Close);
  EXPECT_EQ(o.end_turn, 0);
  EXPECT_EQ(calls, std::vector<std::string>(5, "team_sync"));
}

// The pages record their state (the lieutenant pages' tail may put a plan
// back in the world) in the update, before the frame is drawn; not on the
// frame that closes the organiser.
TEST_F(Update, PagesSettleAfterTheUpdateWhileTheOrganiserStays) {
  o.tail_pending = true;
  EXPECT_EQ(step(), Out::Stay);
  EXPECT_FALSE(o.tail_pending);  // the tail ran
  o.tail_pending = true;
  o.end_turn = 7;
  EXPECT_EQ(step(), Out::Close);
  EXPECT_TRUE(o.tail_pending);
  EXPECT_EQ(calls, (std::vector<std::string>{"team_sync", "team_sync"}));
}

TEST_F(Update, QuitWithAFailedAutosaveLeavesAfterTheErrorBox) {
  o.save_on_end = true;
  o.end_turn = 4;
  EXPECT_EQ(step(), Out::Stay);
  EXPECT_EQ(o.end_turn, 5);
  EXPECT_EQ(o.boxes.back().kind, Ask::in_slot(2));
  EXPECT_EQ(step(), Out::Stay);
  EXPECT_EQ(step(), Out::Autosave);
  o.autosave_done(false);
  EXPECT_EQ(o.end_turn, 8);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(top(), K::AutosaveError);
  EXPECT_EQ(step(), Out::Stay);  // the organiser stays open with the box
  o.box_close(s, o.boxes[0].id);
  EXPECT_EQ(o.end_turn, 7);
  EXPECT_EQ(step(), Out::Leave);
}

TEST_F(Update, AutosaveDoneOutsideItsStateDoesNothing) {
  o.end_turn = 3;
  o.autosave_done(false);
  EXPECT_TRUE(o.boxes.empty());
  EXPECT_EQ(o.end_turn, 3);
}

TEST_F(Update, WeekLimitTitleNamesTheTotal) {
  s.world.objective_kind = 3;
  s.world.game.settings.power_goal = 20;
  o.end_turn = 4;
  step();
  EXPECT_EQ(o.boxes[0].title, "Week 4 of 20");
}

TEST_F(Update, NewCityOfAMenuGameGoesToTheMainLoop) {
  o.page = Page::Options;
  s.leader.emplace();
  s.world.tutorial = 1;
  o.pages.options_action = pages::OptionsAction{pages::OptionsAction::Kind::NewCity, 0};
  o.pages.options_action_shown = true;
  const OrgOutcome r = o.update(s);
  EXPECT_EQ(r.kind, Out::NewCity);
  EXPECT_EQ(r.start, 6);
}

TEST_F(Update, OtherPagesIgnorePendingWork) {
  o.pages.options_action = pages::OptionsAction{pages::OptionsAction::Kind::Save, 0};
  EXPECT_EQ(step(), Out::Stay);
  EXPECT_FALSE(o.pages.options_action_shown);
}

// Saving from the frame update, into a save folder of the working folder.
struct UpdateSaving : saves_fx::Saves {
  session::Session s = running(3);
  Organiser o = Organiser::make();
  void SetUp() override {
    s.world.objective_kind = 0;
    o.saves.folders = [this] { return folders; };
    o.page = Page::Options;
  }
};

TEST_F(UpdateSaving, SaveShowsOneFrameFirstThenSavesUnderTheWeekName) {
  o.pages.options.quit_asked = true;
  o.pages.options_action = pages::OptionsAction{pages::OptionsAction::Kind::Save, 2};
  EXPECT_EQ(o.update(s).kind, Out::Stay);
  EXPECT_FALSE(o.pages.options.quit_asked);  // no slot-0 box open
  EXPECT_TRUE(o.pages.options_action);
  EXPECT_FALSE(std::filesystem::exists(folders.user));
  EXPECT_EQ(o.update(s).kind, Out::Stay);
  EXPECT_FALSE(o.pages.options_action);
  EXPECT_EQ(names(folders.user), std::vector<std::string>{"Week 4.03"});
  EXPECT_EQ(o.status, "Saved " + (folders.user / "Week 4.03").string());
  EXPECT_EQ(o.pages.options.panel, pages::OptPanel::Save);
  std::filesystem::remove(folders.user / "Week 4.03");
  EXPECT_EQ(o.update(s).kind, Out::Stay);  // the work is not repeated
  EXPECT_TRUE(names(folders.user).empty());
}

TEST_F(UpdateSaving, FailedSaveTellsWithABox) {
  saves_fx::NoWrite no_write;
  o.saves.fs = &no_write;
  o.status = "old";
  o.pages.options.save_name = "bad";
  o.pages.options_action = pages::OptionsAction{pages::OptionsAction::Kind::Save, 0};
  o.pages.options_action_shown = true;
  testing::internal::CaptureStderr();
  o.update(s);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(err.starts_with("save: ") && err.ends_with("\n")) << err;
  EXPECT_NE(err.find("bad.01"), std::string::npos) << err;
  EXPECT_EQ(o.status, "");
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.boxes.back().kind.kind, K::Info);
  EXPECT_EQ(o.boxes[0].style, 9000);
  EXPECT_TRUE(names(folders.user).empty());
}

}  // namespace
}  // namespace game::organiser

namespace game::organiser {
namespace {

// A tutorial's first week opens with the text the tutorial list gives its
// file (the folder and the letter case of the name aside); a later week, a
// game that is no tutorial, or a file the list does not name opens none.
TEST(TutorialBox, TheFirstWeekOfATutorialShowsItsText) {
  struct Case {
    const char* name;
    std::uint8_t tutorial;
    std::uint32_t week;
    const char* file;
    bool shown;
  };
  for (const Case& c : {Case{"first week", 1, 0, "Tutorials\\tutorial0.TUT", true},
                        Case{"second week", 1, 1, "Tutorials\\tutorial0.TUT", false},
                        Case{"no tutorial", 0, 0, "Tutorials\\tutorial0.TUT", false},
                        Case{"not listed", 1, 0, "Tutorials/Other.tut", false}}) {
    session::Session s;
    s.world.tutorial = c.tutorial;
    s.world.week = c.week;
    s.world.tutorial_file = c.file;
    s.world.tables.tutorials = {{"Tutorial 1: The street", "Welcome, boss.\nPress E.", "Tutorial0.tut"}};
    Organiser o = Organiser::make();
    o.diplomacy_box(s);
    const auto it = std::find_if(o.boxes.begin(), o.boxes.end(),
                                 [](const confirm::OrgBox& b) { return b.kind.kind == confirm::Ask::Kind::Info; });
    ASSERT_EQ(it != o.boxes.end(), c.shown) << c.name;
    if (c.shown) {
      EXPECT_EQ(it->text, "Welcome, boss.\nPress E.");
      EXPECT_EQ(it->title, "Tutorial 1: The street");
    }
  }
}

}  // namespace
}  // namespace game::organiser
