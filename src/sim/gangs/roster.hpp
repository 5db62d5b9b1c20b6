#pragma once
// The roster's operations on people: attitudes and loyalty, pool moves and
// wages, and the change of rank by replacing a person's object.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "sim/gangs/actions.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::roster {

using actions::ActionError;
using world::object::ObjId;

// ---- attitudes ----
// attitude[k] = hostility[k] + base + territory term - fear[k] for the
// columns below the gang width (classes 20 to 25 only).
void refresh_attitudes(world::World& world, ObjId person);
void change_fear(world::World& world, ObjId person, std::uint8_t slot, std::int32_t delta);
void change_hostility(world::World& world, ObjId person, std::uint8_t slot, std::int32_t delta);
void change_loyalty(world::World& world, ObjId person, std::int32_t delta);
void change_loyalty_all(world::World& world, ObjId gang, std::int32_t delta);
// The staff, each lieutenant with his squad and gangsters, then the pool
// and the gang's own gangsters; duplicates kept.
std::vector<ObjId> loyalty_members(const world::World& world, ObjId gang);
// Appends each lieutenant of "t1f_a" and then "t1f_b" with his hoods, and
// each of his squads with its hoods.
void append_teams(const world::World& world, ObjId gang, std::vector<ObjId>& out);
// Raises the fear of the lieutenant's whole team of the slot by 16.
void fear_team(world::World& world, ObjId lieutenant, std::uint8_t slot);

// ---- pool moves and wages ----
std::expected<void, ActionError> assign(world::World& world, ObjId gang, ObjId hood, ObjId lieutenant);
std::expected<void, ActionError> send_to_pool(world::World& world, ObjId gang, ObjId hood);
// The holder's "hoods" into the gang's pool, their squad links dropped.
void hoods_114_to_pool(world::World& world, ObjId gang, ObjId holder);
// The same, then the holder's "+0x154" links dropped.
void gangster_hoods_to_pool(world::World& world, ObjId gang, ObjId holder);
std::optional<people::hoods::WageInputs> wage_inputs(const world::World& world, ObjId person, std::uint32_t slot);
std::int16_t demand_formula(const people::hoods::WageInputs& inputs);
std::int16_t demand_now(const world::World& world, ObjId person);
std::int16_t demand_kept(const world::World& world, ObjId person, std::uint8_t kind);
bool set_wage(world::World& world, ObjId person, std::int16_t wage);
std::int16_t pay_step(std::int16_t wage, std::int16_t steps);
void set_offer(world::World& world, ObjId gang, std::uint32_t slot, std::uint8_t value);
bool set_evade_tax(world::World& world, ObjId person, bool on);

// ---- rank ----
// The first names by name group: men's, then women's.
using NameTables = std::vector<std::pair<std::vector<std::vector<std::uint8_t>>, std::vector<std::vector<std::uint8_t>>>>;

// A new lieutenant object in place of a lieutenant, hood or gangster; with
// `copy` without skills, weapon, squad link or team name. None for other kinds.
std::optional<ObjId> new_lieutenant(world::World& world, ObjId person, bool copy);
inline std::optional<ObjId> make_lieutenant(world::World& w, ObjId p) { return new_lieutenant(w, p, false); }
inline std::optional<ObjId> make_lieutenant_copy(world::World& w, ObjId p) { return new_lieutenant(w, p, true); }
// "<first name>'s team" (or "' team" after an s) and a zero byte.
std::optional<std::vector<std::uint8_t>> team_name(const world::World& world, ObjId person, const NameTables& names);
std::optional<std::vector<std::uint8_t>> team_name_from_assets(const world::World& world, ObjId person);
void set_team_name(world::World& world, ObjId lieutenant, const NameTables& names);
std::expected<ObjId, ActionError> promote(world::World& world, ObjId gang, ObjId hood);
// A new hood object in place of a lieutenant, hood or gangster; none for
// other kinds.
std::optional<ObjId> convert_to_hood(world::World& world, ObjId person);
// Breaks the lieutenant's squad up into the gang; the lieutenant stays.
void release_squad(world::World& world, ObjId gang, ObjId lieutenant);
std::expected<ObjId, ActionError> demote(world::World& world, ObjId gang, ObjId lieutenant);

// ---- hiring ----
// Where a hire goes: the gang's pool, a lieutenant's squad, or a new
// lieutenant. Accountants and lawyers ignore it.
struct Hire {
  enum class Kind : std::uint8_t { Pool = 0, Team = 1, Lieutenant = 2 };
  Kind kind = Kind::Pool;
  ObjId lieutenant = 0;  // for Team
};
// Takes a candidate of the gang's "any" list; the hired person's id (the new
// lieutenant's for a lieutenant hire).
std::expected<ObjId, ActionError> hire(world::World& world, ObjId gang, ObjId candidate, Hire kind);
// Hires every candidate but accountants and lawyers into the pool; the count.
std::uint32_t hire_all(world::World& world, ObjId gang);
// Makes the person a member of the gang: his slot, home, wage and weapon.
void add_member(world::World& world, ObjId gang, ObjId person);
// The street kind of a person standing on the tile at (x, y): 41 on a
// building, the street's kind on a street; none off the city.
std::optional<std::uint8_t> street_kind_at(const world::World& world, std::int16_t x, std::int16_t y);

// ---- leaving ----
// Finds the person wherever the gang keeps him and releases him.
bool sack(world::World& world, ObjId gang, ObjId person);
// Turns a member of any rank back into a free person.
void release(world::World& world, ObjId gang, ObjId person);
// The release of a person who is no longer a gangster or lieutenant.
void release_person(world::World& world, ObjId gang, ObjId person);
// Retires the person wherever the gang keeps him, frightening or angering
// the people around him.
bool kill(world::World& world, ObjId gang, ObjId person);

}  // namespace sim::gangs::roster
