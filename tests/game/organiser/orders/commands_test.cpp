#include "game/organiser/base/orders/commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "formats/save/report.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/orders/script_reads.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/orders/viewed.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/session/session.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace orders = game::organiser::orders;
namespace oi = sim::orders::order_issue;
namespace store = sim::plans::store;
using game::organiser::Organiser;
using orders::OrdBtn;
using sim::plans::CheckError;
using Sess = game::session::Session;
using Kind = CheckError::Kind;
using Ask = game::organiser::confirm::Ask;

TEST(Refusals, TextsAndVoices) {
  struct Row {
    CheckError e;
    std::string text;
    std::optional<std::string> voice;
  };
  for (const Row& r : {Row{{Kind::Time, 0}, "Not enough time this week.", "NotEnoughTime"},
                       Row{{Kind::Men, 0}, "Not enough men.", "NotEnoughPeople"},
                       Row{{Kind::Person, 0}, "The preferred person is not in the squad.", std::nullopt},
                       Row{{Kind::Bombs, 0}, "No bombs left.", "NotEnoughBombs"},
                       Row{{Kind::Money, 0}, "The gang cannot pay for that.", "NotEnoughMoney"},
                       Row{{Kind::Weapons, 0}, "Not enough weapons.", "NotEnoughGuns"},
                       Row{{Kind::Other, -5}, "The lieutenant cannot do that.", "NotEnoughCars"},
                       Row{{Kind::Other, -9}, "The lieutenant cannot do that.", std::nullopt},
                       Row{{Kind::Other, -8}, "The lieutenant cannot do that.", "NotEnoughLand"},
                       Row{{Kind::Other, -13}, "The lieutenant cannot do that.", std::nullopt},
                       Row{{Kind::Other, 0}, "The lieutenant cannot do that.", std::nullopt}}) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(orders::refusal_text(r.e), r.text);
    const auto v = orders::refusal_voice(r.e.code());
    EXPECT_EQ(v ? std::optional<std::string>(*v) : std::nullopt, r.voice);
  }
}

struct Commands : ::testing::Test {
  Sess s;
  Organiser o = Organiser::make();
  plans_fx::Ids ids;
  orders::OrdUi& u = o.orders.ord;

  Commands() {
    s.world = plans_fx::world(&ids);
    // The lieutenant's week does not start while the weekly processing is due.
    s.processing_pending = true;
    o.orders.targets = std::make_shared<const orders::TargetLists>();
    o.people.card_lt = ids.lt_a;
  }
  void click(OrdBtn b, std::int64_t v = 0) { orders::ord_click(o, s, b, v); }
  std::vector<oi::PlanLine> lines() const { return oi::plan_lines(s.world, ids.lt_a); }

  // An open job card, ready, of a crime type on the tiles.
  void open_card(std::uint8_t crime, std::uint8_t cls, std::vector<orders::Xy> at, std::int32_t amount = 0) {
    orders::CardSel c;
    c.order_class = cls;
    c.area = orders::tile_grid(s.world);
    for (const auto& [x, y] : at) sim::world::gset(c.area, x, y);
    c.target_set = c.area;
    c.amount = amount;
    c.ready = true;
    o.orders.card_open = true;
    u.viewed.reset();
    u.job_card = std::move(c);
    u.card_in_use = true;
    u.card_crime = crime;
  }
  void go_card(std::int32_t x, std::int32_t y) { open_card(0, 12, {{x, y}}); }
  // The open box's kind and the answer given to it.
  Ask::Kind box_kind() const { return o.boxes.back().kind.kind; }
  void answer(std::uint8_t a) { o.box_answer(s, o.boxes.back().id, a); }
};

