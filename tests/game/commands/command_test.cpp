/*
 * Runs player commands against a small fixed world and checks both the answer and what is left in
 * the world. A command goes through apply, which gives either a result (text, plan id, held flag,
 * id of a person made) or a refusal that says whether anything was touched. A table covers single
 * commands, each row on a fresh world. Two further tests cover what one call cannot show: the form
 * of apply that gets only the world and not the session, and an order repeated, withdrawn,
 * confirmed and cancelled in sequence on one world.
 */
#include "game/commands/command.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/session/session.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/people/hoods.hpp"
#include "sim/plans/plans_fx.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace {

namespace cmd = game::commands;
namespace oi = sim::orders::order_issue;
using Class = sim::world::object::Class;
using Place = sim::gangs::actions::SquadPlace;

// The plans' small world (a gang with lieutenants A and B, hoods 0 and 1 in
// A's squad, 2 in B's, 3 in the pool, a person of no gang) and a candidate
// on the gang's offer list; no order starts a week.
struct World {
  // The session owns the world; the helpers below read it through s, so they see the state after
  // the last command.
  game::session::Session s;
  plans_fx::Ids ids;
  std::uint32_t cand = 0;

  World() {
    // This fills ids, so it has to come before the candidate is made, which needs ids.gang.
    s.world = plans_fx::world(&ids);
    // While this is set an order stays on the lieutenant's list, where plans() can count it.
    // Cleared, the order starts his week and the list is emptied, as the end of the last test
    // shows.
    s.processing_pending = true;
    cand = plan_fx::member(s.world, Class::Hood, ids.gang, "any", 2, 2);
  }
  // Only the building's x and the number of men vary. Two cards with the same values count as the
  // same order for one lieutenant, which the test of held orders relies on.
  oi::OrderCard card(std::uint16_t x, std::uint8_t men = 1) const {
    return oi::card_in(40, 32, 0, oi::Target{oi::Building{x, 6, 1}}, 0, 500, men, 0);
  }
  std::size_t plans(std::uint32_t lt) const { return oi::plan_lines(s.world, lt).size(); }
  Place place(std::uint32_t p) const { return sim::gangs::actions::squad_of(s.world, ids.gang, p); }
  cmd::Outcome run(const cmd::Command& c) { return cmd::apply(s, c); }
};

// One case of the table. The command is made by a function because the ids in it exist only once
// the row's own world is built. A null after means that the outcome's text and flags are the whole
// check.
struct Row {
  std::string name;
  std::function<cmd::Command(World&)> make;
  bool done;
  std::string text;   // the outcome's line, '*' for any name or figure
  bool untouched;     // refused before anything changed
  std::function<void(World&, const cmd::Outcome&)> after;
};

// `want` with '*' standing for any run of letters.
bool matches(std::string_view got, std::string_view want) {
  // Only the first star is handled here; the rest of the pattern goes to the recursive call.
  // Without a star the texts must be equal to the end.
  const std::size_t star = want.find('*');
  if (star == std::string_view::npos) return got == want;
  // substr cuts off at the end of a short text, so a text shorter than the prefix compares unequal
  // and does not throw.
  if (got.substr(0, star) != want.substr(0, star)) return false;
  // Tries each possible length for the star, from nothing up to the whole rest. For "Hood Al: pay
  // $5" and "Hood *: pay $*" the first star starts at 5, fails there and at 6, and fits at 7 with
  // "Al" taken. The bound includes got.size(), so that a star at the end can take everything and
  // leave an empty text to match the empty pattern.
  for (std::size_t at = star; at <= got.size(); ++at)
    if (matches(got.substr(at), want.substr(star + 1))) return true;
  return false;
}

