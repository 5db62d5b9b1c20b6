/*
 * Checks how the organiser's frame is put together: the chrome lays the art, tabs, page box and
 * clip, the page composes over it, and the tail closes unused panels and writes the status line.
 * The fixture's `chrome` runs the first stage alone and `frame` runs all three, while some tests
 * call `page_tail` or `draw` directly. Art and record sets sit in process-wide holders, so a test
 * swaps its own in through `Holding` before drawing and the old state returns at scope end. The
 * sprites are flat blocks of one ink, so a single pixel read by `px` tells which of them was drawn
 * there.
 */
#include "game/organiser/compositor.hpp"

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/mapwins.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/pages/buttons.hpp"
#include "game/organiser/pages/small_view.hpp"
#include "game/organiser/people/gangs.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/views/rooftop/roof.hpp"
#include "support/org_install.hpp"

namespace game::organiser {
namespace {

using K = Btn::Kind;
using Strs = std::vector<std::string>;
using Sprite = formats::spr::Sprite;

// Puts a value into a process-wide holder for one test, then the old one back.
template <class T, class H = sim::world::Lazy<T>>
class Holding {
 public:
  // A holder that is already built has its value moved aside and replaced. An unbuilt one is built
  // from `v` through `get`, so the value under test is in place before any drawing asks for it.
  Holding(H& h, T v) : h_(h), had_(h.has_value()) {
    if (had_) {
      // `built()` is dereferenced without a check, here and in the destructor, which is why `had_`
      // has to be tested first.
      old_ = std::move(*h.built());
      *h.built() = std::move(v);
    } else {
      h.get([&] { return std::move(v); });
    }
  }
  // A holder that was unbuilt before the test goes back to unbuilt, not to an empty value. The
  // difference matters because an empty optional counts as built and would be found by later
  // tests.
  ~Holding() {
    if (had_)
      *h_.built() = std::move(old_);
    else
      h_.reset();
  }
  // A copy would restore the holder a second time from its own `old_`, so copying is ruled out.
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;

 private:
  // Kept by reference, so the holder must outlive this object; the process-wide ones do.
  H& h_;
  bool had_;
  // Needs a default-constructible `T`, and holds something meaningful only while `had_` is true.
  T old_{};
};
using ArtHold = Holding<std::optional<org_art::OrgArt>>;
// The same for a record set of the organiser's holders.
template <class T>
using RecHold = Holding<std::optional<T>, org_rec::Holder<T>>;

// Fills the sprite with one palette index. `dx` and `dy` are the sprite's own drawing offset,
// which also moves the button box made from it. The braces widen `w` first, so the product is not
// computed in `int`.
Sprite solid(std::uint16_t w, std::uint16_t h, std::uint8_t ink, std::int16_t dx = 0, std::int16_t dy = 0) {
  return {std::vector<std::uint8_t>(std::size_t{w} * h, ink), w, h, dx, dy, 0, 0};
}
// Repeats the index in all three colour bytes, so ink 7 becomes 0x070707 and a colour read back
// from a frame names its ink. This holds for indices up to 255.
std::uint32_t grey(std::uint32_t i) { return 0x010101u * i; }

// Book ink 1; left strip ink 10 with raised tabs 11 (offset 2, 3), 12, 13
// and no fourth; right strip 30 with 31 to 34; leaves 20, 21 and 40; the
// street button 35.
org_art::OrgArt hand_art(std::int32_t w, std::int32_t h, bool desk = false) {
  org_art::OrgArt a;
  a.width = w;
  a.height = h;
  a.book_pixels.assign(static_cast<std::size_t>(w * h), 1);
  for (std::uint32_t i = 0; i < 256; ++i) a.colours[i] = grey(i);
  // Sheets past the four filled below still exist but are empty, so indexing them by number stays
  // in range.
  a.sheets.resize(org_art::SHEETS);
  a.sheets[0] = {solid(300, 40, 10), solid(80, 40, 11, 2, 3), solid(80, 40, 12), solid(80, 40, 13)};
  a.sheets[1] = {solid(10, 10, 20), solid(10, 10, 21)};
  a.sheets[2] = {solid(300, 40, 30), solid(80, 40, 31), solid(80, 40, 32), solid(80, 40, 33), solid(80, 40, 34)};
  // Pads the sheet with empty sprites from 5 to 122 so that index 123 exists for the street
  // button.
  a.sheets[2].resize(124);
  a.sheets[2][123] = solid(30, 20, 35);
  a.sheets[3] = {solid(10, 10, 40)};
  if (desk) {
    // The desk picture carries its own colour table, separate from `a.colours`, so its ink 7 has
    // to be given a colour here as well.
    a.desk_picture = org_art::Desk{std::vector<std::uint8_t>(1024 * 768, 7), {}};
    a.desk_picture->colours[7] = grey(7);
  }
  return a;
}

// Drops the top byte so that colours compare as plain RGB. There is no bounds check: the caller
// must pass a point inside the frame.
std::uint32_t px(const gfx::Frame& f, std::int32_t x, std::int32_t y) {
  return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)] &
         0xFFFFFF;
}
// Gives the buttons as text in the order they were pushed, so that tests can compare order and a
// failure prints readable names.
Strs button_forms(const Organiser& o) {
  Strs out;
  for (const Hit& h : o.buttons) out.push_back(debug_form(h.btn));
  return out;
}
std::array<std::int32_t, 4> box(const Hit& h) { return {h.x, h.y, h.w, h.h}; }
std::array<std::int32_t, 4> clip_of(const gfx::Frame& f) { return {f.clip.x0, f.clip.y0, f.clip.x1, f.clip.y1}; }

