#include <gtest/gtest.h>

#include "compose_fx.hpp"
#include "game/organiser/compose.hpp"
#include "game/organiser/people/drag_pictures.hpp"
#include "game/organiser/people/gangs_page.hpp"
#include "game/organiser/people/informers.hpp"
#include "game/organiser/people/recruit_page.hpp"
#include "game/organiser/people/resources_page.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/week/access.hpp"

namespace game::organiser {
namespace {

using compose_fx::Class;
using compose_fx::ObjId;

struct Pages : ::testing::Test, compose_fx::Fixture {
  org_art::OrgArt blank_art;
};

TEST(ResourcesDrag, ItemCodesPickTheirPictures) {
  const std::vector<std::pair<int, std::optional<std::size_t>>> table = {
      {6, std::nullopt}, {7, 0},  {12, 5},  {13, 6},  {14, 7},  {18, 11}, {19, 6},           {20, 7},
      {24, 11},          {25, 12}, {27, 14}, {28, 15}, {30, 17}, {31, 15}, {33, 17}, {34, std::nullopt}};
  for (const auto& [code, pic] : table) EXPECT_EQ(compose::res_picture(static_cast<std::uint8_t>(code)), pic) << code;
}

TEST_F(Pages, ResourcesDrawsTheDraggedItemUnscaledAtThePointer) {
  o.res_drag = {true, 20, 0, 0};
  o.mouse = {300, 200};
  people::ResourcesPage::draw(o, f, art, s);  // no art: the page only
  EXPECT_EQ(calls, std::vector<std::string>{"resources"});
  // With the installation's drag pictures: picture 7 at the pointer, drawn
  // unscaled over the whole frame in the 640 frame.
  install();
  ASSERT_TRUE(people::pics());
  org_art = &numbered;
  calls.clear();
  f.scaled640 = true;
  f.set_clip(0, 0, 5, 5);
  people::ResourcesPage::draw(o, f, art, s);
  EXPECT_EQ(calls, std::vector<std::string>{"resources"});
  EXPECT_TRUE(f.scaled640);
  EXPECT_EQ(f.clip, (gfx::Clip{0, 0, 800, 600}));
  const std::vector<std::uint32_t> blank = gfx::Frame(800, 600).pixels;
  gfx::Frame alone(800, 600);
  people::draw_picture(alone, numbered, *people::pics(), 7, false, 300, 200);
  EXPECT_NE(alone.pixels, blank);
  EXPECT_EQ(f.pixels, alone.pixels);
  // An item without a picture draws none.
  calls.clear();
  f = gfx::Frame(800, 600);
  o.res_drag.code = 40;
  people::ResourcesPage::draw(o, f, art, s);
  EXPECT_EQ(calls, std::vector<std::string>{"resources"});
  EXPECT_EQ(f.pixels, blank);
}

// Four gangs, the player in slot 0 offering stance 2 to slot 1.
struct Gangs : Pages {
  Gangs() {
    for (std::uint8_t i = 1; i < 4; ++i) plan_fx::add_gang(s.world, i);
    sim::week::gang_data_mut(s.world, 0).diplomacy_offer[1] = 2;
  }
  std::vector<Hit> offers() const {
    std::vector<Hit> out;
    for (const Hit& h : o.buttons)
      if (h.btn.kind == Btn::Kind::Offer) out.push_back(h);
    return out;
  }
  // An informer on offer who knows the hoods of slot 1's gang, chosen with
  // that tab ticked; his price.
  std::int32_t informer_offer() {
    sim::world::World& w = s.world;
    for (int k = 0; k < 9; ++k) {
      const ObjId h = add(Class::Hood, w.gang_slots[1].gang, "hoods_a");
      w.obj_mut(h).data.part<formats::save::objects::person::HoodBase>()->intelligence =
          static_cast<std::uint8_t>(20 + 5 * k);
    }
    const ObjId informer = w.add_object(Class::Informer, world_fx::obj(Class::Informer, 900).data);
    w.obj_mut(informer).data.get<Class::Informer>()->f_90 = 3 << 16;
    w.lists.rows[1] = {informer};
    o.people.informer = 0;
    o.people.ticks[1] = true;
    const std::optional<Snitch> offer = people::snitch(o, w, 0);
    return offer ? offer->price : 0;
  }
};

TEST_F(Gangs, FirstTextPageGivesFiveOffersPerOtherGang) {
  gangs_rec = false;
  o.page_box = {16, 44, 200, 440, 560, 780};
  people::GangsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, std::vector<std::string>{"gangs_rec"});
  const std::vector<Hit> b = offers();
  ASSERT_EQ(b.size(), 15u);
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i].btn, Btn::of(Btn::Kind::Offer, 1 + i / 5, i % 5));
  // One column: the player's slot takes 32 rows, the buttons start 44 below
  // a gang's line and the next gang 34 below the last button line.
  // (Five buttons fit on one line in 764 pixels without glyphs.)
  EXPECT_EQ((std::array{b[0].x, b[0].y}), (std::array{32, 44 + 32 + 44}));
  EXPECT_EQ(b[1].x, b[0].x + b[0].w + 4);
  EXPECT_EQ(b[5].y, b[0].y + 34 + 44);
  EXPECT_EQ(f.pixels[static_cast<std::size_t>((b[2].y + 5) * 800 + b[2].x + 3)] & 0xFFFFFF, FILL_LIT);
  EXPECT_EQ(f.pixels[static_cast<std::size_t>((b[1].y + 5) * 800 + b[1].x + 3)] & 0xFFFFFF, FILL);
}

