#include <gtest/gtest.h>

#include "compose_fx.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/people/drag_pictures.hpp"
#include "game/organiser/people/gangs_page.hpp"
#include "game/organiser/people/informers.hpp"
#include "game/organiser/people/recruit_page.hpp"
#include "game/organiser/people/resources.hpp"
#include "game/organiser/base/people/resources_page.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/week/access.hpp"
#include "support/org_exe.hpp"

namespace game::organiser {
namespace {

using compose_fx::Class;
using compose_fx::ObjId;

struct Pages : ::testing::Test, compose_fx::Fixture {
  org_art::OrgArt blank_art;
  Pages() { faces(); }
  // The synthetic records with one set cut out at the 800 record `va`.
  static org_rec::Holders holed(std::uint32_t va) {
    return org_rec::Holders{
        [va] { return test_support::shared(test_support::with_hole(test_support::org_exe(), va - 19696)); }};
  }
  void use(org_rec::Holders& h) {
    o.installed.records = [&h]() -> org_rec::Holders& { return h; };
  }
  std::size_t index_of(const Btn& b) const {
    return static_cast<std::size_t>(std::ranges::find(o.buttons, b, &Hit::btn) - o.buttons.begin());
  }
};

TEST(ResourcesDrag, ItemCodesPickTheirPictures) {
  const std::vector<std::pair<int, std::optional<std::size_t>>> table = {
      {6, std::nullopt}, {7, 0},  {12, 5},  {13, 6},  {14, 7},  {18, 11}, {19, 6},           {20, 7},
      {24, 11},          {25, 12}, {27, 14}, {28, 15}, {30, 17}, {31, 15}, {33, 17}, {34, std::nullopt}};
  for (const auto& [code, pic] : table) EXPECT_EQ(compose::res_picture(static_cast<std::uint8_t>(code)), pic) << code;
}

TEST_F(Pages, ResourcesDrawsTheDraggedItemUnscaledAtThePointer) {
  add(Class::Lieutenant, gang, "t1f_a");  // a holder for the page's lists
  o.res_drag = {true, 20, 0, 0};
  o.mouse = {300, 200};
  // The page as its own painter draws it, no item dragged.
  auto page_alone = [&] {
    gfx::Frame pf(800, 600);
    pf.scaled640 = f.scaled640;
    pf.clip = f.clip;
    o.buttons.clear();
    people::resources(o, pf, art, s);
    return std::pair{pf, buttons()};
  };
  auto [plain, plain_btns] = page_alone();  // no art: the page only
  o.buttons.clear();
  people::ResourcesPage::draw(o, f, art, s);
  EXPECT_EQ(f.pixels, plain.pixels);
  EXPECT_EQ(buttons(), plain_btns);
  EXPECT_FALSE(plain_btns.empty());
  // With the installation's drag pictures: picture 7 at the pointer, drawn
  // unscaled over the whole frame in the 640 frame, over the page.
  install();
  ASSERT_TRUE(people::pics());
  org_art = &numbered;
  f = gfx::Frame(800, 600);
  f.scaled640 = true;
  f.set_clip(0, 0, 5, 5);
  auto [page, page_btns] = page_alone();
  o.buttons.clear();
  people::ResourcesPage::draw(o, f, art, s);
  EXPECT_EQ(buttons(), page_btns);
  EXPECT_TRUE(f.scaled640);
  EXPECT_EQ(f.clip, (gfx::Clip{0, 0, 800, 600}));
  gfx::Frame want = page;
  want.scaled640 = false;
  want.clip_all();
  people::draw_picture(want, numbered, *people::pics(), 7, false, 300, 200);
  EXPECT_NE(want.pixels, page.pixels);
  EXPECT_EQ(f.pixels, want.pixels);
  // An item without a picture draws none.
  o.res_drag.code = 40;
  f = gfx::Frame(800, 600);
  auto [none, none_btns] = page_alone();
  o.buttons.clear();
  people::ResourcesPage::draw(o, f, art, s);
  EXPECT_EQ(f.pixels, none.pixels);
  EXPECT_EQ(buttons(), none_btns);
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
    const std::optional<people::Snitch> offer = people::snitch(o.people, w, 0);
    return offer ? offer->price : 0;
  }
};

TEST_F(Gangs, FirstTextPageGivesFiveOffersPerOtherGang) {
  o.page_box = {16, 44, 200, 440, 560, 780};
  // Without the page's records the text page stands alone.
  people::GangsPage::draw(o, f, art, s);
  EXPECT_FALSE(pushed(Btn::of(Btn::Kind::GangsMap)));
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
  s.world.player_gang = 7;  // clamped to slot 3
  s.world.gang_slots[3].gang = s.world.gang_slots[0].gang + 1000;
  people::GangsPage::draw(o, f, art, s);
  const std::vector<Hit> b = offers();
  ASSERT_EQ(b.size(), 15u);  // slots 0 to 2, none lit
  EXPECT_EQ(b[0].btn, Btn::of(Btn::Kind::Offer, 0, 0));
}

TEST_F(Gangs, WithArtTheTextPageHasTwoColumns) {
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
  use_recs = true;
  const Btn map_btn = Btn::of(Btn::Kind::GangsMap);
  // The rooftop panel in the page's map panel, after the page's own buttons.
  o.people.gangs_map = true;
  people::GangsPage::draw(o, f, art, s);
  EXPECT_TRUE(o.roof_drawn);
  EXPECT_EQ(o.lt_map.mode, 0);
  const Btn roof = Btn::sub(Btn::Kind::LtMap, ltmap::MapBtn::Client);
  ASSERT_TRUE(pushed(roof));
  EXPECT_LT(index_of(map_btn), index_of(roof));
  EXPECT_FALSE(o.acc_map_drawn);
  // The plan in its place (the installation gives the map panel's place).
  install();
  o.roof_drawn = false;
  o.buttons.clear();
  o.people.gangs_plan = true;
  people::GangsPage::draw(o, f, art, s);
  EXPECT_TRUE(o.acc_map_drawn);
  const Btn plan = Btn::sub(Btn::Kind::Acc, accountant::AccBtn::MapClick);
  ASSERT_TRUE(pushed(plan));
  EXPECT_LT(index_of(map_btn), index_of(plan));
  EXPECT_FALSE(o.roof_drawn);
  // No map: the hood list of the chosen group's known people, the player's
  // own; its skill tabs show it drawn.
  o.people.gangs_map = false;
  const ObjId known = add(Class::Hood, gang, "hoods_a");
  s.world.obj_mut(known).data.part<formats::save::objects::person::HoodBase>()->flags |= 1u << 8;
  add(Class::Hood, gang, "hoods_a");  // not known
  auto count = [&](Btn::Kind k) {
    return std::ranges::count_if(o.buttons, [k](const Hit& h) { return h.btn.kind == k; });
  };
  o.buttons.clear();
  people::GangsPage::draw(o, f, art, s);
  EXPECT_TRUE(pushed(map_btn));
  EXPECT_GT(count(Btn::Kind::GangSkill), 0);
  EXPECT_EQ(count(Btn::Kind::Person), 1);
  EXPECT_TRUE(pushed(Btn::person(known)));
  EXPECT_EQ(count(Btn::Kind::SnitchAccept) + count(Btn::Kind::SnitchReject), 0);  // no informer on offer
  // Then the informer's offer when it has a price.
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
    std::vector<std::string> b = buttons();
    ASSERT_GE(b.size(), c.btns.size());
    const auto n = static_cast<std::ptrdiff_t>(c.btns.size());
    EXPECT_EQ(std::vector<std::string>(b.end() - n, b.end()), c.btns) << c.cash;
  }
  // Without the hood list's records the second text page stands on the
  // right in its place, and no informer is offered.
  org_rec::Holders no_list = holed(0x7AB4D6);
  ASSERT_FALSE(no_list.hoodlist_page());
  ASSERT_TRUE(no_list.diplomacy_page());
  use(no_list);
  formats::spr::Sprite glyph;
  glyph.width = 4;
  glyph.height = 6;
  glyph.pixels.assign(24, 3);
  art.text_font.assign(128, glyph);
  art.ink = 0x123456;
  o.buttons.clear();
  f = gfx::Frame(800, 600);
  people::GangsPage::draw(o, f, art, s);
  EXPECT_TRUE(pushed(map_btn));
  EXPECT_EQ(count(Btn::Kind::GangSkill) + count(Btn::Kind::Person), 0);
  EXPECT_EQ(count(Btn::Kind::SnitchAccept) + count(Btn::Kind::SnitchReject), 0);
  const auto& pb = o.page_box;
  bool inked = false;
  for (std::int32_t y = pb[1]; y < pb[1] + 14; ++y)
    for (std::int32_t x = pb[3]; x < pb[3] + 40; ++x) inked = inked || pixel(x, y) == 0x123456;
  EXPECT_TRUE(inked);
}