TEST_F(Commands, FormStepsStayInRange) {
  u.pick = 5;
  u.target = oi::Target{oi::Block{1, 1}};
  u.priced = true;
  u.message = "x";
  click(OrdBtn::Kind, -1);
  EXPECT_EQ(u.kind, 18u);
  EXPECT_EQ(u.pick, 0u);
  EXPECT_FALSE(u.target || u.priced);
  EXPECT_TRUE(u.message.empty());
  click(OrdBtn::Kind, 1);
  EXPECT_EQ(u.kind, 0u);

  struct Step {
    OrdBtn b;
    std::int64_t d;
    std::int64_t want;
  };
  u.men = 1;
  u.radius = 0;
  u.money = 300;
  for (const Step st : {Step{OrdBtn::Men, -1, 1}, Step{OrdBtn::Men, 30, 12}, Step{OrdBtn::Men, -3, 9},
                        Step{OrdBtn::Radius, -1, 0}, Step{OrdBtn::Radius, 9, 3}, Step{OrdBtn::Target, -1, 0},
                        Step{OrdBtn::Target, 100, 39}, Step{OrdBtn::Money, -1, 0}, Step{OrdBtn::Money, 3, 1500},
                        Step{OrdBtn::Money, std::int64_t{1} << 50, 0x7FFFFFFF}}) {
    click(st.b, st.d);
    const std::int64_t got = st.b == OrdBtn::Men      ? u.men
                             : st.b == OrdBtn::Radius ? u.radius
                             : st.b == OrdBtn::Target ? static_cast<std::int64_t>(u.pick)
                                                      : u.money;
    EXPECT_EQ(got, st.want) << static_cast<int>(st.b) << " " << st.d;
  }
}

TEST_F(Commands, OptionsFlipTheViewedOrTheNewOrder) {
  click(OrdBtn::Option, 3);
  EXPECT_EQ(u.options, 0x200);
  click(OrdBtn::Option, 4);
  click(OrdBtn::Option, -1);
  EXPECT_EQ(u.options, 0x200);
  u.viewed = 0;
  click(OrdBtn::Option, 1);
  EXPECT_EQ(u.view_options, 0x004);
  EXPECT_EQ(u.options, 0x200);
}

TEST_F(Commands, OpenAndBack) {
  u.viewed = 1;
  u.change = 4;
  u.message = "m";
  u.job_card = orders::CardSel{};
  u.card_in_use = true;
  o.orders.clip.is_open = o.orders.clip.pending = true;
  click(OrdBtn::Open, 1);
  EXPECT_TRUE(o.orders.card_open);
  EXPECT_FALSE(u.viewed || u.change);
  EXPECT_TRUE(u.job_card && u.card_in_use && o.orders.clip.is_open);
  click(OrdBtn::Open, 0);
  EXPECT_FALSE(o.orders.card_open || u.job_card || u.card_in_use || o.orders.clip.is_open || o.orders.clip.pending);
}

TEST_F(Commands, GiveCancelAndTheirLines) {
  u.kind = 0;
  u.target = oi::Target{oi::Building{6, 6, 1}};
  click(OrdBtn::Give);
  EXPECT_EQ(u.message, "Order given.");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(s.tick.last_order_id, s.world.order_serial);
  const std::int32_t id = lines()[0].id;
  click(OrdBtn::Give);
  EXPECT_EQ(u.message, "Order given again.");
  click(OrdBtn::Cancel, id + 100);
  EXPECT_EQ(u.message, "No such order.");
  click(OrdBtn::Cancel, id);
  EXPECT_EQ(u.message, "Order cancelled.");
  EXPECT_TRUE(lines().empty() || lines()[0].id != id);

  // With the weekly processing done a given order starts the week, which
  // takes the lieutenant's plans.
  s.processing_pending = false;
  u.target = oi::Target{oi::Building{7, 6, 1}};
  click(OrdBtn::Give);
  EXPECT_EQ(u.message, "Order given.");
  EXPECT_TRUE(lines().empty());

  // Without a lieutenant nothing is given.
  o.people.card_lt.reset();
  std::erase_if(s.world.obj_mut(ids.gang).children, [](const auto& l) { return l.field == "t1f_a"; });
  u.message.clear();
  click(OrdBtn::Give);
  click(OrdBtn::Cancel, id);
  EXPECT_TRUE(u.message.empty());
}