TEST_F(Gangs, OfferButtonsWrapAtTheColumnsEnd) {
  gangs_rec = false;
  auto width = [&](std::size_t k) { return 14 + gfx::Frame::text_width(art, STANCES()[k]); };
  // The column ends where the second button ends.
  o.page_box = {16, 44, 200, 440, 560, 32 + width(0) + 4 + width(1)};
  people::GangsPage::draw(o, f, art, s);
  const std::vector<Hit> b = offers();
  ASSERT_EQ(b.size(), 15u);
  EXPECT_EQ(b[1].y, b[0].y);
  // The third starts a line 22 lower at the indent.
  EXPECT_EQ((std::array{b[2].x, b[2].y}), (std::array{32, b[0].y + 22}));
  EXPECT_EQ(b[5].y, b[4].y + 34 + 44);
}

TEST_F(Gangs, APlayerSlotWithoutAGangStillListsTheOthers) {
  gangs_rec = false;
  s.world.player_gang = 7;  // clamped to slot 3
  s.world.gang_slots[3].gang = s.world.gang_slots[0].gang + 1000;
  people::GangsPage::draw(o, f, art, s);
  const std::vector<Hit> b = offers();
  ASSERT_EQ(b.size(), 15u);  // slots 0 to 2, none lit
  EXPECT_EQ(b[0].btn, Btn::of(Btn::Kind::Offer, 0, 0));
}

TEST_F(Gangs, WithArtTheTextPageHasTwoColumns) {
  gangs_rec = false;
  org_art = &blank_art;
  o.page_box = {64, 60, 160, 440, 548, 740};
  people::GangsPage::draw(o, f, art, s);
  const std::vector<Hit> b = offers();
  ASSERT_EQ(b.size(), 15u);
  EXPECT_EQ(b[0].x, 64 + 16);
  EXPECT_EQ(b[5].x, 440 + 16);  // slot 2 starts the right column at the top
  EXPECT_EQ(b[5].y, 60 + 44);
}

