/*
 * Checks how the organiser opens, answers, closes and drags its message boxes, without drawing
 * them. The kind in an Ask decides a new box's slot, placement and modality, and later what an
 * answer does. The tests open a box, keep the id it was given and pass that id to box_answer or
 * box_close; box_enter takes no id, since it answers open boxes by their style. Results are read
 * back from the organiser's state, such as end_turn or the options action, and from the world.
 */
#include "game/organiser/base/boxes.hpp"

#include <gtest/gtest.h>

#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/gangs/actions.hpp"

namespace game::organiser {
namespace {

using confirm::Ask;
using K = Ask::Kind;

// A gang with a lieutenant and his hood.
struct Boxes : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  std::uint32_t gang = 0, lt = 0, hood = 0;
  void SetUp() override {
    gang = plan_fx::add_gang(s.world, 0);
    lt = plan_fx::member(s.world, sim::world::object::Class::Lieutenant, gang, "t1f_a", 1, 1);
    // The hood is put under the lieutenant, not the gang, so place() finds him in a team until he
    // is sacked.
    hood = plan_fx::member(s.world, sim::world::object::Class::Hood, lt, "hoods_a", 1, 1);
  }
  sim::gangs::actions::SquadPlace::Kind place(std::uint32_t p) const {
    return sim::gangs::actions::squad_of(s.world, gang, p).kind;
  }
  // A give-again question waiting on a plan the lieutenant does not hold:
  // a yes is refused with a message, a no cancels quietly.
  void ask_again() {
    // Emptied first, so that text found after an answer comes from that answer and not from an
    // earlier round.
    o.orders.ord.message.clear();
    orders::AskedOrder& a = o.orders.ord.asked_again.emplace();
    a.gang = gang;
    a.lt = lt;
    a.plan = 99;
  }
  // The id is read from box_serial straight after opening, because the next box opened changes it.
  std::uint32_t open(const Ask& a, std::int32_t style = 0) {
    o.open_box(a, "text", 300, 300, style);
    return o.box_serial;
  }
};

TEST_F(Boxes, KindsGiveSlotsAndPlaces) {
  struct Case {
    Ask ask;
    std::uint8_t slot;
    confirm::Placement at;
  } cases[] = {
      {Ask::of(K::Quit), 0, {}},
      {Ask::of(K::LoadSlot), 1, {1, true, 350, 250, 240, 200}},
      {Ask::of(K::Info), 1, {1, true, 350, 250, 240, 200}},
      {Ask::of(K::AutosaveError), 2, {1, true, 350, 250, 240, 200}},
      {Ask::in_slot(2), 2, {1, true, 337, 250, 270, 200}},
      {Ask::in_slot(1), 1, {1, true, 350, 250, 240, 200}},
      {Ask::of(K::PersonAct), 0, {1, true, 492, 198, 393, 159}},
      {Ask::of(K::Notice), 0, {1, false, 492, 198, 393, 159}},
      {Ask::of(K::OptionsNote), 3, {}},
      {Ask::of(K::OrderAgain), 4, {}},
      {Ask::of(K::Diplomacy), 5, {}},
  };
  for (const Case& c : cases) {
    // A fresh organiser per case makes every id 1 and keeps kinds that share a slot, such as
    // LoadSlot and Info in slot 1, from superseding each other.
    Organiser fresh = Organiser::make();
    fresh.open_box(c.ask, "t", 1, 2, 0);
    ASSERT_EQ(fresh.boxes.size(), 1u);
    EXPECT_EQ(fresh.boxes[0].slot, c.slot) << static_cast<int>(c.ask.kind);
    EXPECT_EQ(fresh.boxes[0].placement, c.at) << static_cast<int>(c.ask.kind);
    EXPECT_EQ(fresh.boxes[0].modal, c.ask.kind != K::OptionsNote);
    EXPECT_EQ(fresh.boxes[0].id, 1u);
  }
}

TEST_F(Boxes, StylesEnterAnswers) {
  // enter_answer turns a box's style into the answer the Enter key gives; the box_enter test below
  // relies on the results for 4 and 9003.
  EXPECT_EQ(confirm::enter_answer(4), 2);
  EXPECT_EQ(confirm::enter_answer(5), 5);
  EXPECT_EQ(confirm::enter_answer(9002), 6);
  EXPECT_EQ(confirm::enter_answer(9003), 0);
  EXPECT_EQ(confirm::answer_of(4), 1);
  EXPECT_EQ(confirm::answer_of(14), 6);
  EXPECT_EQ(confirm::answer_of(5), 0);
  EXPECT_EQ(confirm::answer_of(16), 0);
}

TEST_F(Boxes, ASupersededInfoBoxStaysUntilItsCloseArea) {
  const auto first = open(Ask::of(K::Info), 9000);
  const auto second = open(Ask::of(K::Info), 9000);
  // Both boxes want slot 1, so the newer one takes it and the older stays listed without it.
  // Answer 1 then does nothing to the older box but removes the newer.
  EXPECT_EQ(o.boxes[0].slot, confirm::SUPERSEDED);
  o.box_answer(s, first, 1);
  EXPECT_EQ(o.boxes.size(), 2u);
  o.box_answer(s, second, 1);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.first_modal()->id, first);
  o.box_close(s, first);
  EXPECT_TRUE(o.boxes.empty());
}