// Each command on a fresh world: done or refused with the game's line, and
// what it did to the world.
TEST(PlayerCommands, AppliedOrRefusedOnASmallWorld) {
  // The flag after the expected text is part of what is tested: a refusal with false there does
  // not promise an unchanged world, so only the rows with true are compared with the snapshot.
  const std::vector<Row> rows = {
      {"an order from the form", [](World& t) -> cmd::Command { return cmd::IssueOrder{t.ids.gang, t.ids.lt_a, t.card(6)}; },
       true, "Order given.", false, [](World& t, const cmd::Outcome& r) {
         EXPECT_EQ(t.plans(t.ids.lt_a), 1u);
         // The outcome names the plan it filed, which is what a later withdrawal, confirmation or
         // cancellation has to pass back.
         EXPECT_EQ(r->plan, oi::plan_lines(t.s.world, t.ids.lt_a)[0].id);
         // The session's record of the last order must keep step with the world's serial.
         EXPECT_EQ(t.s.tick.last_order_id, t.s.world.order_serial);
       }},
      {"an order without the men", [](World& t) -> cmd::Command { return cmd::IssueOrder{t.ids.gang, t.ids.lt_a, t.card(6, 12)}; },
       false, "Not enough men.", false, [](World& t, const cmd::Outcome& r) {
         // Squad A has two hoods and the card asks for 12 men, so nothing may stay on the list.
         EXPECT_EQ(t.plans(t.ids.lt_a), 0u);
         EXPECT_TRUE(r.error().voice);
       }},
      {"an order for a hood", [](World& t) -> cmd::Command { return cmd::IssueOrder{t.ids.gang, t.ids.hoods[0], t.card(6)}; },
       false, "No such lieutenant.", true, nullptr},
      {"an order for nobody", [](World& t) -> cmd::Command { return cmd::GiveOrder{t.ids.gang, 100000, t.card(6), 2}; },
       false, "No such lieutenant.", true, nullptr},
      {"a card's order", [](World& t) -> cmd::Command { return cmd::GiveOrder{t.ids.gang, t.ids.lt_a, t.card(7), 2}; },
       true, "Order given.", false, [](World& t, const cmd::Outcome& r) {
         // A first order is not a repeat, so it goes in without waiting for a question.
         EXPECT_FALSE(r->held);
         EXPECT_EQ(t.plans(t.ids.lt_a), 1u);
       }},
      {"a plan not held", [](World& t) -> cmd::Command { return cmd::CancelOrder{t.ids.gang, t.ids.lt_a, 4242}; },
       false, "No such order.", false, nullptr},
      {"a sack", [](World& t) -> cmd::Command { return cmd::Sack{t.ids.gang, t.ids.hoods[0]}; },
       true, "Hood * sacked.", false,
       [](World& t, const cmd::Outcome&) { EXPECT_EQ(t.place(t.ids.hoods[0]).kind, Place::Kind::Nowhere); }},
      {"a sack of a stranger", [](World& t) -> cmd::Command { return cmd::Sack{t.ids.gang, t.ids.rival}; },
       false, "* is not in the gang.", false, nullptr},
      {"a sack of nobody", [](World& t) -> cmd::Command { return cmd::Sack{t.ids.gang, 100000}; },
       false, "No such person.", true, nullptr},
      {"a sack in no gang", [](World& t) -> cmd::Command { return cmd::Sack{t.ids.lt_a, t.ids.hoods[0]}; },
       false, "No such gang.", true, nullptr},
      {"a kill", [](World& t) -> cmd::Command { return cmd::Kill{t.ids.gang, t.ids.hoods[2]}; },
       true, "Hood * killed.", false,
       [](World& t, const cmd::Outcome&) { EXPECT_EQ(t.place(t.ids.hoods[2]).kind, Place::Kind::Nowhere); }},
      {"to the pool", [](World& t) -> cmd::Command { return cmd::ToPool{t.ids.gang, t.ids.hoods[1]}; },
       true, "Hood * sent to the pool.", false,
       [](World& t, const cmd::Outcome&) { EXPECT_EQ(t.place(t.ids.hoods[1]).kind, Place::Kind::Pool); }},
      {"into a squad", [](World& t) -> cmd::Command { return cmd::Assign{t.ids.gang, t.ids.hoods[3], t.ids.lt_b}; },
       true, "Hood * joins Lt *", false, [](World& t, const cmd::Outcome&) {
         // Hood 3 starts in the pool, so this shows both that he left it and whose team he is in
         // now.
         EXPECT_EQ(t.place(t.ids.hoods[3]), (Place{Place::Kind::Team, t.ids.lt_b}));
       }},
      {"a promotion", [](World& t) -> cmd::Command { return cmd::Promote{t.ids.gang, t.ids.hoods[3]}; },
       true, "Hood * promoted to lieutenant.", false, [](World& t, const cmd::Outcome& r) {
         // The check goes by the id in the outcome, not by the id the command was given. The
         // ASSERT stops the row before an empty value is read.
         ASSERT_TRUE(r->made);
         EXPECT_TRUE(sim::gangs::actions::is_lieutenant(t.s.world, t.ids.gang, *r->made));
       }},
      {"a hire into the pool", [](World& t) -> cmd::Command { return cmd::Hire{t.ids.gang, t.cand, 0, 0}; },
       true, "Hood * hired for $*", false, [](World& t, const cmd::Outcome& r) {
         ASSERT_TRUE(r->made);
         EXPECT_EQ(t.place(*r->made).kind, Place::Kind::Pool);
       }},
      {"a hire of a lieutenant", [](World& t) -> cmd::Command { return cmd::Hire{t.ids.gang, t.ids.lt_b, 0, 0}; },
       false, "Already hired.", true, nullptr},
      {"every candidate", [](World& t) -> cmd::Command { return cmd::HireAll{t.ids.gang}; },
       true, "1 recruits join the pool.", false, nullptr},
      {"a pay rise", [](World& t) -> cmd::Command { return cmd::PayWage{t.ids.gang, t.ids.hoods[0], 1}; },
       true, "Hood *: pay $*", false, [](World& t, const cmd::Outcome& r) {
         // The pattern's star hides the figure, so it is compared here: the digits after the last
         // '$' must be the wage the world now holds for the hood.
         const auto st = sim::people::hoods::wage_state(t.s.world, t.ids.hoods[0]);
         ASSERT_TRUE(st);
         EXPECT_EQ(r->text.substr(r->text.rfind('$') + 1), std::to_string(st->wage_paid));
       }},
      {"evading tax for a hood", [](World& t) -> cmd::Command { return cmd::EvadeTax{t.ids.hoods[0]}; },
       false, "WrongClass", false, nullptr},
      {"a weapon the stock lacks", [](World& t) -> cmd::Command {
         // Kind 1 is in the table, so the refusal comes from the stock and carries the weapon's
         // name.
         return cmd::Trade{t.ids.gang, t.ids.lt_a, cmd::TradeCode::GiveWeapon, 1};
       },
       false, "Tommy gun: *", false, nullptr},
      {"a weapon beyond the table", [](World& t) -> cmd::Command {
         // Kind 6 lies past the weapons' table and must be refused before it is used as an index.
         return cmd::Trade{t.ids.gang, t.ids.lt_a, cmd::TradeCode::BuyWeapon, 6};
       },
       false, "No such kind.", true, nullptr},
      {"a car beyond the table", [](World& t) -> cmd::Command {
         // The vehicles have a table of their own, for which 3 is already too high.
         return cmd::Trade{t.ids.gang, t.ids.lt_a, cmd::TradeCode::SellVehicle, 3};
       },
       false, "No such kind.", true, nullptr},
      {"a street order for nobody", [](World& t) -> cmd::Command {
         // The first person exists and the second does not. One unknown id refuses the whole
         // order, and the first must not have been given anything.
         return cmd::StreetOrder{{t.ids.hoods[0], 100000}, sim::plans::street_order::Order{}, std::nullopt};
       },
       false, "No such person.", true, nullptr},
      {"a team's name", [](World& t) -> cmd::Command { return cmd::NameTeam{t.ids.lt_a, "Reds"}; },
       true, "", false, [](World& t, const cmd::Outcome&) {
         // The name is kept as raw bytes with a closing zero. The expected string is built with
         // its length, 5, because a plain literal would end at the zero and compare as four
         // characters.
         const auto& blob = t.s.world.obj(t.ids.lt_a).data.get<Class::Lieutenant>()->blob.v;
         EXPECT_EQ(std::string(blob.begin(), blob.end()), std::string("Reds\0", 5));
       }},
      {"a hood's team name", [](World& t) -> cmd::Command { return cmd::NameTeam{t.ids.hoods[0], "Reds"}; },
       false, "No such lieutenant.", true, nullptr},
      {"a business off the map", [](World& t) -> cmd::Command { (void)t; return cmd::SetWorks{-5, -5, true}; },
       false, "No building there.", true, nullptr},
      {"an offer beyond the stances", [](World& t) -> cmd::Command { return cmd::SetOffer{t.ids.gang, 1, 5}; },
       false, "No such offer.", true, nullptr},
      {"an audit by a car", [](World& t) -> cmd::Command { return cmd::QueueAudit{t.ids.car, t.ids.rival, 0}; },
       false, "The accountant cannot do that.", false, nullptr},
      {"an audit by nobody", [](World& t) -> cmd::Command { return cmd::QueueAudit{100000, t.ids.rival, 0}; },
       false, "No such accountant.", true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    World t;
    const cmd::Command c = row.make(t);
    // Copied after make and before run, so that the comparison below covers the command alone.
    const auto objects = t.s.world.objects;
    const std::uint16_t serial = t.s.world.order_serial;
    const cmd::Outcome r = t.run(c);
    // Stops here on the wrong kind of answer, since the after functions read the result or the
    // error without asking which one is there. The message picks the side that exists for the same
    // reason.
    ASSERT_EQ(r.has_value(), row.done) << (r ? r->text : r.error().text);
    EXPECT_TRUE(matches(r ? r->text : r.error().text, row.text)) << (r ? r->text : r.error().text);
    if (!r) {
      EXPECT_EQ(r.error().untouched, row.untouched);
      // The checks refuse only what touches nothing.
      if (cmd::check(t.s, c)) {
        // A command that check turns down must be in a row marked untouched. The reverse is not
        // asked for: a row may be untouched although check let its command through.
        EXPECT_TRUE(row.untouched);
      }
    }
    // The flag in the refusal is only a claim; this compares the objects and the order serial to
    // prove it.
    if (row.untouched) {
      EXPECT_EQ(t.s.world.objects, objects);
      EXPECT_EQ(t.s.world.order_serial, serial);
    }
    if (row.after) row.after(t, r);
  }
}

// Without the running game the world-only form refuses what needs the
// session and applies the rest.
TEST(PlayerCommands, TheWorldOnlyFormRefusesWhatNeedsTheSession) {
  World t;
  const auto objects = t.s.world.objects;
  // An order, the move to the street, a street order and a lawyer's job: each would be refused
  // here even with valid people.
  for (const cmd::Command& c : {cmd::Command{cmd::IssueOrder{t.ids.gang, t.ids.lt_a, t.card(6)}},
                                cmd::Command{cmd::GoStraight{}},
                                cmd::Command{cmd::StreetOrder{{t.ids.hoods[0]}, sim::plans::street_order::Order{}, std::nullopt}},
                                cmd::Command{cmd::QueueLawyerJob{t.ids.lt_a, 25, 0, std::nullopt, 0, std::nullopt}}}) {
    // Passing the world instead of the session selects the other form of apply.
    const cmd::Outcome r = cmd::apply(t.s.world, c);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().untouched);
  }
  EXPECT_EQ(t.s.world.objects, objects);
  EXPECT_TRUE(std::holds_alternative<game::session::Playing>(t.s.phase));
  // Sacking needs nothing but the world, so the same form carries it out.
  EXPECT_TRUE(cmd::apply(t.s.world, cmd::Sack{t.ids.gang, t.ids.hoods[0]}));
  EXPECT_EQ(t.place(t.ids.hoods[0]).kind, Place::Kind::Nowhere);
}

