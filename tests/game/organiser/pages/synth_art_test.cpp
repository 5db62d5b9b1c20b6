// The newspaper, graphs and options pages on the synthetic installation's organiser
// art, in both layouts.
#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/graphs.hpp"
#include "game/organiser/pages/news.hpp"
#include "game/organiser/pages/options.hpp"
#include "game/organiser/pages/pages_fx.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "support/org_install.hpp"
#include "support/org_exe.hpp"
#include "support/scoped.hpp"

namespace game::organiser::pages {
namespace {

// Each layout gets its own art, session, organiser and frame, so no button or pixel carries over
// from the 800 pass to the 640 pass.
TEST(PagesOnSyntheticArt, NewsAndGraphsDrawAndRegisterTheirButtons) {
  const test_support::OrgInstall inst;
  gfx::Art text = pages_fx::text_art();  // the fonts; the pages' pictures are the installation's
  gfx::Art* art = &text;
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "640" : "800");
    auto oa = org_art::OrgArt::load(inst.game, small);
    ASSERT_TRUE(oa) << oa.error();
    session::Session s;
    for (std::uint8_t g = 0; g < 4; ++g) plan_fx::add_gang(s.world, g);
    sim::news::Newspaper paper;
    paper.add(sim::news::CRIME, "A theft in the night.");
    paper.headline = "HEADLINE";
    paper.subhead = "A sub-headline";
    s.newspaper = paper;
    Organiser o = Organiser::make();
    // The hook hands out a pointer into `oa`, captured by reference. `oa` is declared before `o`
    // in the loop body, so it is destroyed after it and the pointer holds for the organiser's
    // whole life.
    o.installed.org_art = [&](const game::organiser::Organiser&) -> const org_art::OrgArt* { return &*oa; };
    o.scaled = small;
    gfx::Frame f(small ? 640 : 800, small ? 480 : 600);
    f.scaled640 = small;
    news_page(o, f, *art, s);
    using K = PgBtn::Kind;
    EXPECT_EQ(pages_fx::pg_buttons(o), (std::vector<PgBtn>{{K::Section, 2}, {K::Section, 6}}));
    EXPECT_TRUE(std::ranges::any_of(f.pixels, [](std::uint32_t p) { return p != 0; }));
    // The newspaper page left two section buttons behind; without this they would be added to the
    // count for the graphs page.
    o.buttons.clear();
    graph_for(o.pages, s);
    graphs_page(o, f, *art, s);
    EXPECT_EQ(pages_fx::pg_buttons(o).size(), 10u);  // no lines button without two weeks
  }
}

TEST(PagesOnSyntheticArt, OptionsPageWithEachPanel) {
  const test_support::OrgInstall inst;
  // SLOT_RECS outlives this test, so its state is kept here and put back at the end. The loader
  // that returns nullopt is a mere filler, since that branch is taken when the holder already has
  // a value.
  const bool had = SLOT_RECS.has_value();
  const std::optional<SlotRecs> old = had ? SLOT_RECS.get([] { return std::optional<SlotRecs>{}; }) : std::nullopt;
  SLOT_RECS.reset();
  SLOT_RECS.get([] { return SlotRecs::load(test_support::org_exe().bytes); });
  gfx::Art text = pages_fx::text_art();
  const test_support::TempDir saves;  // the user's save folder: one file, in slot 2
  saves.write("Two.02", "s");
  using K = PgBtn::Kind;
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "640" : "800");
    auto oa = org_art::OrgArt::load(inst.game, small);
    ASSERT_TRUE(oa) << oa.error();
    session::Session s;
    Organiser o = Organiser::make();
    o.page = Page::Options;
    o.installed.org_art = [&](const game::organiser::Organiser&) -> const org_art::OrgArt* { return &*oa; };
    o.saves.folders = [&] { return Folders{saves.path(), std::nullopt}; };
    o.scaled = small;
    struct Case {
      OptPanel panel;
      std::optional<std::size_t> chosen;
      std::size_t slot_buttons;
      bool accept;
    };
    // The open panel alone does not settle the buttons: Load without a chosen slot lists 24 slots
    // and no accept button, while Load with slot 1 chosen drops the list and shows accept instead.
    for (const Case& c : {Case{OptPanel::None, {}, 0, false}, Case{OptPanel::Save, {}, 20, false},
                          Case{OptPanel::Load, {}, 24, false}, Case{OptPanel::Load, 1, 0, true},
                          Case{OptPanel::Quit, {}, 0, false}}) {
      SCOPED_TRACE(static_cast<int>(c.panel));
      o.pages.options.panel = c.panel;
      o.pages.options.chosen_slot = c.chosen;
      // Each case starts without the slot list an earlier panel may have built; Save and Load
      // expect different counts, 20 and 24.
      o.pages.slot_list.reset();
      o.buttons.clear();
      gfx::Frame f(small ? 640 : 800, small ? 480 : 600);
      f.scaled640 = small;
      options_page(o, f, text, s);
      const std::vector<PgBtn> b = pages_fx::pg_buttons(o);
      EXPECT_EQ(std::ranges::count(b, K::Slot, &PgBtn::kind), static_cast<std::ptrdiff_t>(c.slot_buttons));
      EXPECT_EQ(std::ranges::count(b, K::Accept, &PgBtn::kind), c.accept ? 1 : 0);
      // The button that opens the Load panel is there exactly once in each case, also while that
      // panel is open.
      EXPECT_EQ(std::ranges::count(b, PgBtn::panel(OptPanel::Load)), 1);
      EXPECT_TRUE(std::ranges::any_of(f.pixels, [](std::uint32_t p) { return p != 0; }));
    }
  }
  // The synthetic records are dropped first. A holder that was empty at the start stays empty, so
  // the next user loads its own.
  SLOT_RECS.reset();
  if (had) SLOT_RECS.get([&] { return old; });
}

}  // namespace
}  // namespace game::organiser::pages