TEST_F(Boxes, SlotOneKeepsItsBoxForOtherAnswers) {
  Ask load = Ask::of(K::LoadSlot);
  load.slot = 4;
  const auto id = open(load, 5);
  o.box_answer(s, id, 5);
  EXPECT_EQ(o.boxes.size(), 1u);
  // Answer 2 closes the box and passes on the Ask's slot, 4, as the one to load.
  o.box_answer(s, id, 2);
  EXPECT_TRUE(o.boxes.empty());
  EXPECT_EQ(o.pages.options_action, (pages::OptionsAction{pages::OptionsAction::Kind::Load, 4}));
  EXPECT_FALSE(o.pages.options_action_shown);
}

TEST_F(Boxes, EnterAnswersEveryOpenBoxByStyle) {
  open(Ask::of(K::BeginWeek), 4);   // slot 0: confirmed, the saving box opens in slot 2
  open(Ask::of(K::Diplomacy), 9003);  // slot 5: answer 0 removes it
  o.box_enter(s);
  EXPECT_EQ(o.end_turn, 5);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.boxes[0].kind, Ask::in_slot(2));
  // Style 9003 makes Enter answer 0, the answer that removed the diplomacy box, yet the saving box
  // is still open after the same key press.
  EXPECT_EQ(o.boxes[0].style, 9003);
}

TEST_F(Boxes, AnswersActByKind) {
  open(Ask::of(K::Quit), 4);
  o.box_answer(s, o.box_serial, confirm::CONFIRM);
  EXPECT_TRUE(o.save_on_end);
  EXPECT_EQ(o.end_turn, 4);

  o.asked_act = {3, hood};
  Ask act = Ask::of(K::PersonAct);
  act.action = static_cast<std::int32_t>(Act::Kind::Sack);
  act.person = hood;
  using Place = sim::gangs::actions::SquadPlace::Kind;
  // The refusal resets asked_act and the test does not fill it again; the box confirmed next
  // carries the action and the person in its own Ask.
  o.box_answer(s, open(act, 4), confirm::REFUSE);
  EXPECT_EQ(o.asked_act.kind, -1);
  EXPECT_EQ(place(hood), Place::Team);  // kept
  o.box_answer(s, open(act, 4), confirm::CONFIRM);
  EXPECT_EQ(place(hood), Place::Nowhere);  // sacked

  // A refusal and a closed box cancel the waiting order; answer 1 leaves it.
  const orders::OrdUi& u = o.orders.ord;
  ask_again();
  o.box_answer(s, open(Ask::of(K::OrderAgain), 3), confirm::REFUSE);
  EXPECT_FALSE(u.asked_again);
  EXPECT_EQ(u.message, "");
  ask_again();
  o.box_close(s, open(Ask::of(K::OrderAgain), 3));
  EXPECT_FALSE(u.asked_again);
  EXPECT_EQ(u.message, "");
  ask_again();
  o.box_answer(s, open(Ask::of(K::OrderAgain), 3), 1);
  EXPECT_TRUE(u.asked_again);
  // No new question is set here: this confirms the one that answer 1 left waiting, and it is
  // cleared although the order is refused.
  o.box_answer(s, open(Ask::of(K::OrderAgain), 3), confirm::CONFIRM);
  EXPECT_FALSE(u.asked_again);
  EXPECT_NE(u.message, "");

  o.box_answer(s, open(Ask::of(K::Restart), 4), confirm::CONFIRM);
  EXPECT_EQ(o.pages.options_action->kind, pages::OptionsAction::Kind::Restart);
  // A single box also shows that none of those answered above is still open.
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.boxes[0].kind, Ask::in_slot(1));

  o.end_turn = 8;
  o.box_answer(s, open(Ask::of(K::AutosaveError)), 4);
  EXPECT_EQ(o.end_turn, 7);

  o.pages.options.panel = pages::OptPanel::Info;
  o.pages.options.chosen_slot = 3;
  o.box_answer(s, open(Ask::of(K::OptionsNote)), 0);
  EXPECT_EQ(o.pages.options.panel, pages::OptPanel::None);
  EXPECT_FALSE(o.pages.options.chosen_slot);
}

}  // namespace
}  // namespace game::organiser

namespace game::organiser {
namespace {

TEST_F(Boxes, ATitleDragMovesThePlacedBoxWithinTheFrame) {
  const auto id = open(Ask::of(K::Quit), 4);
  // This refers into o.boxes, so it must not be used after the clear() below.
  confirm::OrgBox& b = o.boxes[0];
  o.box_held(10, 10);  // no drag: nothing moves
  o.box_drag = {id, 2, 100, 100};
  o.box_held(150, 120);  // not placed yet: nothing moves
  EXPECT_EQ(b.x, 0);
  b.placed = true;
  b.x = 200;
  b.y = 200;
  b.w = 300;
  b.h = 100;
  // The pointer is 50 right and 20 down of the drag's start at 100, 100: y goes from 200 to 220,
  // while x would reach 250 and comes out as 248.
  o.box_held(150, 120);
  EXPECT_EQ(b.x, 248);  // x moves in steps of 4
  EXPECT_EQ(b.y, 220);
  o.box_held(-2000, -2000);
  EXPECT_EQ(b.x, -300);  // the left edge stops at minus the width
  EXPECT_EQ(b.y, 0);     // the top at the frame's top
  o.boxes.clear();
  o.box_held(0, 0);
  EXPECT_EQ(o.box_drag.mode, 255);  // the box has gone: the move ends
}

}  // namespace
}  // namespace game::organiser
