/*
 * Defines the in-memory form of one gang and of the statistics kept beside it. A gang owns its
 * people, vehicles, paths and goal tree by value, so copying a gang copies all of them. Names and
 * some tables stay as raw stored bytes, and name_text turns a 14-byte name into text when it is
 * needed. The TVN_FIELDS lists name the members for code that walks a record field by field.
 */
#pragma once
// The gang record and the gang's statistics record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/objects/chunks_elements.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person.hpp"
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects::person {

using Name14 = std::array<std::uint8_t, 14>;

// The text of a stored name: bytes up to the first zero, Latin-1.
std::string name_text(const Name14& n);

// Used in two places: as the first half of a ChunkGang, one per gang slot, and as a list element
// of chunk 15 under tag 0x1E.
struct Gang {
  Name14 first_name{};
  Name14 second_name{};
  Name14 nick_name{};
  Pos pos_2d0;
  Pos pos_2d6;
  // Kept as raw bytes, so counter i lies in bytes 4*i to 4*i+3; the last one, i = 60, fills bytes
  // 240 to 243.
  std::array<std::uint8_t, 244> node_counts{};  // 61 u32 node counters, one per goal kind
  // The stock words run 10, 9, 2, 1, 3, then explosives, the order in which the Type1F codec also
  // handles its own stock. They all have one type, so a swap in the field list would raise no
  // error and would just exchange the amounts.
  std::uint32_t stock_weapon10 = 0;
  std::uint32_t stock_weapon9 = 0;
  std::uint32_t stock_weapon2 = 0;
  std::uint32_t stock_weapon1 = 0;
  std::uint32_t stock_weapon3 = 0;
  std::uint32_t stock_explosives = 0;
  SaveOnly<std::uint8_t> wage_mode;
  std::uint32_t ai_wants_car = 0;
  std::uint32_t f_590 = 0;
  std::uint8_t running_for_mayor = 0;
  std::uint8_t won_election = 0;
  std::uint8_t out_of_game = 0;
  std::uint32_t f_4d0 = 0;
  std::uint32_t record_blocks = 0;
  std::uint32_t record_size = 0;
  std::uint32_t record_net_worth = 0;
  std::uint32_t record_income = 0;
  SaveOnly<std::uint32_t> hidden_tax;
  std::uint32_t milestones = 0;
  std::uint32_t lawyer_weeks = 0;
  GangWords ai_power;
  // An empty optional means the gang has no such person; there can be at most one of each here,
  // unlike the lists further down.
  std::optional<Type1A> t1a;
  std::optional<Type1B> t1b;
  GangBytes f_490;
  GangBytes stance;
  GangBytes diplomacy_offer;
  GangBytes last_stance;
  GangBytes stance_weight;
  std::array<std::uint8_t, 7> personality{};
  // Unsigned like the other amounts here, so taking away more than is held wraps round: 5 - 6
  // gives 4294967295.
  std::uint32_t cash = 0;
  std::uint32_t allowance = 0;
  std::uint32_t size = 0;
  std::array<std::uint8_t, 16> hostility_memory{};
  GangBytes diplomacy_hostility;
  std::uint32_t legal_income = 0;
  std::uint32_t illegal_income = 0;
  std::uint32_t other_income = 0;
  std::uint32_t wages = 0;
  std::uint32_t f_500 = 0;
  std::uint32_t f_508 = 0;
  std::uint32_t tax = 0;
  std::uint32_t tax_paid = 0;
  std::uint32_t f_504 = 0;
  std::uint32_t turf_people = 0;  // its people standing in its territory
  std::uint32_t sightings = 0;
  std::uint32_t turf_sightings = 0;
  std::uint32_t start_clock = 0;
  std::uint32_t ai_hire_mask = 0;
  BitGrid grid_a;
  BitGrid grid_b;
  BitGrid grid_c;
  std::vector<std::array<std::uint8_t, 8>> pairs;
  // Twenty bytes, not a Name14, so name_text does not accept it.
  std::array<std::uint8_t, 20> shown_name{};  // "F. Second", the head of the 32-byte name area
  vehicle::Garage garage;
  HoodBase base;
  std::uint8_t gang_index = 0;
  std::vector<Type1F> t1f_a;
  std::vector<Type1F> t1f_b;
  std::vector<Type1C> t1c;
  std::vector<Hood> hoods_a;
  std::vector<Hood> hoods_b;
  AnyHoods any;
  std::vector<vehicle::RoadVehicle> vehicles;
  std::vector<std::uint32_t> ids;
  std::vector<GangPath> paths;
  GangTree tree;
  // Every member stands here once, in declaration order. A new member must be added in both
  // places, or code that walks this list will not see it.
  TVN_FIELDS(Gang, first_name, second_name, nick_name, pos_2d0, pos_2d6, TVN_AS(f_394, node_counts), stock_weapon10,
             stock_weapon9, stock_weapon2, stock_weapon1, stock_weapon3, stock_explosives, wage_mode, ai_wants_car,
             f_590, running_for_mayor, TVN_AS(f_4cc, won_election), out_of_game, f_4d0, record_blocks, record_size,
             record_net_worth, record_income, hidden_tax, TVN_AS(f_4ec, milestones), lawyer_weeks, ai_power, t1a, t1b,
             f_490, stance, diplomacy_offer, last_stance, stance_weight, personality, cash, allowance, size,
             hostility_memory, diplomacy_hostility, legal_income, illegal_income, other_income, wages, f_500, f_508,
             tax, tax_paid, f_504, TVN_AS(f_82c, turf_people), TVN_AS(f_520, sightings), TVN_AS(f_524, turf_sightings),
             TVN_AS(f_824, start_clock), ai_hire_mask, grid_a, grid_b, grid_c, pairs, TVN_AS(f_2bc, shown_name), garage,
             base, gang_index, t1f_a, t1f_b, t1c, hoods_a, hoods_b, any, vehicles, ids, paths, tree)
};

}  // namespace formats::save::objects::person

namespace formats::save::objects::chunks {

// Follows the gang inside a ChunkGang. A gang in the object list of chunk 15 stands without one.
struct GangStats {
  Fixed<std::uint32_t, 26> figures;
  std::vector<Delivery> deliveries;
  TVN_FIELDS(GangStats, figures, deliveries)
};

}  // namespace formats::save::objects::chunks
