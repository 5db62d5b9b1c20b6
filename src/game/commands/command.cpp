/*
 * Checks and carries out the player's commands on the simulated world. Each apply() overload first
 * runs check(), which visits the command with Checker and only reads the world; a refusal there
 * ends the call. Otherwise Applier visits the same command and relies on the indices and classes
 * Checker has proved. Applier is given a session, a people run or neither, depending on the
 * overload, and a command that lacks what it needs is refused untouched. The sim modules answer in
 * different ways (bools, expected values, variants), and the code here turns those answers into
 * one Done or Refused.
 */
#include "game/commands/command.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "game/commands/names.hpp"
#include "game/session/session.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/orders/order_queue.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/week/week_turn.hpp"
#include "sim/world/world.hpp"

namespace game::commands {

namespace {

namespace oi = sim::orders::order_issue;
namespace roster = sim::gangs::roster;
namespace res = sim::gangs::resources;
using sim::world::World;
using sim::world::object::Class;

// The range test must come first: it short-circuits, so w.obj() is not reached with an index past
// the end. An id outside the world is simply of no class.
bool is(const World& w, Id id, Class c) { return id < w.objects.size() && w.obj(id).cls == c; }
bool live(const World& w, Id p) { return p < w.objects.size() && !w.is_dead(p); }

// The last field is the untouched flag. Use this form only where nothing has been changed yet, and
// said() once a simulation call has been made and has words of its own to show.
Refused untouched(std::string_view text) { return Refused{std::string(text), std::nullopt, std::nullopt, true}; }
Refused said(std::string text) { return Refused{std::move(text), std::nullopt, std::nullopt, false}; }
Done done(std::string text) {
  Done d;
  d.text = std::move(text);
  return d;
}

// Gives 0 for an index outside the world and for a person without a wage state, so 0 does not tell
// a missing wage from a wage of nothing.
std::int32_t wage_of(const World& w, Id p) {
  if (p >= w.objects.size()) return 0;
  const auto st = sim::people::hoods::wage_state(w, p);
  return st ? st->wage_paid : 0;
}

std::string error_text(sim::gangs::actions::ActionError e) { return std::string(sim::gangs::actions::name(e)); }

// The lieutenant's week starts unless the weekly processing is still to run.
void start(session::Session& s, Id lt) {
  if (!s.processing_pending) (void)sim::week::week_turn::start_week(s.world, s.tick, lt);
}

template <class F>
oi::Given with_serial(session::Session& s, F&& f) {
  // Fixes the result as oi::Given, so that callers can take it apart with std::get_if. The serial
  // is passed on by reference and not copied on the way.
  return s.with_serial([&](World& w, std::uint16_t& serial) { return f(w, serial); });
}

Refused refused(const oi::Refused& no, bool voiced) {
  // The text is set in either case, the voice only when asked for. First attempts at an order pass
  // true; confirmations of a plan already held pass false and leave the voice empty.
  Refused r = said(std::string(refusal_text(no.error)));
  if (voiced) r.voice = no.error.code();
  return r;
}

Refused reduced(const oi::Reduced& less) {
  // The check's own text comes first: for an error of kind 0 the line reads "Not enough time this
  // week. A smaller area would fit." The voice comes from the shrink code here, not from the
  // error.
  Refused r = said(base::cat(refusal_text(less.error), " A smaller area would fit."));
  r.voice = less.shrink;
  r.smaller = less.area;
  return r;
}

// ---- checks ----

struct Checker {
  // Held by reference and const, so no check can change the world through it. std::visit needs an
  // overload for each alternative of Command: a new command must be added both here and in
  // Applier, or the file does not compile.
  const World& w;

  std::optional<Refused> lieutenant(Id lt) const {
    if (!is(w, lt, Class::Lieutenant)) return untouched("No such lieutenant.");
    return std::nullopt;
  }
  // The gang is tested by class, the person by range alone. Membership is not looked at: Sack, for
  // one, learns from roster::sack whether the person belongs to the gang.
  std::optional<Refused> person(Id gang, Id p) const {
    if (!is(w, gang, Class::Gang)) return untouched("No such gang.");
    if (p >= w.objects.size()) return untouched("No such person.");
    return std::nullopt;
  }