TEST_F(Gangs, RecordPagesShowTheMapOrTheHoodListAndTheInformer) {
  org_art = &blank_art;
  o.people.gangs_map = true;
  people::GangsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"gangs_rec", "roof_page 0"}));
  calls.clear();
  o.people.gangs_plan = true;
  people::GangsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"gangs_rec", "acc_map"}));
  // Without the hood list records the second text page stands on the right.
  calls.clear();
  o.people.gangs_map = false;
  people::GangsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"gangs_rec"}));
  EXPECT_TRUE(o.buttons.empty());
  // With them: the hood list, then the informer's offer when it has a price.
  use_recs = true;
  calls.clear();
  people::GangsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"gangs_rec", "gangs_ids", "hood_list_rec 1"}));
  EXPECT_TRUE(o.buttons.empty());  // no informer on offer
  const std::int32_t price = informer_offer();
  ASSERT_GT(price, 0);
  struct Case {
    std::int32_t cash;
    std::vector<std::string> btns;
  };
  for (const Case& c : {Case{price + 50, {"SnitchAccept", "SnitchReject"}}, Case{price - 1, {"SnitchReject"}}}) {
    o.buttons.clear();
    sim::week::gang_data_mut(s.world, 0).cash = static_cast<std::uint32_t>(c.cash);
    people::GangsPage::draw(o, f, art, s);
    EXPECT_EQ(buttons(), c.btns) << c.cash;
  }
  o.buttons.clear();
  calls.clear();
  hood_list = false;
  people::GangsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"gangs_rec", "gangs_ids", "hood_list_rec 1"}));
}

TEST_F(Pages, RecruitTextPageHintsWithoutCandidates) {
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"people_list 16,90 w400 [ ]", "details 440,44"}));
  const ObjId c = add(Class::Hood, gang, "any");
  calls.clear();
  o.people.team_request = 9;
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("people_list 16,90 w400 [ ", c, " ]"), "details 440,44"}));
  EXPECT_FALSE(o.people.team_request);  // the shared end ran
}

struct Recruit : Pages {
  ObjId lt = 0;
  std::vector<ObjId> cands;
  Recruit() {
    org_art = &blank_art;
    use_recs = true;
    lt = add(Class::Lieutenant, gang, "t1f_a");
    for (int i = 0; i < 7; ++i) cands.push_back(add(Class::Hood, gang, "any"));
    for (int i = 0; i < 2; ++i) {
      cands.push_back(add(Class::Lieutenant, gang, "any"));
      category[cands.back()] = 2;
    }
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const std::string& b : buttons()) out.push_back(b.substr(0, b.find('(')));
    return out;
  }
};

TEST_F(Recruit, ScrollComesBackWithinTheShownCategory) {
  o.people.rec_scroll = 8;
  o.people.card_lt = lt;
  o.people.tab_index = 5;
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_EQ(o.people.rec_scroll, 4);
  EXPECT_EQ(std::pair(o.people.tab_lt, o.people.tab_index), std::pair(std::optional(lt), 0u));  // the tabs follow the card
  const auto& cards = all_recs.recruit_page()->cards;
  auto portrait = [&](std::size_t row, ObjId c) {
    return base::cat("portrait ", c, " ", cards[row].portrait.r800.x, ",", cards[row].portrait.r800.y);
  };
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("lt_card ", lt, " 0"),
                                             base::cat("lt_left_rest ", lt, " ", static_cast<int>(Btn::Kind::TeamLt)),
                                             "clip_draw", portrait(0, cands[4]), portrait(1, cands[5]),
                                             portrait(2, cands[6]), base::cat("lt_pay_draw ", lt, " true 77")}));
  // Three rows from 4; the up button but no down button; the back button last.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"RecCat", "Person", "Person", "Person", "RecScroll", "Page"}));
  EXPECT_EQ(o.people_zones.size(), 3u);
  // The open card's business panel is drawn beside the clipboard.
  open_biz_card();
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_TRUE(pushed(Btn::sub(Btn::Kind::Biz, bizcard::BizBtn::Bg)));
}

TEST_F(Recruit, AnEmptyCategoryGivesWayToTheFirstWithCandidates) {
  o.people.rec_cat = 1;
  o.people.rec_preview = 1;
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_EQ(o.people.rec_cat, 0);
  EXPECT_FALSE(o.people.rec_preview);
  // A previewed category is shown while the chosen one keeps its buttons.
  o.buttons.clear();
  o.people.rec_preview = 2;
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_EQ(o.people.rec_cat, 0);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"RecCat", "Person", "Person", "Page"}));
}