TEST_F(Commands, AnEditBackedOutOfOrRefusedKeepsThePlan) {
  u.kind = 0;
  u.target = oi::Target{oi::Building{6, 6, 1}};
  click(OrdBtn::Give);
  u.target = oi::Target{oi::Building{7, 6, 1}};
  click(OrdBtn::Give);
  ASSERT_EQ(lines().size(), 2u);
  const auto plans = store::t1f(s.world, ids.lt_a).plans_a;
  const auto links = s.world.obj(ids.lt_a).links;

  orders::view_open(o, s, ids.lt_a, 0);
  click(OrdBtn::Edit);
  ASSERT_EQ(lines().size(), 1u);
  click(OrdBtn::Open, 0);
  EXPECT_EQ(store::t1f(s.world, ids.lt_a).plans_a[0], plans[0]);
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_EQ(s.world.obj(ids.lt_a).links, links);

  // The edited order, given from the card the edit opened, refused by the
  // plan store: the lieutenant has not the men.
  orders::view_open(o, s, ids.lt_a, 0);
  click(OrdBtn::Edit);
  ASSERT_TRUE(u.change);
  ASSERT_TRUE(u.job_card && u.card_in_use && u.job_card->ready);
  u.men = 12;
  click(OrdBtn::Give);
  EXPECT_EQ(u.message, "Not enough men.");
  EXPECT_FALSE(u.change);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(store::t1f(s.world, ids.lt_a).plans_a[0], plans[0]);
}

TEST_F(Commands, ViewStepsWithinThePlans) {
  u.kind = 0;
  for (const std::uint16_t x : {6, 7}) {
    u.target = oi::Target{oi::Building{x, 6, 1}};
    click(OrdBtn::Give);
  }
  click(OrdBtn::View, 1);
  EXPECT_FALSE(u.viewed);
  orders::view_open(o, s, ids.lt_a, 0);
  struct Step {
    std::int64_t d;
    std::size_t at;
  };
  for (const Step st : {Step{-1, 0}, Step{1, 1}, Step{5, 1}, Step{-9, 0}}) {
    click(OrdBtn::View, st.d);
    EXPECT_EQ(u.viewed, st.at) << st.d;
  }
}

TEST_F(Commands, ACardOrderGoesInOnlyWhenReadyAndShowsTheNewPlan) {
  go_card(6, 6);
  u.job_card->ready = false;
  click(OrdBtn::Give);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(u.job_card);

  u.job_card->ready = true;
  const std::uint16_t serial = s.world.order_serial;
  click(OrdBtn::Give);
  EXPECT_EQ(u.message, "Order given.");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].x, 6);
  EXPECT_NE(s.world.order_serial, serial);
  EXPECT_FALSE(u.job_card || u.card_in_use || u.change);
  EXPECT_EQ(u.viewed, 0u);
  EXPECT_TRUE(o.boxes.empty());
}

