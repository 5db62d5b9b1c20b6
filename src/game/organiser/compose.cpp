/*
 * Reads the player's gang, its lieutenants, their squads and the hood pool out of the world for
 * the organiser's pages, and formats wages and scales layout values. The lists build on one
 * another: the player's slot leads to the gang object, whose named child lists are copied into one
 * vector. A missing gang or object gives an empty result.
 */
#include "game/organiser/base/compose.hpp"

#include <algorithm>
#include <initializer_list>

#include "base/text.hpp"
#include "game/session/session.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"

namespace game::organiser::compose {

namespace {
std::int32_t floor_div(std::int64_t a, std::int64_t b) {
  // Integer division truncates toward zero, so a negative inexact quotient is lowered by one: -7 /
  // 4 gives -1, then -2. `b` must not be 0.
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<std::int32_t>(q);
}
}  // namespace

std::uint32_t player_slot(const sim::world::World& w) {
  if (w.gang_slots.empty()) return 0;
  // A player_gang past the end falls back to the last slot. The 0 returned for an empty list is no
  // valid slot, which is why gang_object checks holds_gang.
  return std::min<std::uint32_t>(w.player_gang, static_cast<std::uint32_t>(w.gang_slots.size() - 1));
}

bool holds_gang(const sim::world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return false;
  const auto* o = w.objects.get(w.gang_slots[slot].gang);
  return o && o->cls == sim::world::object::Class::Gang;
}

std::optional<Id> gang_object(const sim::world::World& w) {
  const std::uint32_t slot = player_slot(w);
  if (!holds_gang(w, slot)) return std::nullopt;
  return w.gang_slots[slot].gang;
}

// The span owns nothing; lists_of copies the ids out so that its result does not depend on the
// object's list.
std::span<const Id> list_of(const sim::world::World& w, std::optional<Id> obj, std::string_view name) {
  if (!obj) return {};
  const auto* o = w.objects.get(*obj);
  return o ? o->child_list(name) : std::span<const Id>{};
}

namespace {
// The object's child lists of those names, one after the other.
std::vector<Id> lists_of(const sim::world::World& w, std::optional<Id> obj,
                         std::initializer_list<std::string_view> names) {
  std::vector<Id> out;
  for (std::string_view n : names)
    for (Id id : list_of(w, obj, n)) out.push_back(id);
  return out;
}
}  // namespace

std::vector<Id> lieutenants(const sim::world::World& w) { return lists_of(w, gang_object(w), {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B}); }

std::vector<Id> squad(const sim::world::World& w, Id lt) {
  // The order of the names is the order of the result, and an id found in two lists appears, and
  // is counted, twice.
  return lists_of(w, lt, {sim::world::link_names::HOODS, sim::world::link_names::HOODS_A, sim::world::link_names::HOODS_B, sim::world::link_names::TYPE1C});
}

std::size_t squad_count(const sim::world::World& w, Id lt) { return squad(w, lt).size(); }

std::vector<Id> pool(const sim::world::World& w) { return lists_of(w, gang_object(w), {sim::world::link_names::HOODS_A, sim::world::link_names::HOODS_B}); }

std::string wage_text(const sim::world::World& w, Id person) {
  const auto st = sim::people::hoods::wage_state(w, person);
  if (!st) return {};
  // For example "$40/55 L3" for 40 paid, 55 demanded and loyalty 3.
  return base::cat("$", st->wage_paid, "/", st->wage_demanded, " L", static_cast<unsigned>(st->loyalty));
}

// Scales by 5/4 (640 to 800) and rounds up: 3 gives floor(18 / 4) = 4, and -3 gives floor(-12 / 4)
// = -3. The 64-bit product cannot overflow.
std::int32_t from640_up(std::int32_t v) { return floor_div(std::int64_t{v} * 5 + 3, 4); }

}  // namespace game::organiser::compose
