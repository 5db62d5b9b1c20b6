#pragma once
// The kinds of order a gang gives its people, each numbered by the byte a
// saved order holds as its type (the crime type), and one row per kind of
// what the rest of the program reads of it: its word, what its target is,
// its button in the organiser and how the street's groups note its crimes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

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
}  // namespace order_kind_detail

// One row per kind, in the order of the kinds' bytes.
inline constexpr std::array<OrderKindRow, ORDER_KIND_COUNT> ORDER_KIND_ROWS = [] {
  using namespace order_kind_detail;
  return std::array<OrderKindRow, ORDER_KIND_COUNT>{{
      // kind, word, target, group, row, target list, third option, noted, rank, skills, men add, guards turf, alarms at end, end at
      {K::GoTo, "go to", T::Building, 1, 4, 7, O::None, N::Never, 0, 0, false, false, false, E::Target},
      {K::GuardBusiness, "guard business", T::Building, 1, 0, 9, O::Public, N::Never, 0, skill(8), true, false, true, E::Target},
      {K::OwnBusiness, "own business", T::Building, 0, 2, 8, O::None, N::Never, 0, skill(3) | skill(9), true, false, true, E::Target},
      {K::Spare3, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street},
      {K::Spare4, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street},
      {K::Spare5, "", T::None, 0, 4, 1, O::None, N::Never, 0, 0, false, false, false, E::Street},
      {K::BuyPremises, "buy premises", T::Building, 0, 0, 4, O::None, N::Never, 0, skill(3) | skill(9), true, false, true, E::Target},
      {K::CollectProtection, "collect protection", T::Blocks, 0, 3, 1, O::Public, N::Never, 0, 0, true, false, true, E::BlockCentre},
      {K::Donate, "donate", T::None, 0, 6, 12, O::None, N::Never, 0, 0, false, false, true, E::Target},
      {K::SetUpBusiness, "set up business", T::Building, 0, 1, NL, O::None, N::Never, 0, skill(3) | skill(9), true, false, true, E::Target},
      {K::Spare10, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, true, E::Street},
      {K::Spare11, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street},
      {K::Explore, "explore", T::Blocks, 1, 2, 0, O::None, N::Never, 0, 0, true, true, true, E::BlockCentre},
      {K::LieLow, "lie low", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Target},
      {K::Patrol, "patrol", T::Blocks, 1, 1, 6, O::Public, N::Never, 0, skill(0) | skill(4) | skill(7), true, false, true, E::BlockCentre},
      {K::Recruit, "recruit", T::Tiles, 1, 3, 15, O::None, N::Never, 0, 0, true, false, true, E::SpotOrTileCentre},
      {K::ReturnToBase, "return to base", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Target},
      {K::Bribe, "bribe", T::Person, 2, 0, 13, O::None, N::InState4, 10, 0, false, false, true, E::Target},
      {K::Extort, "extort", T::Tiles, 2, 2, 2, O::None, N::InState4, 9, skill(6), true, true, true, E::TileCentre},
      {K::Intimidate, "intimidate", T::Tiles, 2, 1, 11, O::None, N::InState4, 11, skill(6), true, true, true, E::SpotOrTileCentre},
      {K::Kidnap, "kidnap", T::Person, 2, 4, 19, O::None, N::InState2, 6, skill(4) | skill(6) | skill(7), false, false, true, E::SpotOrTarget},
      {K::Raid, "raid", T::Building, 2, 3, 18, O::None, N::InState4, 5, 0, false, true, true, E::Target},
      {K::Spare22, "", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street},
      {K::Ambush, "ambush", T::None, 3, 5, 5, O::None, N::Always, 1, skill(0) | skill(4) | skill(7), true, false, true, E::BlockCentre},
      {K::Assault, "assault", T::Person, 3, 1, 10, O::None, N::Always, 7, skill(1) | skill(4) | skill(6) | skill(8), false, false, true, E::SpotOrTarget},
      {K::Bomb, "bomb", T::Building, 3, 3, 3, O::Repeat, N::Always, 3, skill(5), false, true, true, E::Target},
      {K::Kill, "kill", T::Person, 3, 4, 20, O::None, N::Always, 2, skill(4) | skill(6) | skill(7), false, true, true, E::SpotOrTarget},
      {K::SmashUp, "smash up", T::Building, 3, 0, 3, O::Repeat, N::Always, 8, 0, false, true, true, E::Target},
      {K::Torch, "torch", T::Building, 3, 2, 3, O::Repeat, N::Always, 4, skill(0), false, true, true, E::Target},
      {K::Tail, "tail", T::None, NB, NB, NL, O::None, N::Never, 0, 0, false, false, false, E::Street},
      {K::Wait, "wait", T::None, NB, NB, 7, O::None, N::Never, 0, 0, false, false, false, E::Street},
      {K::Export, "export", T::None, 0, 5, 24, O::None, N::Never, 0, 0, false, false, true, E::Target},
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