// The same order again: it is filed and a box asks whether it stays; no
// takes it off again, yes confirms it and views it.
TEST_F(Commands, ACardOrderHeldAlreadyAsksAgain) {
  const store::OrderCard card = oi::card_in(40, 32, 0, oi::Target{oi::Building{6, 6, 1}}, 0, 500, 1, 0);
  go_card(6, 6);
  orders::card_give_bomb(o, s, ids.gang, ids.lt_a, card, 2, std::nullopt);
  ASSERT_EQ(lines().size(), 1u);

  go_card(6, 6);
  orders::card_give_bomb(o, s, ids.gang, ids.lt_a, card, 2, std::nullopt);
  ASSERT_EQ(o.boxes.size(), 1u) << u.message;
  EXPECT_EQ(box_kind(), Ask::Kind::OrderAgain);
  EXPECT_EQ(o.boxes.back().kind.person, ids.lt_a);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(o.boxes.back().kind.plan, static_cast<std::uint32_t>(lines()[1].id));
  EXPECT_TRUE(u.job_card);  // open until the answer
  answer(game::organiser::confirm::REFUSE);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_FALSE(u.asked_again);

  orders::card_give_bomb(o, s, ids.gang, ids.lt_a, card, 2, std::nullopt);
  ASSERT_EQ(o.boxes.size(), 1u);
  answer(game::organiser::confirm::CONFIRM);
  EXPECT_EQ(u.message, "Order given.");
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(u.viewed, 1u);
  EXPECT_FALSE(u.job_card);

  // An answer with nothing waiting does nothing.
  orders::order_again(o, s, Ask::of(Ask::Kind::OrderAgain), true);
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(Commands, ACardOrderRefusedSpeaksAndKeepsTheCard) {
  open_card(6, 1, {{6, 6}}, 1 << 30);
  click(OrdBtn::Give);
  EXPECT_EQ(u.message, "The gang cannot pay for that.");
  EXPECT_EQ(u.voice_req.sample, "NotEnoughMoney");
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(u.job_card && u.card_in_use);
}

// An edit given through the card and refused puts the edited plan back.
TEST_F(Commands, AnEditRefusedOnTheCardKeepsThePlan) {
  u.kind = 0;
  u.target = oi::Target{oi::Building{6, 6, 1}};
  click(OrdBtn::Give);
  const auto plans = store::t1f(s.world, ids.lt_a).plans_a;
  orders::view_open(o, s, ids.lt_a, 0);
  click(OrdBtn::Edit);
  ASSERT_TRUE(u.change);
  ASSERT_TRUE(lines().empty());
  open_card(6, 1, {{6, 6}}, 1 << 30);
  click(OrdBtn::Give);
  EXPECT_FALSE(u.change || u.kept);
  EXPECT_EQ(store::t1f(s.world, ids.lt_a).plans_a, plans);
}

// A target held by someone else asks first; the order goes in on yes
// unless the lieutenant has died meanwhile.
TEST_F(Commands, ACardOrderOnAHeldPlaceAsksFirst) {
  // The rival controls tile (6, 6): block 5 of the 4-block rows, its tile 6.
  s.world.tile_links.push_link({5, 6, sim::world::object::To{ids.rival}, {}});
  ASSERT_TRUE(game::organiser::confirm::running_text(s, {2, 6, 6}));
  go_card(6, 6);
  click(OrdBtn::Give);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(box_kind(), Ask::Kind::GiveOrder);
  EXPECT_TRUE(lines().empty());
  answer(game::organiser::confirm::CONFIRM);
  EXPECT_EQ(u.message, "Order given.");
  EXPECT_EQ(lines().size(), 1u);

  go_card(6, 6);
  click(OrdBtn::Give);
  ASSERT_EQ(o.boxes.size(), 1u);
  s.world.dead.insert(ids.lt_a);
  answer(game::organiser::confirm::CONFIRM);
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(Commands, ACardOrderRetriedFromAReportMarksTheEntryAndKeepsTheCard) {
  namespace report = formats::save::report;
  report::Entry e{4, 0, report::ObjectPlace{}};
  std::get<report::ObjectPlace>(e.data).object.flags_lo = 0x41;
  s.world.game.report.entries = {e};
  go_card(6, 6);
  const store::OrderCard card = oi::card_in(40, 32, 0, oi::Target{oi::Building{6, 6, 1}}, 0, 500, 1, 0);
  orders::card_give_bomb(o, s, ids.gang, ids.lt_a, card, 2, 0);
  EXPECT_EQ(u.message, "Order given.");
  EXPECT_EQ(std::get<report::ObjectPlace>(s.world.game.report.entries[0].data).object.flags_lo, 0x01);
  EXPECT_TRUE(u.job_card && u.card_in_use);
  EXPECT_FALSE(u.viewed);
  // Given again from an entry past the report: asked, then given, the card still open.
  u.message.clear();
  orders::card_give_bomb(o, s, ids.gang, ids.lt_a, card, 2, 5);
  ASSERT_EQ(o.boxes.size(), 1u);
  answer(game::organiser::confirm::CONFIRM);
  EXPECT_EQ(u.message, "Order given.");
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_TRUE(u.job_card);
}

// An area too large for the week: the smaller area that fits goes back to
// the card, or with a report entry to the reports panel's retry.
TEST_F(Commands, ACardOrderTooLargeOffersTheSmallerArea) {
  std::vector<sim::plans::Cell> all;
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 40; ++x) all.emplace_back(x, y);
  store::OrderCard wide = plans_fx::card(12);
  wide.area = sim::plans::block_area(all);
  go_card(6, 6);
  u.job_card->target_set = orders::tile_grid(s.world);
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 20; ++x) sim::world::gset(u.job_card->target_set, x, y);
  const orders::BitGrid before = u.job_card->area;
  orders::card_give_bomb(o, s, ids.gang, ids.lt_a, wide, 2, std::nullopt);
  EXPECT_EQ(u.message, "Not enough time this week. A smaller area would fit.");
  EXPECT_TRUE(lines().empty());
  EXPECT_NE(u.job_card->area, before);
  EXPECT_FALSE(orders::cells(u.job_card->area).empty());
  EXPECT_TRUE(o.reports.retry_area.empty());

  orders::card_give_bomb(o, s, ids.gang, ids.lt_a, wide, 2, 3);
  EXPECT_FALSE(o.reports.retry_area.empty());
  EXPECT_EQ(o.reports.retry_entry, 3u);
}

