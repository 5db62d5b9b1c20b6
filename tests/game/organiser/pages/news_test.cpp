/*
 * Checks the newspaper page, from cutting articles into columns to the sprites of its buttons.
 * cut_columns stacks the articles of a section, build_news applies this to the session's paper or
 * to one it builds itself, and news_page draws the result. The built news stays in o.pages.news
 * between draws, so the drawing tests change its view, section or column there and draw again.
 * Pixels of known grey then tell which sprite was used.
 */
#include "game/organiser/pages/news.hpp"

#include <gtest/gtest.h>

#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/names.hpp"
#include "sim/news/build.hpp"
#include "game/organiser/pages/pages_fx.hpp"

namespace game::organiser::pages {
namespace {

using Strs = std::vector<std::string>;
using pages_fx::px;

// An article of n lines.
std::string lines(std::size_t n, char c) {
  // The first line is there from the start, so lines(3, 'a') is three letters with two breaks
  // between them, and 0 gives one line just like 1.
  std::string t(1, c);
  for (std::size_t i = 1; i < n; ++i) t += std::string("\n") + c;
  return t;
}

TEST(NewsPage, ColumnsCollectArticlesUpTo300PixelsABlankLineApart) {
  const gfx::Art art = pages_fx::text_art();  // ten pixels a line: 30 lines a column
  struct Case {
    const char* name;
    std::vector<std::size_t> articles;  // lines each
    std::vector<std::size_t> columns;   // articles each
  };
  // A fourth article of 9 lines would need 29 + 1 + 9 = 39 lines and opens a new column. An
  // article of 40 lines is not split: it fills a column of its own, and the short one after it
  // does not join it.
  const Case cases[] = {
      {"short articles share a column", {9, 9, 9, 9}, {3, 1}},      // 9 + 1 + 9 + 1 + 9 = 29
      {"exactly 300 pixels still takes it", {10, 10, 8, 1}, {3, 1}},  // 10 + 1 + 10 + 1 + 8 = 30
      {"a tall article stands alone", {40, 2, 2}, {1, 2}},
      {"a tall one after short ones", {2, 40, 2}, {1, 1, 1}},
      {"no articles", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strs in;
    // Each article has its own letter, so a swapped order would show in the joined text.
    for (std::size_t i = 0; i < c.articles.size(); ++i) in.push_back(lines(c.articles[i], char('a' + i)));
    Strs want;
    std::size_t k = 0;
    for (std::size_t n : c.columns) {
      std::string col = in[k++];
      for (std::size_t j = 1; j < n; ++j) col += "\n\n" + in[k++];
      want.push_back(col);
    }
    EXPECT_EQ(cut_columns(art, in, 501), want);
  }
}

TEST(NewsPage, BuildTakesTheSessionsPaperOrBuildsOneWithoutDrawing) {
  const gfx::Art art = pages_fx::text_art();
  session::Session s;
  sim::news::Newspaper paper;
  paper.add(sim::news::BUSINESS, "shop");
  paper.add(sim::news::CRIME, "theft");
  paper.add(sim::news::CRIME, "fraud");
  s.newspaper = paper;
  const News n = build_news(s, art, false);
  EXPECT_EQ(n.paper, paper);
  EXPECT_FALSE(n.section_view);
  EXPECT_EQ(n.section, 0u);
  EXPECT_EQ(n.column, 0u);
  EXPECT_EQ(n.columns[0], Strs{"shop"});  // display position 0 shows business
  EXPECT_EQ(n.columns[2], Strs{"theft\n\nfraud"});
  EXPECT_TRUE(n.columns[1].empty());

  s.newspaper.reset();
  s.world.crt_word = 1234;
  // A copy of the streams' contents, not of the handle, as the handle would show a change on both
  // sides of the comparison. Building a paper must not use up a random number of the running game.
  const shell::crt::State before = *s.world.crt_streams;
  build_news(s, art, true);
  EXPECT_EQ(s.world.crt_word, 1234u);
  EXPECT_EQ(*s.world.crt_streams, before);
}

// Both ways of the GE1 switch reach the build, with the main stream's next draw.
TEST(NewsPage, BuildWithoutAPaperPassesGE1AndTheNextDraw) {
  const gfx::Art art = pages_fx::text_art();
  session::Session s;
  s.world.crt_streams->main = 77;  // the parked main stream, no section open
  // One step of the C runtime's rand, worked out without taking it: 77 x 214013 + 2531011 =
  // 19010012, and shifted right by 16 that is 290. Since the build leaves the stream where it was,
  // the same seed holds for both passes of the loop.
  const std::uint32_t seed = ((77u * 214013u + 2531011u) >> 16) & 0x7FFF;
  for (const bool ge1 : {false, true}) {
    s.week_options.ge1 = ge1;
    EXPECT_EQ(build_news(s, art, false).paper, sim::news::build_with(s.world, shell::names::all(), seed, ge1)) << ge1;
  }
}

TEST(NewsPage, SubHeadlineIsCentredOnOneLineAndRaggedOnMore) {
  const gfx::Art art = pages_fx::text_art();
  const auto [one, multi1] = sub_headline(art, "abc", 100, 60);
  EXPECT_FALSE(multi1);
  ASSERT_EQ(one.lines.size(), 1u);
  // One line is moved right as a block through dx. With two lines both dx and each line's own
  // offset stay 0, so the text starts at the left edge.
  EXPECT_GT(one.dx, 0);
  const auto [two, multi2] = sub_headline(art, "a\nb", 100, 60);
  EXPECT_TRUE(multi2);
  EXPECT_EQ(two.dx, 0);
  ASSERT_EQ(two.lines.size(), 2u);
  for (const auto& l : two.lines) EXPECT_EQ(l.second, 0);
  EXPECT_TRUE(SpText::make(art, 0, "", 100, true).lines.empty());
}

struct NewsFx : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  org_art::OrgArt oa = pages_fx::art();
  gfx::Art art = pages_fx::text_art();
  gfx::Frame f{800, 600};
  bool with_art = true;

  void SetUp() override {
    // with_art is read when the page asks for the art, so a test can still switch it off after
    // SetUp.
    o.installed.org_art = [this](const game::organiser::Organiser&) -> const org_art::OrgArt* { return with_art ? &oa : nullptr; };
    o.page = Page::News;
    o.origin = {0, 0};
  }
  // Starts from an empty button list and a new frame, so that what a test reads afterwards comes
  // from this draw alone.
  void draw() {
    o.buttons.clear();
    f = gfx::Frame(800, 600);
    news_page(o, f, art, s);
  }
  // The sprite number of sheet 18 drawn at a button's place.
  std::uint32_t btn_sprite(std::int32_t x, std::int32_t y) const { return (px(f, x + 1, y + 1) & 0xFF) - 100; }
};

TEST_F(NewsFx, SectionButtonsFollowTheColumnsAndTheView) {
  sim::news::Newspaper paper;
  paper.add(sim::news::BUSINESS, "shop");      // position 0
  // Forty lines are too tall to share a column, so "y" lands in a second one. That gives the
  // article buttons a step to take.
  paper.add(sim::news::CRIME, lines(40, 'x'));  // position 2, two columns
  paper.add(sim::news::CRIME, "y");
  s.newspaper = paper;
  draw();
  ASSERT_TRUE(o.pages.news);
  using K = PgBtn::Kind;
  EXPECT_EQ(pages_fx::pg_buttons(o), (std::vector<PgBtn>{{K::Section, 0}, {K::Section, 2}, {K::Section, 6}}));
  // The sprite number is 3 x button + state, with 0 for normal, 1 for pressed and 2 for disabled.
  // Section 1 has no articles and shows 3 + 2 = 5, and the pressed front page shows 3 x 6 + 1 =
  // 19.
  EXPECT_EQ(btn_sprite(75, 120), 0u);
  EXPECT_EQ(btn_sprite(167, 120), 5u);  // disabled
  EXPECT_EQ(btn_sprite(626, 120), 19u);  // the front page pressed

  o.pages.news->section_view = true;
  o.pages.news->section = 2;
  draw();
  EXPECT_EQ(btn_sprite(258, 120), 7u);  // the shown section pressed
  EXPECT_EQ(btn_sprite(626, 120), 18u);
  EXPECT_EQ(btn_sprite(637, 322), 23u);  // first column: no step back
  EXPECT_EQ(btn_sprite(637, 427), 24u);
  auto b = pages_fx::pg_buttons(o);
  EXPECT_EQ(b.back(), (PgBtn{K::Article, 1}));
  o.pages.news->column = 1;
  draw();
  EXPECT_EQ(btn_sprite(637, 322), 21u);
  EXPECT_EQ(btn_sprite(637, 427), 26u);  // last column
  b = pages_fx::pg_buttons(o);
  EXPECT_EQ(b.back(), (PgBtn{K::Article, -1}));
  o.pages.news->column = 5;  // beyond the columns: an empty one
  EXPECT_NO_THROW(draw());
}

TEST_F(NewsFx, FrontPageMastheadAndHeadlinePlace) {
  sim::news::Newspaper paper;
  paper.paper = 5;  // shows paper 3
  paper.headline = "HEAD";
  s.newspaper = paper;
  draw();
  EXPECT_EQ(px(f, 65, 69), pages_fx::grey(203));  // set 19 sprite 3
  EXPECT_EQ(px(f, 55, 101), pages_fx::grey(205));  // sprite 4 + 1
  // The headline starts at x 50 without a portrait: centred in 664.
  const std::int32_t w = gfx::Frame::ctext_width_sp(art.sp_fonts[0], 0, "HEAD");
  // The headline's first pixel is inked and the one to its left is not, which pins the centring to
  // the exact pixel.
  EXPECT_EQ(px(f, 50 + (664 - w) / 2, 200), pages_fx::grey(1));
  EXPECT_EQ(px(f, 50 + (664 - w) / 2 - 1, 200), 0u);
  // No portraits: the rule under the (absent) sub-headline.
  EXPECT_EQ(px(f, 129, 253), pages_fx::grey(207));
}

TEST_F(NewsFx, WithoutArtOnlyTheMessage) {
  with_art = false;
  draw();
  EXPECT_TRUE(o.buttons.empty());
  // Without art the page stops before the paper is built, so nothing is kept for later draws.
  EXPECT_FALSE(o.pages.news);
}

}  // namespace
}  // namespace game::organiser::pages