TEST_F(Recruit, HireButtonsFollowTheCategoryAndTheSquads) {
  o.people.rec_cat = 2;
  category[cands[0]] = 2;  // a hood among the lieutenant candidates
  o.people.chosen = cands[0];
  o.people.hire_pending = true;
  people::RecruitPage::draw(o, f, art, s);
  using sim::gangs::roster::Hire;
  auto act = [](Hire::Kind k, ObjId l) {
    const std::optional<std::uint32_t> team = k == Hire::Kind::Team ? std::optional<std::uint32_t>(l) : std::nullopt;
    return debug_form(Btn::act(Act{Act::Kind::Hire, hire_value(static_cast<std::uint8_t>(k), team)}));
  };
  std::vector<std::string> b = buttons();
  ASSERT_GE(b.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(b.end() - 5, b.end()),
            (std::vector<std::string>{act(Hire::Kind::Lieutenant, 0), "RecPay", act(Hire::Kind::Team, lt),
                                      act(Hire::Kind::Pool, 0), "Page(Lieutenants)"}));
  EXPECT_TRUE(o.people.hire_pending);
  EXPECT_NE(std::find(calls.begin(), calls.end(), base::cat("skill_bars ", cands[0])), calls.end());
  // Eight lieutenants grey the lieutenant hire; a full squad the squad hire.
  for (int i = 0; i < 7; ++i) add(Class::Lieutenant, gang, "t1f_b");
  for (int i = 0; i < 9; ++i) add(Class::Hood, lt, "hoods_a");
  o.buttons.clear();
  people::RecruitPage::draw(o, f, art, s);
  b = buttons();
  ASSERT_GE(b.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(b.end() - 3, b.end()),
            (std::vector<std::string>{"RecPay", act(Hire::Kind::Pool, 0), "Page(Lieutenants)"}));
  EXPECT_FALSE(o.people.hire_pending);
  // The pay view's panel is inert and its plus and minus push nothing.
  o.buttons.clear();
  o.people.rec_pay = true;
  people::RecruitPage::draw(o, f, art, s);
  b = buttons();
  EXPECT_EQ(std::count(b.begin(), b.end(), "PayStep(0)"), 1);
}

TEST_F(Recruit, RefusedHiresAndAMissingCardGreyTheirButtons) {
  auto hires = [&] {
    const std::vector<std::string> forms = {
        debug_form(Btn::act(Act{Act::Kind::Hire, hire_value(0, std::nullopt)})),
        debug_form(Btn::act(Act{Act::Kind::Hire, hire_value(1, lt)})),
        debug_form(Btn::act(Act{Act::Kind::Hire, hire_value(2, std::nullopt)}))};
    std::vector<std::string> out;
    for (const std::string& b : buttons())
      if (std::find(forms.begin(), forms.end(), b) != forms.end()) out.push_back(b);
    return out;
  };
  o.people.rec_cat = 2;
  // A lieutenant-class candidate: every hire button greyed.
  o.people.chosen = cands[7];
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_TRUE(hires().empty());
  // A hood without a drawn lieutenant card: no squad hire.
  category[cands[0]] = 2;
  o.people.chosen = cands[0];
  lt_card = false;
  o.buttons.clear();
  people::RecruitPage::draw(o, f, art, s);
  const auto team = debug_form(Btn::act(Act{Act::Kind::Hire, hire_value(1, lt)}));
  const auto got = hires();
  EXPECT_EQ(std::count(got.begin(), got.end(), team), 0);
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(Recruit, TheHighlightedTabIsTheChosenCategoryWhileAnotherIsShown) {
  o.people.rec_cat = 0;
  o.people.rec_preview = 2;
  people::RecruitPage::draw(o, f, art, s);
  const std::vector<std::string> b = buttons();
  EXPECT_EQ(std::count(b.begin(), b.end(), "RecCat(2)"), 1);
  EXPECT_EQ(std::count(b.begin(), b.end(), "RecCat(0)"), 0);
}

}  // namespace
}  // namespace game::organiser