// The reports panel's Retry of a lieutenant's order gives the card opened on
// it with the entry: too large, the smaller area waits with the panel and
// the next Retry of that entry gives the card with it; given, the entry's
// mark goes.
TEST_F(Commands, ReportRetryGivesTheCardAndThenTheSmallerArea) {
  namespace report = formats::save::report;
  namespace reports = game::organiser::reports;
  report::WithObject order;
  order.object.flags_lo = 0x40;
  order.object.order_type = 12;
  // The second entry's order is of crime type 0, which takes no base time.
  report::WithObject quick = order;
  quick.object.order_type = 0;
  s.world.game.report.entries = {report::Entry{0, 0, order}, report::Entry{0, 0, quick}};
  const auto mark = [&](std::size_t i) {
    return std::get<report::WithObject>(s.world.game.report.entries.at(i).data).object.flags_lo;
  };
  std::vector<orders::Xy> every_block;
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 40; ++x) every_block.emplace_back(5 * x + 2, 5 * y + 2);
  // Every tile of the city is a target of every list, so of the card the
  // entry's order opens; the first Retry offers the card every block.
  orders::TargetLists lists;
  orders::BitGrid every_tile = orders::tile_grid(s.world);
  for (std::uint32_t y = 0; y < every_tile.h; ++y)
    for (std::uint32_t x = 0; x < every_tile.w; ++x) sim::world::gset(every_tile, x, y);
  lists.grids.fill(every_tile);
  o.orders.targets = std::make_shared<const orders::TargetLists>(lists);
  const auto retry = [&](std::int64_t e) { reports::rep_click(o, s, reports::RepBtn::Retry, e); };
  const auto offer = [&](std::vector<orders::Xy> area, std::size_t entry) {
    o.reports.retry_area = std::move(area);
    o.reports.retry_entry = entry;
  };

  offer(every_block, 0);
  retry(0);
  EXPECT_EQ(u.message, "Not enough time this week. A smaller area would fit.");
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(mark(0), 0x40);
  ASSERT_FALSE(o.reports.retry_area.empty());
  EXPECT_EQ(o.reports.retry_entry, 0u);

  // The next Retry of the entry opens the card with that area, within the
  // card's targets, and gives it again (here refused again, offering anew).
  EXPECT_LT(o.reports.retry_area.size(), 200u * 160u);
  o.reports.retry_area = {{12, 12}, {-1, 3}};
  retry(0);
  EXPECT_EQ(orders::cells(u.job_card->area), (std::vector<orders::Xy>{{12, 12}}));
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(mark(0), 0x40);
  EXPECT_EQ(o.reports.retry_entry, 0u);

  // The area offered for one entry is not taken for another: the card opened
  // on the other entry has no area and gives nothing.
  const std::vector<orders::Xy> kept = o.reports.retry_area;
  retry(1);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(mark(1), 0x40);
  EXPECT_EQ(o.reports.retry_area, kept);
  EXPECT_EQ(o.reports.retry_entry, 0u);

  // A card that goes in: the entry loses its mark and the card stays open.
  offer({{6, 6}}, 1);
  retry(1);
  EXPECT_EQ(u.message, "Order given.");
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_EQ(mark(1), 0);
  EXPECT_EQ(mark(0), 0x40);
  EXPECT_TRUE(u.job_card && u.card_in_use);
  EXPECT_EQ(orders::cells(u.job_card->area), (std::vector<orders::Xy>{{6, 6}}));
  EXPECT_TRUE(o.reports.retry_area.empty());

  // A card that is not ready gives nothing.
  std::get<report::WithObject>(s.world.game.report.entries[1].data).object.flags_lo = 0x40;
  retry(1);
  EXPECT_FALSE(u.job_card && u.job_card->ready);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_EQ(mark(1), 0x40);
}

