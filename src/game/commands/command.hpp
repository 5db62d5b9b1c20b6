#pragma once
// The player's actions on the world: one struct per command, checked and
// applied through `apply`, which the organiser's handlers and the tests
// call alike. A command names the objects it acts on; what the pages show
// of its outcome stays with the pages.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/plans/model.hpp"
#include "sim/plans/store.hpp"
#include "sim/plans/street_order.hpp"

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace game::commands {

using Id = std::uint32_t;

// ---- orders ----

// The orders panel's form: given, or confirmed again when the lieutenant
// holds the same plan already.
struct IssueOrder {
  Id gang = 0, lt = 0;
  sim::plans::store::OrderCard card;
};
// The job card's order in confirm mode `mode` (a bomb taken or not).
struct GiveOrder {
  Id gang = 0, lt = 0;
  sim::plans::store::OrderCard card;
  std::uint8_t mode = 2;
};
// A filed plan put in a second time.
struct ConfirmOrder {
  Id gang = 0, lt = 0;
  std::int32_t plan = 0;
  std::uint8_t mode = 2;
};
// A plan taken off the lieutenant. `Withdraw` is the give-again box's no,
// which says nothing; `Cancel` the orders panel's button, which names the
// plan it found or did not.
struct CancelOrder {
  Id gang = 0, lt = 0;
  std::int32_t plan = 0;
};
struct WithdrawOrder {
  Id gang = 0, lt = 0;
  std::int32_t plan = 0;
};

// ---- the roster ----

// The person's wage `steps` pay steps up or down.
struct PayWage {
  Id gang = 0, person = 0;
  std::int16_t steps = 0;
};
struct Sack {
  Id gang = 0, person = 0;
};
struct Kill {
  Id gang = 0, person = 0;
};
struct ToPool {
  Id gang = 0, person = 0;
};
// A hood into the lieutenant's squad.
struct Assign {
  Id gang = 0, person = 0, lt = 0;
};
struct Promote {
  Id gang = 0, person = 0;
};
struct Demote {
  Id gang = 0, person = 0;
};
// A candidate into the pool (kind 0), a lieutenant's squad (1) or as a new
// lieutenant (2); staff take their own place whatever the kind.
struct Hire {
  Id gang = 0, person = 0;
  std::uint8_t kind = 0;
  Id lt = 0;
};
// The lieutenant's team named `text` (the game's one-byte letters).
struct NameTeam {
  Id lt = 0;
  std::string text;
};
// Every candidate but staff into the pool.
struct HireAll {
  Id gang = 0;
};
// The accountant's evading of tax switched over.
struct EvadeTax {
  Id person = 0;
};

// ---- the resources page ----

// Trade codes: bit 2 a vehicle, bit 1 the market, bit 0 towards the gang.
enum class TradeCode : std::uint8_t {
  GiveWeapon, ReturnWeapon, BuyWeapon, SellWeapon, GiveVehicle, ReturnVehicle, BuyVehicle, SellVehicle
};
inline constexpr std::array<std::string_view, 6> WEAPON_NAMES = {"Two pistols", "Tommy gun", "Rifle",
                                                                 "Shotgun",     "Pistol",    "Explosives"};
inline constexpr std::array<std::string_view, 3> VEHICLE_NAMES = {"Sedan", "Truck", "Convertible"};
// One weapon or vehicle of `kind` between the holder and the gang's stock
// or the market.
struct Trade {
  Id gang = 0, holder = 0;
  TradeCode code = TradeCode::GiveWeapon;
  std::uint32_t kind = 0;
};

// ---- the staff ----

// An audit of `target` queued for the accountant.
struct QueueAudit {
  Id accountant = 0, target = 0;
  std::uint16_t options = 0;
};
// The accountant's queued order at `position` taken back.
struct DropAudit {
  Id accountant = 0;
  std::size_t position = 0;
};

// A job of crime type `kind` (25 to 30) queued for the lawyer: on `target`
// for kind 25, over `area` for kind 26.
struct QueueLawyerJob {
  Id lawyer = 0;
  std::uint8_t kind = 0;
  std::int32_t money = 0;
  std::optional<formats::save::objects::BitGrid> area;
  std::uint16_t options = 0;
  std::optional<Id> target;
};
// The lawyer's jobs checked against the week for the gang of `slot`; when
// they do not fit, job `take_back` (if any) is taken off again.
struct CheckLawyerJobs {
  Id lawyer = 0;
  std::uint32_t slot = 0;
  std::optional<std::uint32_t> take_back;
};
struct DropLawyerJob {
  Id lawyer = 0;
  std::uint32_t job = 0;
};
// The lawyer's bribe at `index` of his list, or the one of `official`.
struct CancelBribe {
  Id lawyer = 0;
  std::size_t index = 0;
};
struct CancelBribeOf {
  Id lawyer = 0, official = 0;
};
// The gang goes straight: the game ends as a week's ending 4 does.
struct GoStraight {};

// ---- the street ----

// The street's order given to the selected people, a squad per leader they
// belong to; `target` goes to each leader's order intake.
struct StreetOrder {
  std::vector<Id> people;
  sim::plans::street_order::Order order;
  std::optional<Id> target;
};

// ---- the building window ----

// The business on tile (x, y) opened or closed, its work switched, shut
// down or sold; run by the gang; its manager's wage set.
struct SetOpen {
  std::int16_t x = 0, y = 0;
  bool open = false;
};
struct SetWorks {
  std::int16_t x = 0, y = 0;
  bool on = false;
};
struct ShutDown {
  std::int16_t x = 0, y = 0;
};
struct SellBusiness {
  std::int16_t x = 0, y = 0;
};
struct RunBusiness {
  std::int16_t x = 0, y = 0;
  Id gang = 0;
};
struct SetWage {
  Id person = 0;
  std::int16_t wage = 0;
};

// ---- the gangs ----

// The stance (0 to 4) the gang offers the gang of slot `slot` (0 to 7).
struct SetOffer {
  Id gang = 0;
  std::uint32_t slot = 0;
  std::uint8_t stance = 0;
};

using Command = std::variant<IssueOrder, GiveOrder, ConfirmOrder, CancelOrder, WithdrawOrder, PayWage, Sack, Kill,
                             ToPool, Assign, Promote, Demote, Hire, HireAll, EvadeTax, Trade, QueueAudit, DropAudit,
                             QueueLawyerJob, CheckLawyerJobs, DropLawyerJob, CancelBribe, CancelBribeOf, GoStraight,
                             SetOffer, SetOpen, SetWorks, ShutDown, SellBusiness, RunBusiness, SetWage, NameTeam, StreetOrder>;

// What an applied command did: the line the status or the card shows, the
// person or plan it made, and for an order whether it is filed already.
struct Done {
  std::string text;
  std::optional<Id> made;        // the promoted, demoted or hired person's new object
  std::int32_t plan = 0;         // the order's plan
  bool held = false;             // an order the lieutenant holds already: asks before it goes in again
  bool queued = false;           // an audit already queued: asks before it goes in again
  bool again = false;            // an order confirmed again
  std::vector<Id> formed, refused;  // a street order's leaders that took it, and the people refused
};

// Why a command was refused, in the game's own words, with what the pages
// make of it: the lieutenant's voice code and the smaller area that fits.
struct Refused {
  std::string text;
  std::optional<std::int32_t> voice;
  std::optional<formats::save::objects::BitGrid> smaller;
  // Refused before anything was touched (the organiser's silent guards).
  bool untouched = false;
};

using Outcome = std::expected<Done, Refused>;

// The refusal text of each check error kind, in the kinds' order.
inline constexpr std::array<std::string_view, 7> REFUSALS = {
    "Not enough time this week.",  "Not enough men.",     "The preferred person is not in the squad.",
    "No bombs left.",              "The gang cannot pay for that.", "Not enough weapons.",
    "The lieutenant cannot do that."};
std::string_view refusal_text(const sim::plans::CheckError& e);
// The lawyer's refusal of a job check code.
std::string_view lawyer_refusal(std::int32_t code);

// Refused without a change when the command names nothing it can act on:
// a person or lieutenant who is not there, a kind beyond its table.
std::optional<Refused> check(const session::Session& s, const Command& c);
std::optional<Refused> check(const sim::world::World& w, const Command& c);
// Checks the command and applies it. An order that goes in starts the
// lieutenant's week unless the week's processing is still to run.
Outcome apply(session::Session& s, const Command& c);
// The same on a world without its running game (the floating windows hold
// the world only): the orders, the staff's queued jobs and the ending,
// which need the session, are refused untouched.
Outcome apply(sim::world::World& w, const Command& c);
// The same with the tick's people run, which a street order needs (the
// session's form makes one from its tick).
Outcome apply(sim::world::World& w, sim::people::PeopleRun& run, const Command& c);

}  // namespace game::commands