  std::optional<Refused> operator()(const IssueOrder& c) const { return lieutenant(c.lt); }
  std::optional<Refused> operator()(const GiveOrder& c) const { return lieutenant(c.lt); }
  std::optional<Refused> operator()(const ConfirmOrder& c) const { return lieutenant(c.lt); }
  std::optional<Refused> operator()(const CancelOrder& c) const { return lieutenant(c.lt); }
  std::optional<Refused> operator()(const WithdrawOrder& c) const { return lieutenant(c.lt); }
  std::optional<Refused> operator()(const PayWage& c) const { return person(c.gang, c.person); }
  std::optional<Refused> operator()(const Sack& c) const { return person(c.gang, c.person); }
  std::optional<Refused> operator()(const Kill& c) const { return person(c.gang, c.person); }
  std::optional<Refused> operator()(const ToPool& c) const { return person(c.gang, c.person); }
  std::optional<Refused> operator()(const Assign& c) const { return person(c.gang, c.person); }
  std::optional<Refused> operator()(const Promote& c) const { return person(c.gang, c.person); }
  std::optional<Refused> operator()(const Demote& c) const { return person(c.gang, c.person); }
  std::optional<Refused> operator()(const Hire& c) const {
    // The range test has to pass before the class tests below, since their false would otherwise
    // let a missing person through.
    if (auto no = person(c.gang, c.person)) return no;
    // Members of a gang are hired no more.
    if (is(w, c.person, Class::Gangster) || is(w, c.person, Class::Lieutenant)) return untouched("Already hired.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const HireAll& c) const {
    if (!is(w, c.gang, Class::Gang)) return untouched("No such gang.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const EvadeTax& c) const {
    if (c.person >= w.objects.size()) return untouched("No such person.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const Trade& c) const {
    if (auto no = person(c.gang, c.holder)) return no;
    // SellVehicle is the last code, 7. A larger value cast into the enum would match no case of
    // the switch in Applier and leave its result unset, so it stops here.
    if (c.code > TradeCode::SellVehicle) return untouched("No such trade.");
    // Bit 2 picks the table: kind 4 passes for a weapon, which has six names, and is refused for a
    // vehicle, which has three. Applier indexes the same two tables with c.kind and tests nothing
    // further, so these bounds must stay tied to them.
    const bool vehicle = (static_cast<std::uint8_t>(c.code) & 4) != 0;
    if (c.kind >= (vehicle ? VEHICLE_NAMES.size() : WEAPON_NAMES.size())) return untouched("No such kind.");
    return std::nullopt;
  }
  // The staff's commands leave it to the simulation to refuse a person of
  // another class, with the game's own words.
  std::optional<Refused> operator()(const QueueAudit& c) const {
    if (c.accountant >= w.objects.size()) return untouched("No such accountant.");
    if (c.target >= w.objects.size()) return untouched("No such target.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const DropAudit& c) const {
    if (c.accountant >= w.objects.size()) return untouched("No such accountant.");
    return std::nullopt;
  }
  std::optional<Refused> lawyer(Id id) const {
    if (id >= w.objects.size()) return untouched("No such lawyer.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const QueueLawyerJob& c) const {
    if (auto no = lawyer(c.lawyer)) return no;
    // Both ends are included: 25 and 30 pass, 24 and 31 are refused.
    if (c.kind < 25 || c.kind > 30) return untouched("No such job.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const CheckLawyerJobs& c) const {
    if (auto no = lawyer(c.lawyer)) return no;
    // The slot is an index into gang_slots and not an object id, hence a different bound from the
    // one used for the lawyer.
    if (c.slot >= w.gang_slots.size()) return untouched("No such gang.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const DropLawyerJob& c) const { return lawyer(c.lawyer); }
  std::optional<Refused> operator()(const CancelBribe& c) const { return lawyer(c.lawyer); }
  std::optional<Refused> operator()(const CancelBribeOf& c) const { return lawyer(c.lawyer); }
  std::optional<Refused> operator()(const GoStraight&) const { return std::nullopt; }
  std::optional<Refused> operator()(const NameTeam& c) const { return lieutenant(c.lt); }
  std::optional<Refused> operator()(const StreetOrder& c) const {
    // One index out of range refuses the whole order before anybody receives it. An empty list
    // passes this loop.
    for (const Id p : c.people)
      if (p >= w.objects.size()) return untouched("No such person.");
    if (c.target && *c.target >= w.objects.size()) return untouched("No such target.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const SetOpen&) const { return std::nullopt; }
  std::optional<Refused> operator()(const SetWorks&) const { return std::nullopt; }
  std::optional<Refused> operator()(const ShutDown&) const { return std::nullopt; }
  std::optional<Refused> operator()(const SellBusiness&) const { return std::nullopt; }
  std::optional<Refused> operator()(const RunBusiness& c) const {
    if (!is(w, c.gang, Class::Gang)) return untouched("No such gang.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const SetWage& c) const {
    if (c.person >= w.objects.size()) return untouched("No such person.");
    return std::nullopt;
  }
  std::optional<Refused> operator()(const SetOffer& c) const {
    if (!is(w, c.gang, Class::Gang)) return untouched("No such gang.");
    // Both values are unsigned, so the upper bounds are enough: slot 7 with stance 4 passes, slot
    // 8 or stance 5 does not.
    if (c.slot > 7 || c.stance > 4) return untouched("No such offer.");
    return std::nullopt;
  }
};

// ---- application ----

struct Applier {
  // Null in the overloads that take a bare world. When it is set, w is this session's own world,
  // so both lead to the same objects.
  session::Session* sp;
  World& w;
  // Set only by the overload that is handed a people run; StreetOrder is its one reader.
  sim::people::PeopleRun* run = nullptr;

  // The session the command needs; none: refused untouched.
  std::optional<Refused> needs_session() const {
    // Handlers that need the session call this before anything else, which is what keeps the
    // untouched flag true.
    if (!sp) return untouched("Needs the running game.");
    return std::nullopt;
  }

  // An accepted order starts the lieutenant's week and names its plan.
  Done accepted(session::Session& s, Id lt, std::int32_t plan, const char* line, bool again) {
    start(s, lt);
    Done d = done(line);
    d.plan = plan;
    d.again = again;
    return d;
  }

  // Issues the card's order, and if the lieutenant holds that plan already, confirms it at once
  // without asking. GiveOrder differs on this point: it stops at a held plan and reports it.
  Outcome operator()(const IssueOrder& c) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    const oi::Given given = with_serial(s, [&](World& in, std::uint16_t& serial) {
      return oi::issue(in, c.gang, c.lt, c.card, serial);
    });
    if (const auto* ok = std::get_if<oi::Accepted>(&given)) return accepted(s, c.lt, ok->id, "Order given.", false);
    if (const auto* held = std::get_if<oi::AlreadyHeld>(&given)) {
      // The second attempt goes by the held plan's id instead of the card. If it is accepted, the
      // Done carries again = true; a refusal here has no voice.
      const oi::Given again = with_serial(s, [&](World& in, std::uint16_t& serial) {
        return oi::confirm_plan(in, c.gang, c.lt, held->id, serial);
      });
      if (const auto* ok = std::get_if<oi::Accepted>(&again)) return accepted(s, c.lt, ok->id, "Order given again.", true);
      if (const auto* no = std::get_if<oi::Refused>(&again)) return std::unexpected(refused(*no, false));
      // Any other answer to a confirmation, a smaller area included, gets the general refusal.
      return std::unexpected(said("The lieutenant cannot do that."));
    }
    if (const auto* no = std::get_if<oi::Refused>(&given)) return std::unexpected(refused(*no, true));
    // Accepted, AlreadyHeld and Refused have returned above, which leaves Reduced. std::get throws
    // on any other alternative, so one added to oi::Given needs its own branch before this line.
    return std::unexpected(reduced(std::get<oi::Reduced>(given)));
  }

  Outcome operator()(const GiveOrder& c) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    const oi::Given given = with_serial(s, [&](World& in, std::uint16_t& serial) {
      return oi::give_order_with(in, c.gang, c.lt, c.card, serial, c.mode);
    });
    if (const auto* ok = std::get_if<oi::Accepted>(&given)) return accepted(s, c.lt, ok->id, "Order given.", false);
    if (const auto* held = std::get_if<oi::AlreadyHeld>(&given)) {
      // Filed already: the plan waits for the question whether it goes in again.
      Done d;
      // This is a success without text, and the lieutenant's week is not started. The caller can
      // follow it with ConfirmOrder or WithdrawOrder, both of which take the plan number given
      // here.
      d.plan = held->id;
      d.held = true;
      return d;
    }
    if (const auto* no = std::get_if<oi::Refused>(&given)) return std::unexpected(refused(*no, true));
    return std::unexpected(reduced(std::get<oi::Reduced>(given)));
  }

  Outcome operator()(const ConfirmOrder& c) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    const oi::Given again = with_serial(s, [&](World& in, std::uint16_t& serial) {
      return oi::confirm_plan_with(in, c.gang, c.lt, c.plan, serial, c.mode);
    });
    if (const auto* ok = std::get_if<oi::Accepted>(&again)) return accepted(s, c.lt, ok->id, "Order given.", true);
    if (const auto* no = std::get_if<oi::Refused>(&again)) return std::unexpected(refused(*no, false));
    return std::unexpected(said("The lieutenant cannot do that."));
  }

  Outcome operator()(const CancelOrder& c) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    // Looked up before the cancel, because afterwards a plan that was there could no longer be
    // told from one that never was.
    const bool held = sim::plans::store::find_plan(w, c.lt, c.plan).has_value();
    // The lieutenant's plans are checked again whether or not he held it.
    s.with_serial([&](World& in, std::uint16_t& serial) { return oi::cancel(in, c.gang, c.lt, c.plan, serial); });
    // Refused with said() and not untouched(), since the cancel above has run by now.
    if (!held) return std::unexpected(said("No such order."));
    return done("Order cancelled.");
  }

  Outcome operator()(const WithdrawOrder& c) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    // The result is dropped and Done has no text, so a plan that was not there passes in silence,
    // where CancelOrder would report it.
    s.with_serial([&](World& in, std::uint16_t& serial) { return oi::cancel_plan(in, c.gang, c.lt, c.plan, serial); });
    return Done{};
  }

  Outcome operator()(const PayWage& c) {
    const std::string name = short_name(w, c.person);
    // Clamped before the narrowing: a wage of 40000 becomes 32767, while a bare cast to 16 bits
    // would wrap it to -25536 and the pay step would start from there.
    const auto wage = static_cast<std::int16_t>(std::clamp(wage_of(w, c.person), -32768, 32767));
    const std::int16_t next = roster::pay_step(wage, c.steps);
    if (!roster::set_wage(w, c.person, next))
      return std::unexpected(said(live(w, c.person) ? "WrongClass" : "NotFound"));
    return done(base::cat(name, ": pay $", next));
  }

  Outcome operator()(const Sack& c) {
    // The name is read before the roster call, so the line shows the person as he stood before the
    // change. The other roster commands keep the same order; Hire does not.
    const std::string name = short_name(w, c.person);
    if (!roster::sack(w, c.gang, c.person)) return std::unexpected(said(base::cat(name, " is not in the gang.")));
    return done(base::cat(name, " sacked."));
  }

  Outcome operator()(const Kill& c) {
    const std::string name = short_name(w, c.person);
    if (!roster::kill(w, c.gang, c.person)) return std::unexpected(said(base::cat(name, " cannot be killed from here.")));
    return done(base::cat(name, " killed."));
  }

  Outcome operator()(const ToPool& c) {
    const std::string name = short_name(w, c.person);
    if (const auto r = roster::send_to_pool(w, c.gang, c.person); !r) return std::unexpected(said(error_text(r.error())));
    return done(base::cat(name, " sent to the pool."));
  }

  Outcome operator()(const Assign& c) {
    const std::string name = short_name(w, c.person);
    if (const auto r = roster::assign(w, c.gang, c.person, c.lt); !r) return std::unexpected(said(error_text(r.error())));
    return done(base::cat(name, " joins ", short_name(w, c.lt), "."));
  }

  Outcome operator()(const Promote& c) {
    const std::string name = short_name(w, c.person);
    const auto r = roster::promote(w, c.gang, c.person);
    if (!r) return std::unexpected(said(error_text(r.error())));
    Done d = done(base::cat(name, " promoted to lieutenant."));
    // The new object's id goes back to the caller, who should use it from here on in place of the
    // id in the command.
    d.made = *r;
    return d;
  }

  Outcome operator()(const Demote& c) {
    const std::string name = short_name(w, c.person);
    const auto r = roster::demote(w, c.gang, c.person);
    if (!r) return std::unexpected(said(error_text(r.error())));
    Done d = done(base::cat(name, " demoted; his squad joins the pool."));
    d.made = *r;
    return d;
  }

  Outcome operator()(const Hire& c) {
    roster::Hire h;
    // Only 1 and 2 are told apart; any other value, such as 0 or 7, means the pool.
    h.kind = c.kind == 1 ? roster::Hire::Kind::Team : c.kind == 2 ? roster::Hire::Kind::Lieutenant : roster::Hire::Kind::Pool;
    h.lieutenant = c.lt;
    const auto r = roster::hire(w, c.gang, c.person, h);
    if (!r) return std::unexpected(said(error_text(r.error())));
    // Name and wage are read from the object that hire returned, not from c.person, and only after
    // the call, so the line shows the person as hired.
    Done d = done(base::cat(short_name(w, *r), " hired for $", wage_of(w, *r), "."));
    d.made = *r;
    return d;
  }

  Outcome operator()(const HireAll& c) {
    const std::uint32_t n = roster::hire_all(w, c.gang);
    return done(base::cat(n, " recruits join the pool."));
  }

  Outcome operator()(const EvadeTax& c) {
    bool on = true;
    // This is a switch, so the new state is the opposite of the present one: keeps_cut at 0 gives
    // on, any other value gives off. For someone who is no accountant the value stays true, and
    // set_evade_tax decides below.
    if (const auto* acc = is(w, c.person, Class::Accountant) ? w.obj(c.person).data.get<Class::Accountant>() : nullptr)
      on = acc->keeps_cut == 0;
    if (!roster::set_evade_tax(w, c.person, on)) return std::unexpected(said(live(w, c.person) ? "WrongClass" : "NotFound"));
    return done(base::cat("Evade tax: ", on ? "on" : "off"));
  }

  Outcome operator()(const Trade& c) {
    // In the order of the two low bits of the trade code, so the table serves weapons and vehicles
    // alike. Reordering TradeCode means reordering this.
    static constexpr std::array<std::string_view, 4> VERBS = {"given", "returned", "bought", "sold"};
    const auto code = static_cast<std::uint8_t>(c.code);
    const bool vehicle = (code & 4) != 0;
    // A result that is set is an error, the other way round from the roster's results, where true
    // means success.
    res::Result r;
    switch (c.code) {
      case TradeCode::GiveWeapon: r = res::give_weapon(w, c.gang, c.holder, c.kind); break;
      case TradeCode::ReturnWeapon: r = res::take_weapon(w, c.gang, c.holder, c.kind); break;
      case TradeCode::BuyWeapon: r = res::buy_weapon(w, c.gang, c.holder, c.kind); break;
      case TradeCode::SellWeapon: r = res::sell_weapon(w, c.gang, c.holder, c.kind); break;
      case TradeCode::GiveVehicle: r = res::give_vehicle(w, c.gang, c.holder, c.kind); break;
      case TradeCode::ReturnVehicle: r = res::take_vehicle(w, c.gang, c.holder, c.kind); break;
      case TradeCode::BuyVehicle: r = res::buy_vehicle(w, c.gang, c.holder, c.kind); break;
      case TradeCode::SellVehicle: r = res::sell_vehicle(w, c.gang, c.holder, c.kind); break;
    }
    // The index is in range only because Checker has compared c.kind with the same table.
    const std::string_view name = vehicle ? VEHICLE_NAMES[c.kind] : WEAPON_NAMES[c.kind];
    if (r) return std::unexpected(said(base::cat(name, ": ", res::name(*r))));
    // SellVehicle is 7: bit 2 picks the vehicle names and 7 & 3 = 3 picks "sold", so kind 1 reads
    // "Truck sold." BuyWeapon is 2 and gives "bought".
    return done(base::cat(name, " ", VERBS[code & 3], "."));
  }

  Outcome operator()(const QueueAudit& c) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    const auto [given, queued] = s.with_serial([&](World& in, std::uint16_t& serial) {
      return oi::issue_audit(in, c.accountant, c.target, c.options, serial);
    });
    // given is tested before queued, so an audit that was not accepted is refused whatever queued
    // says.
    if (!given) return std::unexpected(said("The accountant cannot do that."));
    // When queued is set the text stays empty and the flag alone tells the caller. Neither case
    // starts a lieutenant's week.
    Done d = done(queued ? std::string() : std::string("Audit order given."));
    d.queued = queued;
    return d;
  }

  Outcome operator()(const DropAudit& c) {
    if (!sim::orders::order_queue::drop_queued(w, c.accountant, c.position)) return std::unexpected(untouched("No such audit."));
    return Done{};
  }

  Outcome operator()(const QueueLawyerJob& c) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    const auto [number, held] = s.with_serial([&](World& in, std::uint16_t& serial) {
      const auto head = oi::lawyer_head(in, c.kind, c.money, c.area, c.options, serial);
      // A target counts for kind 25 only. With any other kind, or without a target, lawyer_give
      // receives false and nullopt, even if the command names one.
      const bool with = c.kind == 25 && c.target.has_value();
      return oi::lawyer_give(in, c.lawyer, head, with, with ? c.target : std::nullopt);
    });
    Done d;
    d.plan = static_cast<std::int32_t>(number);
    d.queued = held;
    return d;
  }

  Outcome operator()(const CheckLawyerJobs& c) {
    const std::int32_t code = sim::plans::staff_jobs::lawyer_check_player(w, c.slot, c.lawyer);
    // Zero and above means the jobs fit. Negative codes are refusals, and the same number serves
    // as text key and voice: -7 reads "Not enough money." with voice -7.
    if (code >= 0) return Done{};
    // The job comes off only after a failed check. The world may have changed by then, so the
    // refusal below is not marked untouched; without take_back the jobs stay as they are.
    if (c.take_back) oi::lawyer_job_remove(w, c.lawyer, *c.take_back);
    Refused r = said(std::string(lawyer_refusal(code)));
    r.voice = code;
    return std::unexpected(std::move(r));
  }

  Outcome operator()(const DropLawyerJob& c) {
    if (!oi::lawyer_job_remove(w, c.lawyer, c.job)) return std::unexpected(untouched("No such job."));
    return Done{};
  }

  Outcome operator()(const CancelBribe& c) {
    if (!res::cancel_bribe(w, c.lawyer, c.index)) return std::unexpected(untouched("No such bribe."));
    return done("Bribe cancelled.");
  }

  Outcome operator()(const CancelBribeOf& c) {
    if (!res::cancel_bribe_of(w, c.lawyer, c.official)) return std::unexpected(untouched("No such bribe."));
    return done("Bribe cancelled.");
  }

  Outcome operator()(const GoStraight&) {
    if (auto no = needs_session()) return std::unexpected(std::move(*no));
    session::Session& s = *sp;
    s.take_ending(4);
    return done("Your gang goes straight.");
  }

  Outcome operator()(const SetOffer& c) {
    roster::set_offer(w, c.gang, c.slot, c.stance);
    return Done{};
  }

  Outcome operator()(const NameTeam& c) {
    // get() is dereferenced without a test, because Checker has already proved c.lt to be a
    // lieutenant.
    std::vector<std::uint8_t>& b = w.obj_mut(c.lt).data.get<Class::Lieutenant>()->blob.v;
    // The old name is replaced whole and closed with a zero byte: a four-letter name stores five
    // bytes, an empty one stores the single zero.
    b.assign(c.text.begin(), c.text.end());
    b.push_back(0);
    return Done{};
  }

  Outcome operator()(const StreetOrder& c) {
    // Declared outside the condition so that the run lives until give() has returned; r may point
    // into it.
    std::optional<sim::people::PeopleRun> made;
    if (!run && sp) made.emplace(sim::people::people_run(sp->tick));
    // A run handed in by the caller wins, then one made from the session's tick. With neither, the
    // order is refused before anybody is touched.
    sim::people::PeopleRun* r = run ? run : made ? &*made : nullptr;
    if (!r) return std::unexpected(untouched("Needs the running game."));
    sim::plans::street_order::Given g = sim::plans::street_order::give(w, *r, true, c.people, c.order, c.target);
    Done d;
    // One order can have both outcomes: some leaders take it while some people are refused. Such a
    // mix still comes back as Done, so callers must look at both lists.
    d.formed = std::move(g.formed);
    d.refused = std::move(g.refused);
    return d;
  }

  // The argument is the answer of a call that has already run, so a true reports a change made and
  // a false that no building was found. Success carries no text.
  static Outcome building(bool there) {
    if (!there) return std::unexpected(untouched("No building there."));
    return Done{};
  }
  Outcome operator()(const SetOpen& c) { return building(sim::economy::buildings::set_open(w, c.x, c.y, c.open)); }
  Outcome operator()(const SetWorks& c) { return building(sim::economy::buildings::set_works(w, c.x, c.y, c.on)); }
  Outcome operator()(const ShutDown& c) { return building(sim::economy::buildings::shut_down(w, c.x, c.y)); }
  Outcome operator()(const SellBusiness& c) { return building(sim::economy::buildings::sell(w, c.x, c.y)); }
  Outcome operator()(const RunBusiness& c) {
    (void)sim::map::tile_controller::give_business(w, c.x, c.y, c.gang);
    return Done{};
  }
  Outcome operator()(const SetWage& c) {
    if (!roster::set_wage(w, c.person, c.wage)) return std::unexpected(said(live(w, c.person) ? "WrongClass" : "NotFound"));
    return Done{};
  }
};

}  // namespace

std::string_view refusal_text(const sim::plans::CheckError& e) {
  // Kinds past the table fall back to its last entry: with seven texts, a kind of 9 reads entry 6,
  // "The lieutenant cannot do that." That general line must therefore stay last.
  return REFUSALS[std::min<std::size_t>(static_cast<std::size_t>(e.kind), REFUSALS.size() - 1)];
}

std::string_view lawyer_refusal(std::int32_t code) {
  switch (code) {
    case -1: return "Not enough time.";
    case -7: return "Not enough money.";
    case -8: return "Not enough land.";
    case -11: return "Crimes pending.";
    default: return "The lawyer cannot do that.";
  }
}

std::optional<Refused> check(const World& w, const Command& c) { return std::visit(Checker{w}, c); }
std::optional<Refused> check(const session::Session& s, const Command& c) { return check(s.world, c); }

Outcome apply(session::Session& s, const Command& c) {
  // check() has to run before the visit, because several Applier handlers index tables or
  // dereference objects on the strength of it.
  if (std::optional<Refused> no = check(s, c)) return std::unexpected(std::move(*no));
  return std::visit(Applier{&s, s.world, nullptr}, c);
}

Outcome apply(World& w, const Command& c) {
  if (std::optional<Refused> no = check(w, c)) return std::unexpected(std::move(*no));
  return std::visit(Applier{nullptr, w, nullptr}, c);
}

Outcome apply(World& w, sim::people::PeopleRun& run, const Command& c) {
  if (std::optional<Refused> no = check(w, c)) return std::unexpected(std::move(*no));
  // The session stays null here too, so orders and staff jobs are refused as in the overload
  // above; the run only adds street orders.
  return std::visit(Applier{nullptr, w, &run}, c);
}

}  // namespace game::commands