TEST_F(Commands, PlacementCloseEndsEveryCard) {
  go_card(6, 6);
  o.money.law_card = game::organiser::money::LawCard{};
  o.money.law_marks = {{1, 1}};
  o.orders.clip.is_open = true;
  orders::placement_close(o, s);
  EXPECT_FALSE(o.orders.card_open || u.job_card || u.card_in_use || o.orders.clip.is_open);
  EXPECT_FALSE(o.money.law_card);
  EXPECT_TRUE(o.money.law_marks.empty());
  o.money.audit_card = game::organiser::money::AuditCard{};
  o.orders.clip.is_open = true;
  orders::placement_close(o, s);
  EXPECT_FALSE(o.money.audit_card || o.orders.clip.is_open);
}

TEST(FormGrid, FortyByThirtyTwoUnlessTheCityIsLarger) {
  struct Row {
    std::uint32_t bw, bh, want_w, want_h;
  };
  for (const Row r : {Row{4, 4, 40, 32}, Row{40, 32, 40, 32}, Row{41, 2, 41, 2}, Row{6, 33, 6, 33}}) {
    const sim::world::World w = plans_fx::city_of(r.bw, r.bh);
    EXPECT_EQ(orders::form_grid(w), std::pair(r.want_w, r.want_h)) << r.bw << "x" << r.bh;
  }
}

TEST_F(Commands, GiveVoiceUsesTheLieutenantsSex) {
  auto* actor = s.world.obj_mut(ids.lt_a).data.actor();
  ASSERT_TRUE(actor);
  const std::size_t at = std::size_t(s.world.record_shift) + 10;
  actor->bits_24.v.assign(at + 2, 0);
  actor->bits_24.v[at] = 1;
  EXPECT_TRUE(orders::give_voice(o.orders, s, ids.lt_a, -7));
  EXPECT_EQ(u.voice_req, (orders::VoiceReq{"NotEnoughMoney", 1}));
  EXPECT_TRUE(orders::give_voice(o.orders, s, ids.lt_a, -4));
  EXPECT_EQ(u.voice_req.sample, "NotEnoughMoney");
  actor->bits_24.v.resize(at + 1);
  EXPECT_FALSE(orders::give_voice(o.orders, s, ids.lt_a, -1));
  EXPECT_EQ(u.voice_req, (orders::VoiceReq{"NotEnoughTime", 0}));
}

// What a play script reads of the card: its kind and rows while it is
// composed, the given order it then views, the panel's last message.
TEST_F(Commands, TheCardLinesFollowTheOrderFromCardToPlan) {
  const auto first = [&] { return orders::card_lines(o.orders, o.people, s).front(); };
  const auto message = [&] { return orders::card_lines(o.orders, o.people, s).back(); };
  EXPECT_EQ(first(), "order card: none");
  EXPECT_EQ(message(), "order message: -");
  open_card(6, 1, {{6, 6}}, 1 << 30);
  EXPECT_EQ(first(), "order card: new 6, ready 1");
  click(OrdBtn::Give);
  EXPECT_EQ(first(), "order card: new 6, ready 1");
  EXPECT_EQ(message(), "order message: The gang cannot pay for that.");
  go_card(6, 6);
  click(OrdBtn::Give);
  const std::vector<std::string> given = orders::card_lines(o.orders, o.people, s);
  EXPECT_EQ(given.front(), "order card: viewed 0");
  EXPECT_NE(std::find(given.begin(), given.end(), "order row 1: " + orders::label(0)), given.end());
  EXPECT_EQ(given.back(), "order message: Order given.");
}

}  // namespace
