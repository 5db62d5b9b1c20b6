/*
 * Sends button clicks to page_click and checks what they leave in the organiser: newspaper and
 * graph state, map view, option panels, confirmation boxes and sound settings. A click is a kind
 * with a number, and a number out of range must leave everything alone. Actions that would lose
 * something only raise a box here, so the tests read the box list rather than an effect. The
 * fixture replaces the save folder lookup with a temporary folder and counts its use.
 */
#include "game/organiser/pages/clicks.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/maps/clicks.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/sound.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/core/divergence.hpp"
#include "sim/week/access.hpp"
#include "support/scoped.hpp"
#include "support/street_world.hpp"

namespace game::organiser::pages {
namespace {

using K = PgBtn::Kind;
using Ask = confirm::Ask;

struct Clicks : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  test_support::TempDir saves;  // the user's save folder
  std::size_t looked = 0;       // how often the save folders were looked up
  // The preferences are shared beyond this fixture, so they are copied before a test changes them
  // and written back in TearDown.
  shell::prefs::Prefs saved = shell::prefs::get();

  void SetUp() override {
    o.saves.folders = [this] {
      ++looked;
      return Folders{saves.path(), std::nullopt};
    };
  }
  void TearDown() override { shell::prefs::update([this](shell::prefs::Prefs& p) { p = saved; }); }
  OrgOutcome click(K k, std::int64_t v = 0) { return page_click(o, s, {k, v}); }
  // Lists the kinds of the open boxes in order, so one comparison checks both which boxes are open
  // and how many.
  std::vector<Ask::Kind> asks() const {
    std::vector<Ask::Kind> out;
    for (const auto& b : o.boxes) out.push_back(b.kind.kind);
    return out;
  }
};

TEST_F(Clicks, NewspaperAndGraphsButtons) {
  EXPECT_EQ(click(K::Section, 3), OrgOutcome::stay());
  ASSERT_TRUE(o.pages.news);  // an empty paper
  EXPECT_TRUE(o.pages.news->section_view);
  EXPECT_EQ(o.pages.news->section, 3u);
  EXPECT_EQ(o.pages.news->paper, sim::news::Newspaper{});
  click(K::Article, 1);
  EXPECT_EQ(o.pages.news->column, 0u);  // no columns
  o.pages.news->columns[3] = {"a", "b", "c"};
  // Steps are clamped to the section's columns: from 0 a step of 5 ends on 2, the last of three,
  // and a step of -5 goes back to 0.
  click(K::Article, 5);
  EXPECT_EQ(o.pages.news->column, 2u);
  click(K::Article, -5);
  EXPECT_EQ(o.pages.news->column, 0u);
  click(K::Article, 1);
  click(K::Section, 6);
  EXPECT_FALSE(o.pages.news->section_view);
  // Turning to the front page leaves the column at 1; it is the next step that finds no columns
  // and sets it to 0.
  EXPECT_EQ(o.pages.news->column, 1u);
  click(K::Article, 1);  // the front page has no columns to step through
  EXPECT_EQ(o.pages.news->column, 0u);
  click(K::Section, 3);
  EXPECT_EQ(o.pages.news->column, 0u);

  click(K::GraphCat, 5);
  click(K::GraphBar, 0);
  click(K::GraphAll, 0);
  EXPECT_EQ(o.pages.graph_cat, 5u);
  EXPECT_FALSE(o.pages.graph_bars || o.pages.graph_all);
}

TEST_F(Clicks, PayloadsOutOfRangeDoNothing) {
  // Earlier tests may have added to this count, so only the difference is checked: one note for
  // each of the six bad payloads.
  const std::uint64_t before = sim::core::divergence::count(PAYLOAD_NOTE);
  for (const PgBtn b : {PgBtn{K::Section, 7}, PgBtn{K::CdMode, 3}, PgBtn{K::CdTrack, -1}, PgBtn{K::Slot, 12},
                        PgBtn{K::OptPanel, 9}, PgBtn{K::GraphCat, 7}}) {
    EXPECT_EQ(page_click(o, s, b), OrgOutcome::stay());
  }
  // A bad section must not even create the paper, nor a bad slot look up the folders.
  EXPECT_FALSE(o.pages.news);
  EXPECT_EQ(looked, 0u);
  EXPECT_EQ(sim::core::divergence::count(PAYLOAD_NOTE), before + 6);
}

TEST_F(Clicks, MapsPageButtons) {
  // A 12 x 9 block city with the player's headquarters at tile (5, 5); the
  // maps page's plan 60 x 40, unscrolled.
  s.world = test_support::tile_world(12, 9);
  plan_fx::add_gang(s.world, 0);
  // Centring on tile 5 gives (5 * 96 + 48) / 15 = 35 in whole pixels. Less half of the 60 x 40
  // plan, the scroll becomes 5 across and 15 down.
  sim::week::gang_data_mut(s.world, 0).pos_2d0.x = 5;
  sim::week::gang_data_mut(s.world, 0).pos_2d0.y = 5;
  const views::plan::View plan{40, 60, 60, 40, 0, 0};
  using Plan = std::optional<views::plan::View>;
  struct Case {
    PgBtn b;
    Page from;
    Page page;
    // The overlays, the pick mark and the plan after.
    std::uint32_t overlays = 0;
    bool pick = false;
    std::pair<std::int32_t, std::int32_t> scroll{0, 0};
  };
  const Case cases[] = {
      {{K::MapOverlay, 4}, Page::Lieutenants, Page::Maps, views::plan::toggle(0, maps::OVERLAY_OF_BUTTON[4])},
      {{K::MapTool, 1}, Page::Lieutenants, Page::Maps, 0, true},
      {{K::MapTool, 2}, Page::Lieutenants, Page::Maps, 0, false, {(5 * 96 + 48) / 15 - 30, (5 * 96 + 48) / 15 - 20}},
      {{K::MapTool, 0}, Page::Lieutenants, Page::Maps},
      {{K::ClosePage, 0}, Page::Accountant, Page::Accountant},  // entered again on its map
      {{K::ClosePage, 0}, Page::Lawyer, Page::Lawyer},
      {{K::ClosePage, 0}, Page::Gangs, Page::Gangs},
      {{K::ClosePage, 0}, Page::Recruit, Page::Lieutenants},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.b.kind) * 10 + static_cast<int>(c.from));
    o = Organiser::make();
    // The fresh record has lost the counting folder lookup, so it is installed again.
    SetUp();
    looked = 0;
    o.page = Page::Maps;
    o.map_return_page = c.from;
    o.reports.zoom = true;
    o.pages.map_view = plan;
    // Both sides start at 5 so that a switch to 2, the map side, shows. Only the page returned to
    // may switch.
    o.money.acc_side = o.money.law_side = 5;
    page_click(o, s, c.b);
    EXPECT_EQ(looked, 0u);
    EXPECT_EQ(o.money.acc_side, c.page == Page::Accountant ? 2 : 5);
    EXPECT_EQ(o.money.law_side, c.page == Page::Lawyer ? 2 : 5);
    EXPECT_EQ(o.page, c.page);
    EXPECT_EQ(o.overlay_bits, c.overlays);
    EXPECT_EQ(o.pages.plan_pick.has_value(), c.pick);
    if (o.page == Page::Maps) {
      const Plan after = o.pages.map_view;
      ASSERT_TRUE(after);
      EXPECT_EQ((std::pair{after->off_x, after->off_y}), c.scroll);
    }
    // Zoom stays on for the overlay button and for tools 1 and 2. Tool 0 and closing the page,
    // which both carry 0, switch it off.
    EXPECT_EQ(o.reports.zoom, c.b.kind == K::MapOverlay || c.b.value == 1 || c.b.value == 2);
  }
  // This reads the record left by the last case, so the return from Recruit has to stay last in
  // the table.
  EXPECT_TRUE(o.people.side_panel == 2 && o.tail_pending);  // back on the lieutenants with the map
  o.map_return_page = Page::Gangs;
  o.people.gangs_plan = false;
  click(K::ClosePage);
  EXPECT_TRUE(o.people.gangs_map && o.people.gangs_plan);
}