TEST_F(Pages, RecruitTextPageHintsWithoutCandidates) {
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_TRUE(o.buttons.empty());  // an empty list, nobody's card
  // A candidate: his row in the list below the hint, and as the chosen one
  // his card with its hire buttons in the right column.
  const ObjId c = add(Class::Hood, gang, "any");
  o.people.chosen = c;
  o.people.team_request = 9;
  people::RecruitPage::draw(o, f, art, s);
  ASSERT_FALSE(o.buttons.empty());
  const Hit& row = o.buttons.front();
  EXPECT_EQ((std::array{row.x, row.y, row.w, row.h}), (std::array{16 - 2, 44 + 46 - 1, 400, 14}));
  EXPECT_EQ(row.btn, Btn::person(c));
  const auto pool_kind = static_cast<std::uint8_t>(sim::gangs::roster::Hire::Kind::Pool);
  const Btn pool = Btn::act(Act{Act::Kind::Hire, hire_value(pool_kind, std::nullopt)});
  const std::size_t at = index_of(pool);
  ASSERT_LT(at, o.buttons.size());
  EXPECT_GE(o.buttons[at].x, 440);
  EXPECT_GE(o.buttons[at].y, 44);
  EXPECT_FALSE(o.people.team_request);  // the shared end ran
}

