#pragma once
// The kinds of order a gang gives its people, each numbered by the byte a
// saved order holds as its type (the crime type), and one row per kind of
// what the rest of the program reads of it: its word, what its target is,
// its button in the organiser, how the street's groups note its crimes, and
// the texts that name it in the organiser, the status line and the news.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/exe_addr.hpp"

namespace sim::world {

enum class OrderKind : std::uint8_t {
  GoTo = 0,
  GuardBusiness = 1,
  OwnBusiness = 2,
  Spare3 = 3,  // 3, 4, 5, 10, 11 and 22 have no step of their own
  Spare4 = 4,
  Spare5 = 5,
  BuyPremises = 6,
  CollectProtection = 7,
  Donate = 8,
  SetUpBusiness = 9,
  Spare10 = 10,
  Spare11 = 11,
  Explore = 12,
  LieLow = 13,
  Patrol = 14,
  Recruit = 15,
  ReturnToBase = 16,
  Bribe = 17,
  Extort = 18,
  Intimidate = 19,
  Kidnap = 20,
  Raid = 21,
  Spare22 = 22,
  Ambush = 23,
  Assault = 24,
  Bomb = 25,
  Kill = 26,
  SmashUp = 27,
  Torch = 28,
  Tail = 29,
  Wait = 30,
  Export = 31,
};
inline constexpr std::size_t ORDER_KIND_COUNT = 32;

// What an order's target is: none, a building, a person, or blocks picked
// at block or at tile resolution. The values are the pick's saved class.
enum class TargetClass : std::uint8_t { None = 0, Building = 1, Person = 2, Blocks = 3, Tiles = 4 };

// When a street group notes a crime of the kind in its list: never, in any
// state of the crime event, or only in state 2 or state 4.
enum class Noted : std::uint8_t { Never, Always, InState2, InState4 };

// Where a plan of the kind ends: on the street next to the area's own
// point, on its target, at the victim's spot (else the target), at the
// centre tile of its blocks' centre, or on the tile at its tiles' centre
// (taking the victim's spot first where it has one).
enum class EndAt : std::uint8_t { Street, Target, SpotOrTarget, BlockCentre, TileCentre, SpotOrTileCentre };

// The third option of the kind's job card: Repeat, Public, or none.
enum class ThirdOption : std::uint8_t { Repeat = 0, Public = 1, None = 2 };

// How a planned order of the kind is taken onto a squad's queue: as it
// stands, sent to the gang's hideout or base, with its countdown cleared or
// set to the kind's crime value (the extortion with a clear tile grid, a
// building attack marked when it aims at a block's corner), or refused.
enum class Start : std::uint8_t { Keep, AtHideout, AtBase, Now, Countdown, CountdownGrid, CountdownCorner, Refuse };

// How a plan's time is reckoned from the kind's base time: that alone, the
// whole week (when its target is in reach), the walk to its target or to
// the victim's spot, a tour of its tiles (from the victim's spot where it
// has one), a tour of its blocks collecting or exploring them.
enum class PlanTime : std::uint8_t { Base, WholeWeek, ToTarget, ToSpot, SpotOrTiles, Tiles, Collect, Explore };

// Whether the plan's time is a tour of its area, which a plan too long
// for the week or its men may shrink.
constexpr bool tours_area(PlanTime t) {
  return t == PlanTime::SpotOrTiles || t == PlanTime::Tiles || t == PlanTime::Collect || t == PlanTime::Explore;
}

// What the plan check counts for the kind: nothing, its money against the
// cash, its men against the weapons, a bomb, the export's goods; Untimed
// for a kind left out of the week's timing.
enum class PlanCheck : std::uint8_t { None, Money, Weapons, Bomb, Export, Untimed };

// What a planned order put back on the queue keeps of its phase: none,
// none and marked done, all, none before phase 6, or none while at phase 1
// or less (3 with Repeat).
enum class Requeue : std::uint8_t { Reset, Done, Keep, ResetBefore6, ResetEarly };

// When an order has got far enough to be reported: never; at `phase`;
// at `phase`, or `other` with Repeat; at `phase` with a target, `other`
// without; only with a target, at `phase`; only with a target, at `phase`
// when the target is a civilian of type 15, else at `other`.
enum class FarRule : std::uint8_t { Never, Phase, Repeat, ByTarget, TargetOnly, ByVictim };
struct Far {
  FarRule rule;
  std::uint8_t phase, other;
};

// The tiles the lawyer's map marks for an order of the kind: none, its
// building, the building of its target person, that or else its area, or
// its area's buildings.
enum class Marks : std::uint8_t { None, Building, Target, TargetElseArea, Area };

// What greys the kind's verb button: nothing, an empty target list (cells
// or people of `gate_list`), an empty target grid, no lot to build on.
enum class VerbGate : std::uint8_t { Always, Targets, Grid, Lots };

// The code a squad's leader files for his order at the week's end: the
// fallback code, 1, 1 unless the plan ended, 1 when done (else the
// fallback), none, the building attack's, or the kind's own rule.
enum class Report : std::uint8_t { Fallback, One, Reached, Done, Nothing, Attack, Own };

// The code a lieutenant's settled plan of the kind is judged by: none, 1,
// 1 at `judge_phase` (else 0), the building attack's, or the kind's own rule.
enum class Judge : std::uint8_t { None, One, AtPhase, Attack, Own };

// A text of a kind: a fixed one, or the installed game's text at an address
// of its executable; none when both are empty.
struct KindText {
  std::string_view fixed;
  std::uint32_t va = 0;
  constexpr bool empty() const { return fixed.empty() && va == 0; }
};

// The text itself: the fixed one, else what `exe` (the executable's text
// lookup) gives for its address.
template <class Exe>
std::string text_of(const KindText& t, Exe&& exe) {
  return t.va != 0 ? std::string(exe(t.va)) : std::string(t.fixed);
}

// How the status line shows the word of a person's order of the kind: alone,
// with the place name of its target tile, with its target person's short
// name, with whom it hires, with the name of the business it sets up; or
// with the place, but "Waiting" while it has no target tile. A kind without
// a status word shows "Waiting".
enum class StatusForm : std::uint8_t { Plain, Place, Target, Hire, SetUp, PlaceOrWaiting };

// What fills a newspaper text, in this order: the victim's role word or his
// name, the building phrase of the text's form, the place.
inline constexpr std::uint8_t FILL_ROLE = 1, FILL_VICTIM = 2, FILL_BUILDING = 4, FILL_PLACE = 8;

// A text of the installed game's news texts (its number, 0 for none) and
// what fills it.
struct NewsText {
  std::uint8_t number;
  std::uint8_t fills;
  std::uint8_t form;  // the building phrase's form
};

// The front page's report of a crime event of the kind: none; `first` when
// its victim died, else `second`; or only when its victim died, `first` on a
// building's tile (kinds 1 to 11), else `second`.
enum class CrimeReport : std::uint8_t { None, ByDeath, DeathByPlace };

// What the newspaper writes of a crime event of the kind: the charge that
// names it behind an arrest or a court case (none: the community offence)
// and its crime report.
struct CrimeNews {
  NewsText charge;
  CrimeReport report;
  NewsText first, second;
};

// The words that name a crime event of the kind on the lawyer's legal
// cards, followed by the building phrase of `form` (0 for none) or by the
// victim's name; empty words for the general offence.
struct CrimeWords {
  KindText text;
  std::uint8_t form;
  bool victim;
};

// A person's ten skills, by their place.
inline constexpr std::uint16_t skill(std::size_t k) { return static_cast<std::uint16_t>(1u << k); }

struct OrderKindRow {
  OrderKind kind;
  std::string_view word;
  TargetClass target;
  // The organiser's verb button: its group (0 to 3, the button slot is
  // 8 x group + row); NO_BUTTON for a kind the player cannot give.
  std::uint8_t group, row;
  // The organiser's target list (0 to 24) a viewed order of the kind reads
  // its cells from; NO_LIST for none.
  std::uint8_t target_list;
  ThirdOption third_option;
  Noted noted;
  std::uint8_t rank;  // a noted crime's place in the groups' lists, lower first; 0 when never noted
  // The skills a gang's planning looks at for the kind: its jobs' skill
  // mask, and the skills a hireling must have (20 or more) to suit it.
  std::uint16_t skills;
  bool men_add;        // the squads of several jobs add up; else the largest counts
  bool guards_turf;    // its people answer an attack on the gang's turf
  bool alarms_at_end;  // its end raises the alarm around the person
  EndAt end_at;
  Start start;
  PlanTime time;
  PlanCheck check;
  Requeue requeue;
  Far far;
  Marks marks;
  std::uint8_t card;  // the card class that shows an order of the kind (1 to 23); 0 none
  VerbGate gate;
  std::uint8_t gate_list;  // the target list of a gate; NO_LIST for none
  Report report;
  Judge judge;
  std::uint8_t judge_phase;
  bool hostile_entry;  // every rival gang member inside defends against its squad's entry
  KindText label;      // the organiser's name of the kind; none: "Order"
  KindText status;     // the status line's word of a person's order of the kind
  StatusForm status_form;
  KindText column_word;  // the street's orders column's word for the kind given there; none: "Go to / Flee"
  CrimeNews news;
  CrimeWords crime_words;
};
inline constexpr std::uint8_t NO_BUTTON = 0xFF;
inline constexpr std::uint8_t NO_LIST = 0xFF;

namespace order_kind_detail {
using K = OrderKind;
using T = TargetClass;
using N = Noted;
using E = EndAt;
constexpr std::uint8_t NB = NO_BUTTON;
constexpr std::uint8_t NL = NO_LIST;
using O = ThirdOption;
using S = Start;
using P = PlanTime;
using C = PlanCheck;
using Q = Requeue;
using F = FarRule;
using M = Marks;
using G = VerbGate;
using R = Report;
using J = Judge;
using SF = StatusForm;
using CR = CrimeReport;
namespace ea = formats::exe_addr;
constexpr KindText X(std::uint32_t va) { return {{}, va}; }
constexpr std::uint8_t RO = FILL_ROLE, VI = FILL_VICTIM, BU = FILL_BUILDING, PL = FILL_PLACE;
constexpr CrimeNews NO_NEWS{{0, 0, 0}, CR::None, {0, 0, 0}, {0, 0, 0}};
constexpr CrimeWords NO_WORDS{{}, 0, false};
}  // namespace order_kind_detail

// One row per kind, in the order of the kinds' bytes.
inline constexpr std::array<OrderKindRow, ORDER_KIND_COUNT> ORDER_KIND_ROWS = [] {
  using namespace order_kind_detail;
  return std::array<OrderKindRow, ORDER_KIND_COUNT>{{
      // kind, word, target, group, row, target list, third option, noted, rank, skills, men add, guards turf, alarms at end, end at,
      //  start, plan time, plan check, requeue, far, marks, card, gate, gate list, report, judge, judge phase,
      //  hostile entry,
      //  label, status word, status form, orders column's word, news, crime words
      {K::GoTo, "go to", T::Building, 1, 4, 7, O::None, N::Never, 0, 0, false, false, false, E::Target,
       S::Keep, P::WholeWeek, C::None, Q::Reset, {F::Phase, 2, 0}, M::Building, 12, G::Always, NL, R::Reached, J::Own, 0, false,
       {"Go to"}, {"Go to"}, SF::PlaceOrWaiting, {}, NO_NEWS, NO_WORDS},
      {K::GuardBusiness, "guard business", T::Building, 1, 0, 9, O::Public, N::Never, 0, skill(8), true, false, true, E::Target,
       S::Keep, P::Base, C::None, Q::Done, {F::Phase, 2, 0}, M::None, 8, G::Targets, 9, R::Done, J::One, 0, false,
       X(ea::GUARD), {"Guard"}, SF::Place, {}, NO_NEWS, NO_WORDS},
      {K::OwnBusiness, "own business", T::Building, 0, 2, 8, O::None, N::Never, 0, skill(3) | skill(9), true, false, true, E::Target,
       S::Now, P::Base, C::None, Q::Reset, {F::Phase, 2, 0}, M::Building, 3, G::Targets, 8, R::Own, J::Own, 0, false,
       {"Own place"}, {"Run"}, SF::Place, {}, NO_NEWS, NO_WORDS},
      {K::Spare3, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street,
       S::Keep, P::Base, C::None, Q::Reset, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Fallback, J::None, 0, false,
       {}, {"Kill"}, SF::Target, {}, NO_NEWS, NO_WORDS},
      {K::Spare4, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street,
       S::Refuse, P::Base, C::None, Q::Reset, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Fallback, J::None, 0, false,
       {}, {}, SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Spare5, "", T::None, 0, 4, 1, O::None, N::Never, 0, 0, false, false, false, E::Street,
       S::Refuse, P::Base, C::Untimed, Q::Reset, {F::Never, 0, 0}, M::Area, 5, G::Targets, 22, R::Fallback, J::None, 0, false,
       {}, {}, SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::BuyPremises, "buy premises", T::Building, 0, 0, 4, O::None, N::Never, 0, skill(3) | skill(9), true, false, true, E::Target,
       S::Now, P::Base, C::Money, Q::Reset, {F::Phase, 4, 0}, M::Building, 1, G::Targets, 4, R::Own, J::Own, 0, false,
       X(ea::BUY), {"Buying"}, SF::Place, {}, NO_NEWS, NO_WORDS},
      {K::CollectProtection, "collect protection", T::Blocks, 0, 3, 1, O::Public, N::Never, 0, 0, true, false, true, E::BlockCentre,
       S::Countdown, P::Collect, C::None, Q::Reset, {F::Phase, 4, 0}, M::Area, 4, G::Targets, 1, R::Own, J::Own, 0, false,
       X(ea::COLLECT_PROTECTION), X(ea::COLLECT_PROTECTION), SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Donate, "donate", T::None, 0, 6, 12, O::None, N::Never, 0, 0, false, false, true, E::Target,
       S::Countdown, P::ToTarget, C::Money, Q::Reset, {F::Phase, 3, 0}, M::Target, 7, G::Always, NL, R::Fallback, J::Own, 0, false,
       {}, X(ea::GUARDING), SF::Place, {}, NO_NEWS, NO_WORDS},
      {K::SetUpBusiness, "set up business", T::Building, 0, 1, NL, O::None, N::Never, 0, skill(3) | skill(9), true, false, true, E::Target,
       S::Now, P::Base, C::Money, Q::Reset, {F::Phase, 2, 0}, M::None, 2, G::Lots, NL, R::Own, J::Own, 0, false,
       X(ea::PLACE_MISSING), {"Set up"}, SF::SetUp, {}, NO_NEWS, NO_WORDS},
      {K::Spare10, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, true, E::Street,
       S::Refuse, P::ToTarget, C::None, Q::Keep, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Fallback, J::None, 0, false,
       {}, {}, SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Spare11, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street,
       S::Refuse, P::Base, C::None, Q::Keep, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Fallback, J::None, 0, false,
       {}, {}, SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Explore, "explore", T::Blocks, 1, 2, 0, O::None, N::Never, 0, 0, true, true, true, E::BlockCentre,
       S::Countdown, P::Explore, C::None, Q::Reset, {F::Phase, 4, 0}, M::Area, 10, G::Targets, 0, R::Fallback, J::AtPhase, 4, false,
       {"Explore"}, X(ea::PATROLLING), SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::LieLow, "lie low", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Target,
       S::AtHideout, P::Base, C::None, Q::Reset, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Fallback, J::One, 0, false,
       {}, {}, SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Patrol, "patrol", T::Blocks, 1, 1, 6, O::Public, N::Never, 0, skill(0) | skill(4) | skill(7), true, false, true, E::BlockCentre,
       S::Keep, P::Base, C::None, Q::Reset, {F::Never, 0, 0}, M::Area, 9, G::Targets, 6, R::One, J::One, 0, false,
       {"Patrol"}, X(ea::RECRUITING), SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Recruit, "recruit", T::Tiles, 1, 3, 15, O::None, N::Never, 0, 0, true, false, true, E::SpotOrTileCentre,
       S::Countdown, P::SpotOrTiles, C::None, Q::Reset, {F::ByTarget, 2, 5}, M::None, 11, G::Always, NL, R::Own, J::Own, 0, false,
       {"Recruit"}, X(ea::HIRING), SF::Hire, {}, NO_NEWS, NO_WORDS},
      {K::ReturnToBase, "return to base", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Target,
       S::AtBase, P::Base, C::None, Q::Reset, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Nothing, J::None, 0, false,
       {}, X(ea::COLLECTING_MONEY), SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Bribe, "bribe", T::Person, 2, 0, 13, O::None, N::InState4, 10, 0, false, false, true, E::Target,
       S::Countdown, P::ToSpot, C::Money, Q::Reset, {F::Phase, 4, 0}, M::Target, 13, G::Targets, 13, R::Fallback, J::AtPhase, 4, false,
       {"Bribe"}, {"Bribing"}, SF::Target, {}, NO_NEWS, NO_WORDS},
      {K::Extort, "extort", T::Tiles, 2, 2, 2, O::None, N::InState4, 9, skill(6), true, true, true, E::TileCentre,
       S::CountdownGrid, P::Tiles, C::None, Q::Reset, {F::Phase, 4, 0}, M::Area, 15, G::Always, NL, R::Own, J::Own, 0, false,
       {"Extort"}, X(ea::EXTORTING), SF::Plain, {}, NO_NEWS, {X(ea::ROBBERY), 0, false}},
      {K::Intimidate, "intimidate", T::Tiles, 2, 1, 11, O::None, N::InState4, 11, skill(6), true, true, true, E::SpotOrTileCentre,
       S::Countdown, P::SpotOrTiles, C::None, Q::Reset, {F::ByTarget, 4, 3}, M::TargetElseArea, 14, G::Targets, 2, R::Own, J::Own, 0, false,
       X(ea::INTIMIDATE), X(ea::SCARING), SF::Target, {}, NO_NEWS, {X(ea::EXTORTION), 0, false}},
      {K::Kidnap, "kidnap", T::Person, 2, 4, 19, O::None, N::InState2, 6, skill(4) | skill(6) | skill(7), false, false, true, E::SpotOrTarget,
       S::Keep, P::Base, C::None, Q::ResetBefore6, {F::TargetOnly, 7, 0}, M::Target, 17, G::Always, NL, R::Fallback, J::Own, 0, true,
       {"Kidnap"}, X(ea::KIDNAPPING), SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Raid, "raid", T::Building, 2, 3, 18, O::None, N::InState4, 5, 0, false, true, true, E::Target,
       S::Countdown, P::ToTarget, C::None, Q::Reset, {F::Phase, 4, 0}, M::Building, 16, G::Always, NL, R::Fallback, J::Own, 0, true,
       {"Raid"}, {"Raiding"}, SF::Place, {}, NO_NEWS, NO_WORDS},
      {K::Spare22, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street,
       S::Refuse, P::Base, C::None, Q::Keep, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Fallback, J::None, 0, false,
       {}, {}, SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Ambush, "ambush", T::None, 3, 5, 5, O::None, N::Always, 1, skill(0) | skill(4) | skill(7), true, false, true, E::BlockCentre,
       S::Keep, P::Base, C::Weapons, Q::Reset, {F::Never, 0, 0}, M::Area, 23, G::Always, NL, R::One, J::AtPhase, 4, false,
       {}, X(ea::ASSAULT), SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Assault, "assault", T::Person, 3, 1, 10, O::None, N::Always, 7, skill(1) | skill(4) | skill(6) | skill(8), false, false, true, E::SpotOrTarget,
       S::Keep, P::Base, C::None, Q::Reset, {F::ByVictim, 4, 5}, M::Target, 19, G::Always, NL, R::Fallback, J::Own, 0, true,
       {"Assault"}, X(ea::BEATING_UP), SF::Target, {"Assault"}, NO_NEWS, NO_WORDS},
      {K::Bomb, "bomb", T::Building, 3, 3, 3, O::Repeat, N::Always, 3, skill(5), false, true, true, E::Target,
       S::CountdownCorner, P::ToTarget, C::Bomb, Q::ResetEarly, {F::Repeat, 3, 4}, M::Building, 21, G::Always, NL, R::Attack, J::Attack, 0, true,
       {"Bomb"}, {"Bombing"}, SF::Place, {}, {{26, BU | PL, 3}, CR::ByDeath, {31, RO | BU | PL, 2}, {32, BU | PL, 2}}, {{"the bombing "}, 3, false}},
      {K::Kill, "kill", T::Person, 3, 4, 20, O::None, N::Always, 2, skill(4) | skill(6) | skill(7), false, true, true, E::SpotOrTarget,
       S::Keep, P::Base, C::Weapons, Q::Reset, {F::TargetOnly, 2, 0}, M::Target, 22, G::Always, NL, R::Fallback, J::Own, 0, true,
       {"Kill"}, {"Killing"}, SF::Target, {"Kill"}, {{27, VI, 0}, CR::DeathByPlace, {29, RO | BU | PL, 2}, {30, RO | PL, 0}}, {{"the death of "}, 0, true}},
      {K::SmashUp, "smash up", T::Building, 3, 0, 3, O::Repeat, N::Always, 8, 0, false, true, true, E::Target,
       S::CountdownCorner, P::ToTarget, C::None, Q::Reset, {F::Repeat, 3, 4}, M::Building, 18, G::Always, NL, R::Attack, J::Attack, 0, true,
       X(ea::TAIL), X(ea::TAILING), SF::Place, {}, NO_NEWS, {{"the trashing "}, 3, false}},
      {K::Torch, "torch", T::Building, 3, 2, 3, O::Repeat, N::Always, 4, skill(0), false, true, true, E::Target,
       S::CountdownCorner, P::ToTarget, C::None, Q::Reset, {F::Repeat, 3, 4}, M::Building, 20, G::Always, NL, R::Attack, J::Attack, 0, true,
       {"Torch"}, X(ea::TORCHING), SF::Place, {}, {{28, BU | PL, 4}, CR::ByDeath, {33, RO | BU | PL, 2}, {34, BU, 2}}, {{"an arson attack "}, 4, false}},
      {K::Tail, "tail", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street,
       S::Keep, P::Base, C::None, Q::Reset, {F::Never, 0, 0}, M::None, 0, G::Always, NL, R::Fallback, J::None, 0, false,
       {}, {"Tailing"}, SF::Target, {"Tail"}, NO_NEWS, NO_WORDS},
      {K::Wait, "wait", T::None, NB, NB, 7, O::None, N::Never, 0, 0, false, false, false, E::Street,
       S::Countdown, P::Base, C::None, Q::Reset, {F::Never, 0, 0}, M::Building, 12, G::Always, NL, R::Reached, J::None, 0, false,
       {}, {}, SF::Plain, {}, NO_NEWS, NO_WORDS},
      {K::Export, "export", T::None, 0, 5, 24, O::None, N::Never, 0, 0, false, false, true, E::Target,
       S::Keep, P::ToTarget, C::Export, Q::Reset, {F::Phase, 3, 0}, M::None, 6, G::Grid, 24, R::Fallback, J::AtPhase, 3, false,
       {}, X(ea::BRIBING), SF::Plain, {}, NO_NEWS, NO_WORDS},
  }};
}();

// The row of a kind's byte; none past the table.
constexpr const OrderKindRow* order_kind_row(std::uint8_t type) {
  return type < ORDER_KIND_COUNT ? &ORDER_KIND_ROWS[type] : nullptr;
}
constexpr const OrderKindRow& row_of(OrderKind k) { return ORDER_KIND_ROWS[static_cast<std::uint8_t>(k)]; }

// What the order of that byte targets; None past the table.
constexpr TargetClass target_of(std::uint8_t type) {
  return type < ORDER_KIND_COUNT ? ORDER_KIND_ROWS[type].target : TargetClass::None;
}
// The third option of the kind's job card; None past the table.
constexpr ThirdOption third_option_of(std::uint8_t type) {
  return type < ORDER_KIND_COUNT ? ORDER_KIND_ROWS[type].third_option : ThirdOption::None;
}

// The kinds of a verb group's buttons, in row order.
template <std::uint8_t Group>
constexpr auto verb_group_kinds() {
  constexpr std::size_t n = [] {
    std::size_t c = 0;
    for (const OrderKindRow& r : ORDER_KIND_ROWS) c += r.group == Group ? 1 : 0;
    return c;
  }();
  std::array<std::uint8_t, n> out{};
  for (const OrderKindRow& r : ORDER_KIND_ROWS)
    if (r.group == Group) out[r.row] = static_cast<std::uint8_t>(r.kind);
  return out;
}

}  // namespace sim::world
