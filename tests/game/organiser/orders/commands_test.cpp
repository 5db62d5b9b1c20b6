#include "game/organiser/orders/commands.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/orders/targets.hpp"
#include "game/organiser/orders/viewed.hpp"
#include "game/organiser/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/store.hpp"

namespace {

namespace orders = game::organiser::orders;
namespace oi = sim::orders::order_issue;
namespace store = sim::plans::store;
using game::organiser::Organiser;
using orders::OrdBtn;
using sim::plans::CheckError;
using Sess = game::session::Session;
using Kind = CheckError::Kind;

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
    o.calls.card_lt = [](Organiser& org, Sess&) { return org.people.card_lt; };
    o.calls.shown_hood = [](Organiser&, Sess&, std::optional<std::uint32_t>) { return std::optional<std::uint32_t>(); };
    static const orders::ViewCalls quiet{
        [](const sim::world::World&, const orders::TargetLists&, const orders::PlanLine&,
           const std::optional<orders::BitGrid>&) { return std::vector<orders::Xy>{}; },
        [](Organiser&, const sim::world::World&, std::vector<orders::Xy>) {},
        [](Organiser&, Sess&, std::uint8_t, const orders::PlanLine&) {},
        [](Organiser&, Sess&, const orders::PlanLine&, const std::optional<orders::BitGrid>&) {}};
    u.view_calls = &quiet;
  }
  void click(OrdBtn b, std::int64_t v = 0) { orders::ord_click(o, s, b, v); }
  std::vector<oi::PlanLine> lines() const { return oi::plan_lines(s.world, ids.lt_a); }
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

  // The edited order refused by the plan store: the gang cannot pay.
  orders::view_open(o, s, ids.lt_a, 0);
  click(OrdBtn::Edit);
  ASSERT_TRUE(u.change);
  u.kind = 3;  // crime type 6, priced
  u.money = 1 << 30;
  click(OrdBtn::Give);
  EXPECT_NE(u.message.find("cannot"), std::string::npos) << u.message;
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
  EXPECT_TRUE(orders::give_voice(o, s, ids.lt_a, -7));
  EXPECT_EQ(u.voice_req, (orders::VoiceReq{"NotEnoughMoney", 1}));
  EXPECT_TRUE(orders::give_voice(o, s, ids.lt_a, -4));
  EXPECT_EQ(u.voice_req.sample, "NotEnoughMoney");
  actor->bits_24.v.resize(at + 1);
  EXPECT_FALSE(orders::give_voice(o, s, ids.lt_a, -1));
  EXPECT_EQ(u.voice_req, (orders::VoiceReq{"NotEnoughTime", 0}));
}

}  // namespace