// The recruit page on the synthetic records in the numbered art: a card
// lieutenant, seven accountants and two lieutenants to hire.
struct Recruit : Pages {
  ObjId lt = 0;
  std::vector<ObjId> cands;
  Recruit() {
    org_art = &numbered;
    use_recs = true;
    lt = add(Class::Lieutenant, gang, "t1f_a");
    for (int i = 0; i < 7; ++i) cands.push_back(add(Class::Accountant, gang, "any"));
    for (int i = 0; i < 2; ++i) cands.push_back(add(Class::Lieutenant, gang, "any"));
  }
  // The page's own buttons' kinds: those from its category tabs on (the
  // card, the left side and the clipboard come first).
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    bool page = false;
    for (const std::string& b : buttons()) {
      page = page || b.starts_with("RecCat");
      if (page) out.push_back(b.substr(0, b.find('(')));
    }
    return out;
  }
};

TEST_F(Recruit, ScrollComesBackWithinTheShownCategory) {
  o.people.rec_scroll = 8;
  o.people.card_lt = lt;
  o.people.tab_index = 5;
  install();  // the clipboard's records
  o.orders.clip.is_open = true;
  o.people.pay = people::PayEditor{lt, 120, false};
  faced();
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_EQ(o.people.rec_scroll, 4);
  EXPECT_EQ(std::pair(o.people.tab_lt, o.people.tab_index), std::pair(std::optional(lt), 0u));  // the tabs follow the card
  // The lieutenant's card, his tabs and the open clipboard before the page.
  const std::size_t page = index_of(Btn::of(Btn::Kind::RecCat, 2));
  for (const Btn& b :
       {Btn::of(Btn::Kind::LtDemote), Btn::of(Btn::Kind::TeamLt, lt), Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::Bg)})
    EXPECT_LT(index_of(b), page) << debug_form(b);
  // Three rows from 4, each face at its card's place; the up button but no
  // down button; the back button, then the lieutenant's pay editor.
  const auto& cards = all_recs.recruit_page()->cards;
  for (std::size_t row = 0; row < 3; ++row)
    EXPECT_TRUE(face_at(cards[row].portrait.r800.x, cards[row].portrait.r800.y)) << row;
  std::vector<ObjId> shown = {lt, cands[4], cands[5], cands[6]};
  std::ranges::sort(shown);
  EXPECT_EQ(drawn(), shown);
  EXPECT_EQ(face_pixels(), shown.size() * faces_fx::Faces::area());  // the card's and the rows', no other
  EXPECT_EQ(kinds(), (std::vector<std::string>{"RecCat", "Person", "Person", "Person", "RecScroll", "Page", "PayStep",
                                               "PayStep", "PayStep"}));
  EXPECT_EQ(std::ranges::count(o.people_zones, 6, &PeopleZone::kind), 3);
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
  const ObjId hood = add(Class::Hood, gang, "any");  // a hood among the lieutenant candidates
  o.people.chosen = hood;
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
  // His skill bars: the intelligence row's pips by his value (255: all five
  // full; 0: one half).
  const org_rec::PipRow& wits = all_recs.recruit_page()->pips[0];
  auto& base = *s.world.obj_mut(hood).data.part<formats::save::objects::person::HoodBase>();
  for (const auto& [intelligence, full, half] : {std::tuple{255, 5, false}, std::tuple{0, 0, true}}) {
    base.intelligence = static_cast<std::uint8_t>(intelligence);
    f = gfx::Frame(800, 600);
    people::RecruitPage::draw(o, f, art, s);
    for (std::size_t k = 0; k < wits.full.size(); ++k)
      EXPECT_EQ(shows(wits.full[k]), k < static_cast<std::size_t>(full)) << intelligence << " " << k;
    EXPECT_EQ(shows(wits.half[0]), half) << intelligence;
  }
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
  // A hood, the records without the lieutenant's card: no card drawn, no
  // squad hire.
  o.people.chosen = add(Class::Hood, gang, "any");
  org_rec::Holders no_card = holed(0x7AA80C);
  ASSERT_FALSE(no_card.lt_card());
  ASSERT_TRUE(no_card.recruit_page());
  use(no_card);
  o.buttons.clear();
  people::RecruitPage::draw(o, f, art, s);
  EXPECT_FALSE(pushed(Btn::of(Btn::Kind::LtDemote)));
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
