// The newspaper and graphs pages on the synthetic installation's organiser
// art, in both layouts.
#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/organiser.hpp"
#include "game/organiser/pages/graphs.hpp"
#include "game/organiser/pages/news.hpp"
#include "game/organiser/pages/pages_fx.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "support/org_install.hpp"

namespace game::organiser::pages {
namespace {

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
    o.calls.org_art = [&]() -> const org_art::OrgArt* { return &*oa; };
    o.scaled = small;
    gfx::Frame f(small ? 640 : 800, small ? 480 : 600);
    f.scaled640 = small;
    news_page(o, f, *art, s);
    using K = PgBtn::Kind;
    EXPECT_EQ(pages_fx::pg_buttons(o), (std::vector<PgBtn>{{K::Section, 2}, {K::Section, 6}}));
    EXPECT_TRUE(std::ranges::any_of(f.pixels, [](std::uint32_t p) { return p != 0; }));
    o.buttons.clear();
    graph_for(o, s);
    graphs_page(o, f, *art, s);
    EXPECT_EQ(pages_fx::pg_buttons(o).size(), 10u);  // no lines button without two weeks
  }
}

}  // namespace
}  // namespace game::organiser::pages