// The same order twice is filed and waits for the question; confirmed it
// goes in, withdrawn or cancelled it is gone.
TEST(PlayerCommands, AnOrderHeldAlreadyWaitsForTheQuestion) {
  World t;
  ASSERT_TRUE(t.run(cmd::GiveOrder{t.ids.gang, t.ids.lt_a, t.card(6), 2}));
  const cmd::Outcome held = t.run(cmd::GiveOrder{t.ids.gang, t.ids.lt_a, t.card(6), 2});
  // Two conditions: the command succeeded, and its plan is waiting. Waiting is a kind of success,
  // not a refusal.
  ASSERT_TRUE(held && held->held);
  // The repeat is already on the list while the question is open, so a caller that gets the answer
  // no has to withdraw it by its id.
  EXPECT_EQ(t.plans(t.ids.lt_a), 2u);
  ASSERT_TRUE(t.run(cmd::WithdrawOrder{t.ids.gang, t.ids.lt_a, held->plan}));
  EXPECT_EQ(t.plans(t.ids.lt_a), 1u);

  const cmd::Outcome again = t.run(cmd::GiveOrder{t.ids.gang, t.ids.lt_a, t.card(6), 2});
  ASSERT_TRUE(again && again->held);
  // Confirming keeps the plan that is there and adds none: the count was 2 with the question open
  // and is 2 afterwards.
  const cmd::Outcome yes = t.run(cmd::ConfirmOrder{t.ids.gang, t.ids.lt_a, again->plan, 2});
  ASSERT_TRUE(yes) << yes.error().text;
  EXPECT_EQ(t.plans(t.ids.lt_a), 2u);

  // The form gives the same order again at once.
  const cmd::Outcome form = t.run(cmd::IssueOrder{t.ids.gang, t.ids.lt_a, t.card(6)});
  ASSERT_TRUE(form);
  // The form has no question to wait for; only the wording tells that the order was a repeat.
  EXPECT_EQ(form->text, "Order given again.");
  EXPECT_EQ(t.plans(t.ids.lt_a), 3u);

  // Three equal orders are on the list now, so the plan to cancel is picked by id and not by its
  // content.
  const std::int32_t first = oi::plan_lines(t.s.world, t.ids.lt_a)[0].id;
  const cmd::Outcome gone = t.run(cmd::CancelOrder{t.ids.gang, t.ids.lt_a, first});
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->text, "Order cancelled.");
  EXPECT_EQ(t.plans(t.ids.lt_a), 2u);

  // With the week's processing done an order starts the lieutenant's week,
  // which takes his plans.
  t.s.processing_pending = false;
  // B has been given nothing so far, so the plans A still holds play no part in the count of 0.
  ASSERT_TRUE(t.run(cmd::IssueOrder{t.ids.gang, t.ids.lt_b, t.card(7)}));
  EXPECT_EQ(t.plans(t.ids.lt_b), 0u);
}

}  // namespace