// `no_install` is the first member, so it takes effect before the session and the organiser are
// made and ends after both are gone.
struct Compositor : ::testing::Test {
  // No installation in force, whatever a test before left.
  const org_art::ScopedInstall no_install{std::nullopt};
  session::Session s;
  Organiser o = Organiser::make();
  gfx::Art art;

  // Titles count weeks from one, so this week 3 is shown as "Week 4".
  void SetUp() override { s.world.week = 3; }
  // The chrome alone, as page `p` will find the frame.
  Chrome chrome(gfx::Frame& f, Page p) {
    o.page = p;
    return page_chrome(o, f, art, s);
  }
  // The chrome, the page's real composition and the tail.
  void frame(gfx::Frame& f, Page p) {
    o.page = p;
    o.draw_pages(f, art, s);
  }
  std::vector<Hit> navs() const {
    std::vector<Hit> out;
    for (const Hit& h : o.buttons)
      if (h.btn.kind == K::Nav) out.push_back(h);
    return out;
  }
};

TEST_F(Compositor, OriginPageBoxAndClipFollowTheFrameAndPage) {
  // Both art sizes are held, the 640 one as absent, because the layout depends on it: with no 640
  // art even a 640 x 480 frame takes the 800 x 600 layout.
  ArtHold big(org_art::ART, hand_art(800, 600)), small(org_art::ART640, std::nullopt);
  RecHold<org_rec::Common> common(org_rec::holders().COMMON, std::nullopt);
  struct Case {
    std::int32_t w, h;
    Page page;
    std::pair<std::int32_t, std::int32_t> origin;
    std::array<std::int32_t, 4> clip;  // the clip the page finds
  };
  // The origin is half the difference between the frame and 800 x 600: (1024 - 800) / 2 = 112 and
  // (768 - 600) / 2 = 84. The clip is the page's band moved by the origin and cut to the frame, so
  // at 640 x 480 the rows 48 - 60 = -12 to 577 - 60 = 517 become 0 to 480.
  const Case cases[] = {
      // 640 x 480 without the 640 art: the full layout, centred.
      {640, 480, Page::Options, {-80, -60}, {0, 0, 640, 480}},
      {800, 600, Page::Options, {0, 0}, {0, 48, 800, 577}},
      // The newspaper and the gangs page take a taller clip.
      {800, 600, Page::News, {0, 0}, {0, 48, 800, 600}},
      {800, 600, Page::Gangs, {0, 0}, {0, 48, 800, 600}},
      {800, 600, Page::Lawyer, {0, 0}, {0, 48, 800, 577}},
      {1024, 768, Page::Options, {112, 84}, {112, 132, 912, 661}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " " + std::string(c.page.name()));
    gfx::Frame f(c.w, c.h);
    const Chrome seen = chrome(f, c.page);
    EXPECT_TRUE(seen.art);
    EXPECT_FALSE(o.scaled);
    EXPECT_EQ(o.origin, c.origin);
    const auto [ox, oy] = c.origin;
    // Positions move with the origin but the third number stays 160. At 1024 x 768 the box is
    // {176, 144, 160, 552, 632, 852}.
    EXPECT_EQ(o.page_box, (std::array{ox + 64, oy + 60, 160, ox + 440, oy + 548, ox + 740}));
    EXPECT_EQ(clip_of(f), c.clip);
    // The whole frame, its page's real composition included, ends on the whole clip.
    gfx::Frame g(c.w, c.h);
    // A second, fresh frame is used because the first must still show the narrowed clip that the
    // page finds, while here the tail has already widened it.
    frame(g, c.page);
    EXPECT_EQ(clip_of(g), (std::array{0, 0, c.w, c.h}));
    EXPECT_FALSE(g.scaled640);
  }
}

TEST_F(Compositor, DeskPictureReplacesTheBookOnlyAt1024x768) {
  ArtHold big(org_art::ART, hand_art(800, 600, true)), small(org_art::ART640, std::nullopt);
  gfx::Frame desk(1024, 768);
  chrome(desk, Page::Options);
  EXPECT_EQ(px(desk, 0, 0), grey(7));
  EXPECT_EQ(px(desk, 112 + 400, 84 + 300), grey(7));  // no book
  // At 1000 x 700 the origin is (100, 50). The corner pixel lies outside the book and stays black,
  // and the second probe falls inside the book and reads its ink 1, although the art does hold a
  // desk picture.
  gfx::Frame plain(1000, 700);
  chrome(plain, Page::Options);
  EXPECT_EQ(px(plain, 0, 0), 0u);
  EXPECT_EQ(px(plain, 100 + 400, 50 + 300), grey(1));
}