TEST_F(Clicks, OptionPanelsSwitchAndForget) {
  o.pages.options.chosen_slot = 2;
  o.pages.options.save_name = "x";
  o.pages.options.test_sfx = true;
  // Knob 0 is a real knob here: the field is optional, and the check below asks whether it is
  // empty, not whether it is zero.
  o.pages.options.knob_drag = 0;
  click(K::OptPanel, static_cast<std::int64_t>(OptPanel::Save));
  EXPECT_EQ(o.pages.options.panel, OptPanel::Save);
  EXPECT_FALSE(o.pages.options.chosen_slot || o.pages.options.save_name || o.pages.options.knob_drag);
  ASSERT_EQ(o.pages.options.sound_cmds.size(), 1u);  // the test sound stops
  EXPECT_EQ(o.pages.options.sound_cmds[0], (SoundCmd{SoundCmd::Kind::TestSound, {}, 0}));
  o.pages.options.chosen_slot = 1;
  // Clicking the button of the panel already open closes it, and the chosen slot is forgotten then
  // as well.
  click(K::OptPanel, static_cast<std::int64_t>(OptPanel::Save));
  EXPECT_EQ(o.pages.options.panel, OptPanel::None);
  EXPECT_FALSE(o.pages.options.chosen_slot);

  shell::prefs::update([](shell::prefs::Prefs& p) { p.sfx_volume = 255, p.cd_volume = 0; });
  click(K::OptPanel, static_cast<std::int64_t>(OptPanel::Volume));
  const std::int32_t t = travel(false);
  // The knobs are placed from the stored volumes when the panel opens, effects first and CD
  // second. A volume of 0 sits at the far end of the travel, t.
  EXPECT_EQ(o.pages.options.knob_pos, (std::array{knob_offset(255, t), t}));

  // The objectives panel: its box replaces an open one, and a second click closes both.
  click(K::OptPanel, static_cast<std::int64_t>(OptPanel::Info));
  EXPECT_TRUE(o.pages.graph_ready);
  EXPECT_EQ(asks(), (std::vector{Ask::Kind::OptionsNote}));
  click(K::OptPanel, static_cast<std::int64_t>(OptPanel::Load));
  click(K::OptPanel, static_cast<std::int64_t>(OptPanel::Info));
  // Going through another panel and back must not pile up notes, so exactly one is open.
  EXPECT_EQ(asks(), (std::vector{Ask::Kind::OptionsNote}));
  click(K::OptPanel, static_cast<std::int64_t>(OptPanel::Info));
  EXPECT_EQ(o.pages.options.panel, OptPanel::None);
  EXPECT_TRUE(o.boxes.empty());
}