TEST_F(Compositor, TabsRaiseTheCurrentPageAndLeavesFollowThePage) {
  // The accountant page is composed without its page records.
  const org_art::ScopedInstall none(std::nullopt);
  ArtHold big(org_art::ART, hand_art(800, 600)), small(org_art::ART640, std::nullopt);
  RecHold<org_rec::Common> common(org_rec::holders().COMMON, std::nullopt);
  gfx::Frame f(800, 600);
  chrome(f, Page::Graphs);
  const std::vector<Hit> tabs = navs();
  ASSERT_EQ(tabs.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(tabs[i].btn, Btn::nav(static_cast<std::uint8_t>(i)));
  EXPECT_EQ(box(tabs[0]), (std::array{53, 3, 80, 40}));  // the raised sprite's own offset
  // Tabs 0 and 3 both start from x 51, since no common record gives them places. Tab 0 adds its
  // sprite's offset (2, 3), and tab 3 falls back to a fixed size because the left sheet has only
  // three raised sprites.
  EXPECT_EQ(box(tabs[3]), (std::array{51, 0, 84, 49}));  // no sprite: 84 x 49
  EXPECT_EQ(box(tabs[5]), (std::array{408, 0, 80, 40}));
  // Tabs 4 to 7 belong to the right strip, whose raised sprites start at index 1 of its sheet.
  // Graphs is tab 5, so sprite 2 with ink 32 shows. The left strip keeps its plain ink 10, as none
  // of its tabs is current.
  EXPECT_EQ(px(f, 410, 20), grey(32));  // the graphs tab raised
  EXPECT_EQ(px(f, 60, 20), grey(10));
  const auto streets = std::ranges::find(o.buttons, Btn::of(K::HitStreets), &Hit::btn);
  // Must stop the test on failure, since the next line dereferences the iterator.
  ASSERT_NE(streets, o.buttons.end());
  EXPECT_EQ(box(*streets), (std::array{747, 555, 30, 20}));
  EXPECT_EQ(px(f, 410, 50), grey(1));  // no leaves on the pages with their own backgrounds

  // The hand-made art uses inks up to 40, all dark greys, so a white pixel can only come from
  // text.
  art.text_font.assign(128, solid(2, 2, 1));  // the pages' text shows
  art.colours[1] = 0xFFFFFF;
  // One past the last inked pixel of row y from x0 on (x0 for none).
  const auto ink_end = [](const gfx::Frame& g, std::int32_t x0, std::int32_t y) {
    // Starting from `x0` makes a row without text return `x0` itself, so an expected empty text
    // compares equal to a page that writes nothing there.
    std::int32_t end = x0;
    for (std::int32_t x = x0; x < g.width; ++x)
      if (px(g, x, y) == 0xFFFFFF) end = x + 1;
    return end;
  };
  struct Case {
    Page page;
    std::uint32_t tab_ink, left_leaf2, right_leaf;
    std::string_view right;  // what the page writes at the top of its right column
  };
  const Case cases[] = {
      {Page::Lieutenants, 11, 1, 40, ""},
      {Page::Accountant, 12, 1, 40, "No accountant (hire one on the Recruit page)."},
      {Page::Recruit, 10, 1, 40, "Click a person."},  // no tab of its own; the details, no one chosen
      {Page::Resources, 10, 21, 1, ""},  // the second left leaf instead of the right one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page.name()));
    gfx::Frame g(800, 600);
    chrome(g, c.page);
    EXPECT_EQ(px(g, 60, 20), grey(c.tab_ink));
    EXPECT_EQ(px(g, 56, 49), grey(20));
    EXPECT_EQ(px(g, 44, 70), grey(c.left_leaf2));
    EXPECT_EQ(px(g, 410, 49), grey(c.right_leaf));
    // The page's real composition over it runs to its end, inside its clip.
    gfx::Frame h(800, 600);
    frame(h, c.page);
    EXPECT_EQ(px(h, 60, 20), grey(c.tab_ink));
    const auto [x, y] = std::pair(o.page_box[3], o.page_box[1]);
    // Draws just the expected words at the same place on an empty frame. Comparing where the ink
    // ends checks the text's width without depending on the background, which differs between the
    // two frames.
    gfx::Frame alone(800, 600);
    alone.text_run(art, x, y, c.right);
    EXPECT_EQ(ink_end(h, x, y), ink_end(alone, x, y));
  }
}

TEST_F(Compositor, The640LayoutPlacesStripsFromTheCommonRecordOrConverts) {
  ArtHold big(org_art::ART, hand_art(800, 600)), small(org_art::ART640, hand_art(640, 480));
  org_rec::Common rec;
  // A tab's place is the group's corner plus its own entry, so tab 1 sits at 40 + 10 = 50. Group b
  // below has no entries, so its tabs stay at the group's corner.
  rec.page_group_a.h640 = {40, 0};
  rec.page_group_a.l640 = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  rec.page_group_b.h640 = {330, 0};
  rec.streets_btn.r640 = {600, 450, 2, {123, 123, 123}};
  rec.help_btn.r640 = {10, 450, 2, {123, 123, 123}};
  gfx::Frame f(640, 480);
  {
    RecHold<org_rec::Common> common(org_rec::holders().COMMON, rec);
    chrome(f, Page::Options);
    EXPECT_TRUE(o.scaled);
    EXPECT_EQ(o.origin, (std::pair{0, 0}));
    const std::vector<Hit> tabs = navs();
    ASSERT_EQ(tabs.size(), 8u);
    EXPECT_EQ(box(tabs[1]), (std::array{62, 0, 100, 50}));  // (50, 0, 80, 40) at five quarters
    // Button boxes are kept in 800 x 600 units even when the frame is drawn at 640: 330 x 5/4 =
    // 412.5, cut to 412. The street button's 600 becomes 750 in the same way.
    EXPECT_EQ(box(tabs[5]), (std::array{412, 0, 100, 50}));
    EXPECT_EQ(px(f, 331, 1), grey(34));  // the options tab, drawn in frame pixels
    ASSERT_GE(o.buttons.size(), 10u);
    EXPECT_EQ(o.buttons[8].btn, Btn::of(K::HitStreets));
    EXPECT_EQ(o.buttons[8].x, 750);
    EXPECT_EQ(o.buttons[9].btn, Btn::of(K::Help));
    EXPECT_EQ(o.buttons.size(), 10u);  // the chrome's buttons only
    // The clip, unlike the button boxes, is in frame pixels: 48 x 4/5 = 38.4 and 577 x 4/5 =
    // 461.6, both cut down.
    EXPECT_EQ(clip_of(f), (std::array{0, 38, 640, 461}));
  }
  RecHold<org_rec::Common> none(org_rec::holders().COMMON, std::nullopt);
  chrome(f, Page::Options);
  // Each conversion drops its fraction: 40 + 2 = 42 gives 52.5 and then 52, and 3 gives 3.75 and
  // then 3.
  EXPECT_EQ(box(navs()[0]), (std::array{52, 3, 100, 50}));  // strip at 51 x 4/5 = 40, offset (2, 3)
}

TEST_F(Compositor, WithoutArtSixTextTabsTheStreetButtonAndThePlainClip) {
  ArtHold big(org_art::ART, std::nullopt), small(org_art::ART640, std::nullopt);
  art.text_font.assign(128, solid(2, 2, 1));  // any text shows
  art.colours[1] = 0xFFFFFF;
  gfx::Frame f(800, 600);
  // Twelve letters make the line long enough to cross x 80, where the probes at the end of the
  // test look for it.
  o.status = "aaaaaaaaaaaa";
  const Chrome c = chrome(f, Page::Options);
  EXPECT_FALSE(c.art);
  ASSERT_EQ(o.buttons.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(o.buttons[i].btn, Btn::of(K::Page, PAGES()[i].page));
    EXPECT_EQ(o.buttons[i].y, 12);
  }
  EXPECT_EQ(o.buttons[0].x, 12);
  // Each text tab follows the one before it after a gap of 6, so its place depends on the width of
  // the earlier label.
  EXPECT_EQ(o.buttons[1].x, 12 + o.buttons[0].w + 6);
  EXPECT_EQ(o.buttons[6].btn, Btn::of(K::HitStreets));
  EXPECT_EQ(o.buttons[6].y, 570);
  EXPECT_EQ(o.page_box, (std::array{16, 44, 253, 538, 566, 786}));
  EXPECT_EQ(clip_of(f), (std::array{10, 36, 790, 566}));
  EXPECT_EQ(px(f, 100, 300), 0xB8A070u);
  EXPECT_EQ(px(f, 4, 300), 0x604020u);
  // No bottom status line without art: its rows keep the background.
  page_tail(o, f, art, c);
  // The rows span both the one-line and the two-line positions of the status text, so neither form
  // can slip through unseen.
  for (std::int32_t y = 545; y < 568; ++y) EXPECT_EQ(px(f, 80, y), 0xB8A070u) << y;
}

TEST_F(Compositor, DeadChosenPersonAndDeadLieutenantsSquadGiveWay) {
  ArtHold big(org_art::ART, std::nullopt), small(org_art::ART640, std::nullopt);
  gfx::Frame f(800, 600);
  // Nobody with these ids is added to the world. Being listed in `dead` is what clears a
  // selection, so 6 survives the first frame and goes after the second insertion.
  s.world.dead.insert(5);
  o.people.chosen = 5;
  o.people.shown = 6;
  o.people.card_lt = 5;  // a dead card lieutenant, and no one on the tabs
  o.people.tab_index = 3;
  frame(f, Page::Graphs);
  EXPECT_EQ(o.people.chosen, std::nullopt);
  EXPECT_EQ(o.people.shown, 6u);
  EXPECT_EQ(o.people.card_lt, std::nullopt);
  // The world has no gang and so no lieutenants to put on the tabs, and index 3 falls back to the
  // first.
  EXPECT_EQ(o.people.tab_index, 0u);
  s.world.dead.insert(6);
  frame(f, Page::Graphs);
  EXPECT_EQ(o.people.shown, std::nullopt);  // the pool
}

TEST_F(Compositor, TailClosesWhatThisFrameDidNotDraw) {
  ArtHold big(org_art::ART, std::nullopt), small(org_art::ART640, std::nullopt);
  constexpr std::uint8_t none = mapwins::NO_LEGEND;
  struct Case {
    const char* name;
    bool roof, acc, maps;
    std::uint32_t bits;
    std::optional<std::uint8_t> open;
    Strs tail;
    std::optional<std::uint8_t> kept;  // the legend still open after the frame
    std::uint8_t next;                 // the kind to open next
  };
  // A legend stays open only when a map was drawn and the legend is of the wanted kind. One of
  // another kind is closed, and the wanted kind is left in `legend_next` instead of being opened
  // by the tail. The plan pick survives when either the maps plan or the accountant's map was
  // drawn, but not under the rooftop alone.
  const Case cases[] = {
      {"nothing drawn", false, false, false, 0x20, 1,
       {"rooftop", "accountant's plan", "maps plan", "plan pick"}, std::nullopt, none},
      {"maps drawn, legend 1 asked", false, false, true, 0x28, std::nullopt,
       {"rooftop", "accountant's plan"}, std::nullopt, 1},
      {"rooftop drawn, open legend wanted", true, false, false, 0x100, 0,
       {"accountant's plan", "maps plan", "plan pick"}, 0, none},
      {"accountant's map, other kind open", false, true, false, 0x20, 0,
       {"rooftop", "maps plan"}, std::nullopt, 1},
      {"map drawn, no legend bit", false, true, false, 0, 1,
       {"rooftop", "maps plan"}, std::nullopt, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::Frame f(800, 600);
    o.overlay_bits = c.bits;
    // The organiser is shared by all cases, so whatever an earlier case left open or pending has
    // to be cleared before the next one.
    o.windows.legend.reset();
    if (c.open) {
      o.windows.legend.emplace();
      o.windows.legend->variant = windows::legend::Variant(*c.open);
    }
    o.windows.legend_next = none;
    o.windows.lt_list.emplace();  // closed: the page is not the maps page
    // Every map panel open before the frame.
    o.lt_map.roof = views::rooftop::Roof::make(100, 50, 200, 100, 3, 2);
    o.money.acc_view = views::plan::View{};
    o.pages.map_view = views::plan::View{};
    o.pages.plan_pick = views::plan::Pick{};
    // What the page drew.
    o.page = Page::Options;
    // Stands in for the page's own drawing: the tail learns what was drawn from these three flags
    // alone, and clears them so that the next frame starts with none set.
    o.roof_drawn = c.roof;
    o.acc_map_drawn = c.acc;
    o.maps_drawn = c.maps;
    page_tail(o, f, art, Chrome{});
    Strs closed;
    if (!o.lt_map.roof) closed.push_back("rooftop");
    if (!o.money.acc_view) closed.push_back("accountant's plan");
    if (!o.pages.map_view) closed.push_back("maps plan");
    if (!o.pages.plan_pick) closed.push_back("plan pick");
    EXPECT_EQ(closed, c.tail);
    EXPECT_FALSE(o.roof_drawn || o.acc_map_drawn || o.maps_drawn);
    // Stops the test when the two disagree, because the next check reads through the optional.
    ASSERT_EQ(o.windows.legend.has_value(), c.kept.has_value());
    if (c.kept) {
      EXPECT_EQ(std::uint8_t(o.windows.legend->variant), *c.kept);
    }
    EXPECT_EQ(o.windows.legend_next, c.next);
    EXPECT_FALSE(o.windows.lt_list);
  }
}

TEST_F(Compositor, TailWritesTheStatusLineOverTheArtWhenNoClipboardOrBusinessPanelCovers) {
  art.text_font.assign(128, solid(2, 2, 1));
  art.colours[1] = 0xFFFFFF;
  o.status = "a";
  struct Case {
    const char* name;
    bool art, clipboard, biz;
    bool line;
  };
  const Case cases[] = {
      {"over the art", true, false, false, true},
      {"without art", false, false, false, false},
      {"the clipboard open", true, true, false, false},
      {"a job card's business panel", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o.orders.clip_open = c.clipboard;
    // The business panel needs two things together, the open card and a job card that carries
    // `biz`, so both are set and cleared with the case.
    o.orders.card_open = c.biz;
    o.orders.ord.job_card.reset();
    if (c.biz) o.orders.ord.job_card.emplace().biz.emplace();
    gfx::Frame f(800, 600);
    // Puts the page's narrowed clip in force first, so the last check shows that the tail widens
    // it whether or not it wrote a line.
    f.set_clip(0, 48, 800, 577);
    page_tail(o, f, art, Chrome{"title", c.art});
    // Comparing with `c.line` also proves the line's absence in the covered cases. The status line
    // brings its own ink, so the white given to the font's colour does not appear.
    EXPECT_EQ(px(f, 66, 558) == 0x302010, c.line);  // dark ink on the paper
    EXPECT_EQ(clip_of(f), (std::array{0, 0, 800, 600}));
  }
}

TEST_F(Compositor, PagesComposeBetweenTheChromeAndTheTail) {
  ArtHold big(org_art::ART, hand_art(800, 600)), small(org_art::ART640, std::nullopt);
  RecHold<org_rec::Common> common(org_rec::holders().COMMON, std::nullopt);
  // Opened beforehand so that its closing can be seen after a frame that draws another map.
  o.lt_map.roof = views::rooftop::Roof::make(100, 50, 200, 100, 3, 2);
  gfx::Frame alone(800, 600);
  chrome(alone, Page::Maps);
  // Taken now, because the next composition refills the organiser's button list.
  const Strs before = button_forms(o);
  // The maps page draws its plan: its buttons follow the chrome's, and the
  // tail after it keeps the plan and closes the rooftop it did not draw.
  gfx::Frame f(800, 600);
  frame(f, Page::Maps);
  const Strs all = button_forms(o);
  // Also guards the iterator arithmetic below, which needs at least as many buttons as the chrome
  // alone made.
  ASSERT_GT(all.size(), before.size());
  EXPECT_EQ(Strs(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(before.size())), before);
  EXPECT_NE(std::ranges::find(all, debug_form(Btn::pg({pages::PgBtn::Kind::MapClick, 0}))), all.end());
  EXPECT_TRUE(o.pages.map_view);
  EXPECT_FALSE(o.lt_map.roof);
  EXPECT_FALSE(o.maps_drawn);
  EXPECT_EQ(clip_of(f), (std::array{0, 0, 800, 600}));
}

TEST(CompositorText, StatusLineShowsTheTitleOrTheStatusOnOneOrTwoLines) {
  gfx::Art art;
  art.text_font.resize(128);
  // Only this letter has any pixels, so the texts passed to `rows` must be made of it and line
  // breaks.
  art.text_font['a'] = solid(2, 2, 1);
  art.colours[1] = 0xFFFFFF;
  auto rows = [&](Page p, std::string_view title, std::string_view status) {
    gfx::Frame f(800, 600);
    status_line(f, art, p, {10, 20}, title, status);
    std::string out;
    // Probes three rows at the text's left edge, x 10 + 66 = 76. Two lines leave ink at 551 and
    // 565, giving "#.#", and a single line sits between them at 558, giving ".#.".
    for (std::int32_t y : {551, 558, 565}) out += px(f, 76, 20 + y) ? '#' : '.';
    return out;
  };
  // The accountant page shows the status and leaves the title out, even when the status is empty.
  // The lieutenants and recruit pages show the title instead.
  EXPECT_EQ(rows(Page::Accountant, "a", "a\na"), "#.#");
  EXPECT_EQ(rows(Page::Accountant, "a", "a"), ".#.");
  EXPECT_EQ(rows(Page::Accountant, "a", ""), "...");
  EXPECT_EQ(rows(Page::Lieutenants, "a", "a\na"), ".#.");  // the title, on one line
  EXPECT_EQ(rows(Page::Recruit, "a", ""), ".#.");
}

TEST(CompositorText, TitleGivesWeekCashAndStatus) {
  session::Session s;
  s.world.week = 3;
  EXPECT_EQ(frame_title(s, "x"), "Week 4   x");  // no gang: no cash
  plan_fx::add_gang(s.world, 0);
  plan_fx::add_gang(s.world, 1);
  // The cash field is unsigned but is printed as signed, so all bits set reads as -1.
  sim::week::gang_data_mut(s.world, 1).cash = 0xFFFFFFFF;
  s.world.player_gang = 7;  // at most the last slot
  EXPECT_EQ(frame_title(s, "x"), "Week 4 - cash $-1   x");
}

TEST(CompositorSmallView, EdgesOnTheMapPanelLandOnThe640Panel) {
  org_art::OrgArt a = hand_art(640, 480);
  a.edge640 = org_art::MapEdges{{100, 50, 400, 300}, {79, 41, 322, 241}};
  using pages::small_view;
  {
    ArtHold small(org_art::ART640, std::move(a));
    EXPECT_EQ(small_view({100, 50, 400, 300, 9}), (pages::ViewRect{79, 41, 322, 241, 9}));
    // Edges are converted one at a time, and those lying on the big panel's edge snap to the small
    // panel's. Left 100 snaps to 79 and bottom 350 to 41 + 241 = 282. Top 60 and right 300 are not
    // on an edge and scale by 4/5 to 48 and 240, so the size is 161 x 234.
    EXPECT_EQ(small_view({100, 60, 200, 290, 9}), (pages::ViewRect{79, 48, 161, 234, 9}));
  }
  ArtHold big(org_art::ART, std::nullopt), small(org_art::ART640, std::nullopt);
  // With no 640 art there are no panel edges to snap to, and all four numbers scale by 4/5.
  EXPECT_EQ(small_view({100, 50, 400, 300, 9}), (pages::ViewRect{80, 40, 320, 240, 9}));
}

TEST_F(Compositor, DrawRunsThePagesThenKeepsTipsAndDrawsWindowsAndBoxes) {
  ArtHold big(org_art::ART, std::nullopt), small(org_art::ART640, std::nullopt);
  using sim::world::object::Class;
  const auto g = plan_fx::add_gang(s.world, 0);
  const auto a = plan_fx::member(s.world, Class::Lieutenant, g, "t1f_a", 1, 1);
  const auto b = plan_fx::member(s.world, Class::Lieutenant, g, "t1f_b", 1, 1);
  const auto c = plan_fx::member(s.world, Class::Lieutenant, g, "t1f_a", 1, 1);
  // The options page asks for its art as it composes: the visit's lists
  // are made by then.
  std::optional<bool> lists_at_page;
  // `real` copies the old callback before the assignment; calling through `o.installed.org_art`
  // from inside would make the wrapper call itself. Only the first call records its finding, since
  // later ones say nothing about the order.
  o.installed.org_art = [&, real = o.installed.org_art](const Organiser& org) {
    if (!lists_at_page) lists_at_page = org.orders.clip.raw_cache != nullptr;
    return real(org);
  };
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Diplomacy), "hi", 300, 300, 0);
  orders::CardSel& card = o.orders.ord.job_card.emplace();  // marking level 7 of a level area
  card.mode = 5;
  card.level = 7;
  gfx::Frame f(800, 600);
  o.page = Page::Options;
  o.people.card_lt = b;
  o.draw(f, art, s);
  // An unset optional also differs from `true`, so this fails if the page never asked for its art.
  EXPECT_EQ(lists_at_page, true);
  // The tabs are ordered by name and not by when the members were added: `a` and `c` share "t1f_a"
  // and come first, which puts `b` at index 2.
  EXPECT_EQ(std::pair(o.people.tab_lt, o.people.tab_index), std::pair(std::optional(b), 2u));  // the tabs follow the card
  EXPECT_TRUE(o.orders.targets);
  EXPECT_TRUE(o.pages.graph_ready);
  ASSERT_TRUE(o.orders.clip.raw_cache);
  EXPECT_EQ(o.orders.clip.raw_cache->size(), orders::RAW_LISTS);
  EXPECT_EQ((*o.orders.clip.raw_cache)[30].size(), 3u);  // the gang's lieutenants
  EXPECT_EQ(o.case_row, 7u);
  const FrameTips& kept = o.money.tips;
  const auto lt = [&](sim::world::ObjId id) { return people::tab_text(s.world, id); };
  EXPECT_EQ(kept.tab_texts, (Strs{lt(a), lt(c), lt(b)}));  // "t1f_a", then "t1f_b"
  EXPECT_FALSE(art.ink || art.use_font800);
  EXPECT_EQ(o.buttons.back().btn, Btn::box_close(o.boxes[0].id));  // boxes last
  EXPECT_EQ(f.tips, nullptr);  // the registry is the frame's only while the pages draw
}

TEST_F(Compositor, DrawKeepsTheTipsThePagesPushAndTheirTexts) {
  // Five gangs: the gangs page names the fifth's tab by its colour.
  const test_support::OrgInstall inst;
  const org_art::ScopedInstall in_force(inst.game);
  // Slots count from 0 and the gang tabs from 1, so the fifth gang is slot 4 here and tab 5 below.
  for (std::uint8_t slot = 0; slot < 5; ++slot) plan_fx::add_gang(s.world, slot);
  gfx::Frame f(800, 600);
  o.page = Page::Gangs;
  o.draw(f, art, s);
  const FrameTips& kept = o.money.tips;
  const std::string fifth = base::cat(people::colour_name(people::colour_slot(s.world, std::size_t{4})), " Gang");
  EXPECT_EQ(kept.texts, Strs{fifth});
  const auto named = std::ranges::find(kept.zones, std::uint16_t{0xF000}, &org_rec::RecTip::tip);
  ASSERT_NE(named, kept.zones.end());
  const auto tab = std::ranges::find(o.buttons, Btn::of(K::GangTab, 5), &Hit::btn);  // the fifth gang's tab
  ASSERT_NE(tab, o.buttons.end());
  EXPECT_EQ((std::array{named->x, named->y, named->w, named->h}), box(*tab));
  // Asks at the tab's top left corner, which belongs to its zone. Number 0xF000 stands for the
  // first of the kept texts.
  EXPECT_EQ(o.org_tooltip(tab->x, tab->y), (OrgTip{fifth, 0xF000, named->anchor_x, named->anchor_y}));
  EXPECT_EQ(f.tips, nullptr);
}

TEST_F(Compositor, SettleLocksTheGroupWhileTheReportCardIsOpenAndDrawingDoesNot) {
  ArtHold big(org_art::ART, std::nullopt), small(org_art::ART640, std::nullopt);
  using sim::world::object::Class;
  const auto g = plan_fx::add_gang(s.world, 0);
  gfx::Frame f(800, 600);
  o.reports.ui.card = true;  // the report card open
  o.people.pool = true;
  o.page = Page::Lieutenants;
  o.draw(f, art, s);
  // The lock and the closing of the pool view are left to `settle`, so drawing a frame has no
  // lasting effect on them.
  EXPECT_FALSE(o.people.pool_locked);  // drawing records nothing
  EXPECT_TRUE(o.people.pool);
  o.settle(s);
  EXPECT_TRUE(o.people.pool_locked);
  EXPECT_FALSE(o.people.pool);  // the pool view closes
  EXPECT_FALSE(o.tail_pending);  // the lieutenant pages' tail runs after, and takes it
  o.reports.ui.card = false;
  o.page = Page::Recruit;
  // Closing the report card is not enough to release the lock: the gang must also have a hood,
  // which the next step adds.
  o.settle(s);
  EXPECT_TRUE(o.people.pool_locked);  // no hoods yet
  plan_fx::member(s.world, Class::Hood, g, "hoods_b", 1, 1);
  o.settle(s);
  EXPECT_FALSE(o.people.pool_locked);
}

TEST_F(Compositor, TooltipTakesTheTopZoneAndItsText) {
  org_rec::LtTabs tabs;
  // Tip numbers counted from this one take their words from `tab_texts`, so 42 is entry 42 - 40 =
  // 2, "z". Numbers from 0xF000 on index `texts` instead.
  tabs.tab_group.h800.tip = 40;
  RecHold<org_rec::LtTabs> hold(org_rec::holders().TABS, tabs);
  FrameTips& kept = o.money.tips;
  // Later zones lie above earlier ones. The point (15, 15) is in the first two, and the second
  // wins although its number is 0.
  kept.zones = {{0, 0, 100, 100, 5, 6, 0xF003, 0},
                {10, 10, 10, 10, 0, 0, 0, 0},
                {50, 50, 10, 10, 7, 8, 0xF001, 0},
                {70, 10, 10, 10, 0, 0, 42, 0}};
  kept.texts = {"a", "b"};
  kept.tab_texts = {"x", "y", "z"};
  EXPECT_EQ(o.org_tooltip(15, 15), std::nullopt);  // a zone without a number hides the one below
  EXPECT_EQ(o.org_tooltip(55, 55), (OrgTip{"b", 0xF001, 7, 8}));
  // A number past the end of `texts` still yields a tip with its number and anchor, just without
  // words.
  EXPECT_EQ(o.org_tooltip(80, 80), (OrgTip{std::nullopt, 0xF003, 5, 6}));  // no third text
  EXPECT_EQ(o.org_tooltip(75, 15), (OrgTip{"z", 42, 0, 0}));
  EXPECT_EQ(o.org_tooltip(200, 200), std::nullopt);
  o.scaled = true;
  EXPECT_EQ(o.org_tooltip(44, 44)->number, 0xF001);  // the point at five quarters
  // The zones themselves stay in 800 x 600 units when scaled; it is the asked point that is
  // converted, 44 x 5/4 = 55.
  EXPECT_EQ(o.tip_zones()[2], (TipZone{50, 50, 10, 10, 0xF001}));
}

TEST_F(Compositor, RecBtnDrawsTheStateAtTheOriginAndRegistersUnlessDisabled) {
  const org_art::OrgArt a = hand_art(800, 600);
  gfx::Frame f(800, 600);
  o.origin = {10, 20};
  const pages::PgBtn save = pages::PgBtn::panel(pages::OptPanel::Save);
  // The state picks from the three sprite indices: state 1 takes sprite 2, whose ink is 32. The
  // box is the origin plus the given place, 10 + 5 and 20 + 5, with the sprite's size.
  o.rec_btn(f, a, 2, {1, 2, 3}, 300, 5, 5, 1, save);
  ASSERT_EQ(o.buttons.size(), 1u);
  EXPECT_EQ(o.buttons[0].btn, Btn::pg(save));
  EXPECT_EQ(box(o.buttons[0]), (std::array{15, 25, 80, 40}));
  EXPECT_EQ(px(f, 16, 26), grey(32));
  o.rec_btn(f, a, 2, {1, 2, 3}, 300, 5, 100, 2, save);
  EXPECT_EQ(o.buttons.size(), 1u);
  EXPECT_EQ(px(f, 16, 121), grey(33));  // drawn, not clickable
}

TEST_F(Compositor, TipGroupNumbersItemsFromFirstAndAnchorsWithoutArtAtSizeZero) {
  ArtHold big(org_art::ART, std::nullopt), small(org_art::ART640, std::nullopt);
  org_rec::Group g;
  g.h800 = {100, 50, 0, 0, 0, 0, 0, 3, 0, 7, 0};
  g.l800 = {{0, 0}, {0, 20}, {0, 40}};
  // The third number is the anchor code. With code 0 in the record above, the anchor lies 10 to
  // the right of the item's place, (110, 70) giving (120, 70). With code 4 it lies 5 below, (93,
  // 40) giving (93, 45).
  g.h640 = {80, 40, 4, 0, 0, 0, 0, 3, 0, 0, 0};
  g.l640 = {{5, 0}, {9, 0}, {13, 0}};
  const std::vector<gfx::Rect> rects = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
  gfx::Frame f(800, 600);
  gfx::TipAreas tips;
  f.tips = &tips;
  Organiser::tip_group(f, 10, 20, 0, g, 500, rects, 2);
  // The count is limited to the three items there are, so asking for 9 adds three zones to the two
  // from the first call.
  Organiser::tip_group(f, 10, 20, 1, g, 600, rects, 9);
  const std::vector<org_rec::RecTip>& z = tips.areas;
  ASSERT_EQ(z.size(), 5u);
  EXPECT_EQ(z[0], (org_rec::RecTip{1, 1, 1, 1, 120, 70, 500, 7}));
  // Both the tip number and the last field go up by one per item, 500 to 501 and 7 to 8. A last
  // field of 0 in the record stays 0 for later items, as the third item of the second call shows.
  EXPECT_EQ(z[1], (org_rec::RecTip{2, 2, 2, 2, 120, 90, 501, 8}));
  EXPECT_EQ(z[4], (org_rec::RecTip{3, 3, 3, 3, 93, 45, 602, 0}));  // 640 record, no offset; code 4
}

}  // namespace
}  // namespace game::organiser