TEST_F(Clicks, SlotsAcceptAndReject) {
  // The number in the extension is one above the slot index: .03 fills slot 2 and .011 slot 10.
  saves.write("game1.03", "s");
  saves.write("auto.011", "s");
  Options& opt = o.pages.options;
  opt.panel = OptPanel::Load;
  click(K::Slot, 0);  // an empty slot
  EXPECT_FALSE(opt.chosen_slot);
  click(K::Accept);
  EXPECT_TRUE(o.boxes.empty());
  click(K::Slot, 10);
  EXPECT_EQ(opt.chosen_slot, 10u);
  // Loading needs no name, so choosing a slot opens a text edit only on the save panel.
  EXPECT_FALSE(opt.edit);
  click(K::Accept);
  ASSERT_EQ(asks(), (std::vector{Ask::Kind::LoadSlot}));
  EXPECT_EQ(o.boxes[0].kind.slot, 10);
  o.boxes.clear();

  opt.panel = OptPanel::Save;
  opt.chosen_slot.reset();
  click(K::Slot, 10);  // the last two slots are never saved into
  EXPECT_FALSE(opt.chosen_slot);
  click(K::Slot, 2);
  EXPECT_EQ(opt.chosen_slot, 2u);
  EXPECT_EQ(opt.save_name, "game1");
  ASSERT_TRUE(opt.edit);
  EXPECT_EQ(opt.edit->text, "game1");
  click(K::Accept);
  ASSERT_EQ(asks(), (std::vector{Ask::Kind::SaveSlot}));
  EXPECT_EQ(o.boxes[0].text, "Do you really want to overwrite 'game1' with this game?");
  // Overwriting waits for the answer to the box; no save is queued by the click itself.
  EXPECT_FALSE(o.pages.options_action);
  o.boxes.clear();

  click(K::Slot, 0);  // an empty slot: no name, so no save yet
  EXPECT_EQ(opt.edit->text, "");
  // The name taken from slot 2 has to go when an empty slot is chosen, or Accept would save there
  // under the old name.
  EXPECT_FALSE(opt.save_name);
  click(K::Accept);
  EXPECT_FALSE(o.pages.options_action);
  opt.save_name = "mine";
  // Set beforehand to show that queueing a new action clears the mark left by an earlier one.
  o.pages.options_action_shown = true;
  click(K::Accept);  // saved at once, without a box
  EXPECT_TRUE(o.boxes.empty());
  EXPECT_EQ(o.pages.options_action, (OptionsAction{OptionsAction::Kind::Save, 0}));
  EXPECT_FALSE(o.pages.options_action_shown);

  click(K::Reject);
  EXPECT_EQ(opt.panel, OptPanel::None);
  EXPECT_FALSE(opt.chosen_slot || opt.edit || opt.save_name);
}

TEST_F(Clicks, QuitNewCityAndRestartAsk) {
  struct Case {
    K k;
    Ask::Kind ask;
    // A pointer to the member lets each row name the flag its button must set.
    bool Options::*mark;
  };
  for (const Case& c : {Case{K::QuitGame, Ask::Kind::Quit, &Options::quit_asked},
                        Case{K::NewCity, Ask::Kind::NewCity, &Options::new_city_asked},
                        Case{K::Restart, Ask::Kind::Restart, &Options::restart_asked}}) {
    o.boxes.clear();
    click(c.k);
    EXPECT_TRUE(o.pages.options.*c.mark);
    ASSERT_EQ(asks(), (std::vector{c.ask}));
    EXPECT_EQ(o.boxes[0].width800, 258);
    EXPECT_EQ(o.boxes[0].width640, 206);
  }
}

TEST_F(Clicks, SoundButtonsGoToTheSoundPanels) {
  click(K::Mute, 1);
  // Compared with the copy taken at the start, because the click toggles the mute and the stored
  // setting may be either way.
  EXPECT_NE(shell::prefs::get().cd_mute, saved.cd_mute);
  click(K::Knob, 1);
  EXPECT_EQ(o.pages.options.knob_drag, 1u);
}

}  // namespace
}  // namespace game::organiser::pages
