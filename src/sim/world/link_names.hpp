#pragma once
// The names objects and the world key their links and child lists by. The
// text is the saved field's name, which traces and files print. Each is a
// char array, so it stands wherever a literal did: as a string_view, a
// `const char*` or in a braced list.
#include <array>
#include <cstddef>
#include <string_view>

namespace sim::world::link_names {

// ---- the world's own links ---------------------------------------------------
inline constexpr char MOST_WANTED[] = "g_1e4";     // the most wanted list, by place
inline constexpr char RACES[] = "g_2554";          // the election races' candidates, by race
inline constexpr char SLOTS_AT_18[] = "slots.+0x18";  // junction slot 0
inline constexpr char SLOTS_AT_1C[] = "slots.+0x1C";  // junction slot 1
inline constexpr char PLAYERS[] = "players";       // the player lists by player and list; the trams' queues
inline constexpr char REPORT_OBJECT[] = "report.object";  // a report entry's object
inline constexpr char REPORT_AT_8[] = "report.+8";        // a report entry's second object
inline constexpr char REPORT_KIND9[] = "report.kind9";    // a kind 9 report entry's event
inline constexpr char REPORT_PAIR[] = "report.pair";      // a report entry's pair, first and second

// ---- people -------------------------------------------------------------------
inline constexpr char AT_48[] = "+0x48";  // actor: the person's target
inline constexpr char AT_2C[] = "+0x2C";  // actor: listed ids; crime event: its detective
inline constexpr char AT_68[] = "+0x68";  // civilian: the held object (chunk 20)
inline constexpr char ROUTE_STEP[] = "route.step";  // civilian route: a step's target
inline constexpr char ROUTE_AT_1C[] = "route.+0x1C";  // civilian route: its end
inline constexpr char ROUTE_E[] = "route.e";      // a goal list's route: its end
inline constexpr char ROUTE_SUB[] = "route.sub";  // a goal list's route: its sub-goal
inline constexpr char ROUTES_78_STEP[] = "routes_78.step";  // T11 and T13 routes: a step's target
inline constexpr char ROUTES_78_AT_1C[] = "routes_78.+0x1C";  // T11 and T13 routes: an end
inline constexpr char AT_88[] = "+0x88";  // T11 and T13
inline constexpr char CHIEF[] = "+0x8C";  // T11 and T13: the chief
inline constexpr char ROUTES_88_STEP[] = "routes_88.step";  // hood routes: a step's target
inline constexpr char ROUTES_88_AT_1C[] = "routes_88.+0x1C";  // hood routes: an end
inline constexpr char GANG[] = "+0x74";  // hood: his gang
inline constexpr char AT_78[] = "+0x78";  // hood
inline constexpr char AT_A4[] = "+0xA4";  // hood
inline constexpr char ROUTES_FC_STEP[] = "routes_fc.step";  // accountant routes: a step's target
inline constexpr char ROUTES_FC_AT_1C[] = "routes_fc.+0x1C";  // accountant routes: an end
inline constexpr char AT_F4[] = "+0xF4";  // accountant
inline constexpr char AT_AC[] = "+0xAC";  // lawyer: listed ids
inline constexpr char ITEMS[] = "items";  // lawyer: his jobs, by place
inline constexpr char PAIRS_AT_4[] = "pairs.+4";  // lawyer: his pairs, by place
inline constexpr char ROUTES_110_STEP[] = "routes_110.step";  // lawyer routes: a step's target
inline constexpr char ROUTES_110_AT_1C[] = "routes_110.+0x1C";  // lawyer routes: an end
inline constexpr char AT_154[] = "+0x154";  // T1C: its car
inline constexpr char ROUTES_140_STEP[] = "routes_140.step";  // T1C routes: a step's target
inline constexpr char ROUTES_140_AT_1C[] = "routes_140.+0x1C";  // T1C routes: an end
inline constexpr char PLANS_A_HEAD[] = "plans_a.head";    // lieutenant's first plans: the head
inline constexpr char PLANS_A_AT_58[] = "plans_a.+0x58";  // lieutenant's first plans
inline constexpr char PLANS_A_AT_6C[] = "plans_a.+0x6C";  // lieutenant's first plans
inline constexpr char PLANS_B_HEAD[] = "plans_b.head";    // lieutenant's second plans: the head
inline constexpr char PLANS_B_AT_58[] = "plans_b.+0x58";  // lieutenant's second plans
inline constexpr char PLANS_B_AT_6C[] = "plans_b.+0x6C";  // lieutenant's second plans
inline constexpr char SLOTS_AT_0[] = "slots.+0";     // lieutenant's slots: the person
inline constexpr char SLOTS_AT_14[] = "slots.+0x14";  // lieutenant's slots: the car
inline constexpr char AT_BC[] = "+0xBC";  // T12, T14 and T19
inline constexpr char AT_C0[] = "+0xC0";  // T12 and T19
inline constexpr char AT_B8[] = "+0xB8";  // T14
inline constexpr char AT_70[] = "+0x70";  // T19; police: listed ids
inline constexpr char AT_B0[] = "+0xB0";  // FBI: listed ids
inline constexpr char NOTED_EVENTS[] = "+0x9C";  // T23: the crime events it noted
inline constexpr char GRID[] = "grid";      // police: the patrol grid, by cell
inline constexpr char GUARDS[] = "items.+8";  // police: the guards of the watch items
inline constexpr char PATROL_MSGQ[] = "patrol.msgq";  // an officer's patrol message queue

// ---- gangs ---------------------------------------------------------------------
inline constexpr char PATHS_AT_4[] = "paths.+0x4";  // gang paths
inline constexpr char PATHS_AT_C[] = "paths.+0xC";  // gang paths: listed ids
inline constexpr char TREE_AT_4[] = "tree.+0x4";    // gang goal tree
inline constexpr char TREE_NODE_AT_8[] = "tree.node.+0x8";    // goal tree node
inline constexpr char TREE_NODE_AT_C[] = "tree.node.+0xC";    // goal tree node: the court case
inline constexpr char TREE_NODE_AT_10[] = "tree.node.+0x10";  // goal tree node
inline constexpr char TREE_NODE_AT_20[] = "tree.node.+0x20";  // goal tree node: listed serials

// ---- crime events ----------------------------------------------------------------
inline constexpr char PERPETRATORS[] = "+0x10";  // the perpetrators
inline constexpr char WITNESSES[] = "+0x1C";  // the witnesses
inline constexpr char AT_30[] = "+0x30";  // a case person
inline constexpr char AT_34[] = "+0x34";  // a case person
inline constexpr char JURORS[] = "+0x3C";  // the jurors
inline constexpr char VICTIM[] = "+0x44";  // the victim

// ---- vehicles --------------------------------------------------------------------
inline constexpr char AT_28[] = "+0x28";  // vehicle: its riders; T7219: its entry; projectile: its thrower
inline constexpr char QUEUE_NEXT[] = "+0x134";  // the next vehicle in the queue
inline constexpr char QUEUE_PREV[] = "+0x138";  // the vehicle before in the queue
inline constexpr char WAITS_BEHIND[] = "+0x148";  // the vehicle it waits behind

// ---- child lists -------------------------------------------------------------------
inline constexpr char MEMBERS[] = "members";    // a squad's members
inline constexpr char VEHICLE[] = "vehicle";    // a squad's or a person's car
inline constexpr char VEHICLES[] = "vehicles";  // a gang's, a lieutenant's or the law's cars
inline constexpr char HOODS[] = "hoods";        // a T1C's hoods
inline constexpr char CARS[] = "cars";          // a new T1C's cars
inline constexpr char TRUCKS[] = "trucks";      // a new T1C's trucks
inline constexpr char HOODS_A[] = "hoods_a";    // a gang's or a lieutenant's first hoods
inline constexpr char HOODS_B[] = "hoods_b";    // a gang's or a lieutenant's second hoods
inline constexpr char TYPE1C[] = "type1c";      // a lieutenant's T1C squads
inline constexpr char ACCOUNTANT[] = "t1a";  // a gang's accountant
inline constexpr char LAWYER[] = "t1b";  // a gang's lawyer
inline constexpr char GANGSTERS[] = "t1c";  // a gang's T1C people
inline constexpr char LIEUTENANTS_A[] = "t1f_a";  // a gang's first lieutenants
inline constexpr char LIEUTENANTS_B[] = "t1f_b";  // a gang's second lieutenants
inline constexpr char ANY[] = "any";            // a gang's candidates
inline constexpr char EVENTS[] = "events";      // the police's or the FBI's crime events
inline constexpr char TYPE11[] = "type11";      // the police's T11 people
inline constexpr char TYPE12_0[] = "type12.0";  // the police's squads, group 0
inline constexpr char TYPE12_1[] = "type12.1";  // the police's squads, group 1
inline constexpr char TYPE12_2[] = "type12.2";  // the police's squads, group 2 (detectives)
inline constexpr char TYPE12_3[] = "type12.3";  // the police's squads, group 3
inline constexpr char TYPE12_4[] = "type12.4";  // the police's squads, group 4
inline constexpr char TYPE13[] = "type13";      // the FBI's T13 people
inline constexpr char TYPE14[] = "type14";      // the FBI's squads
inline constexpr char CARRIAGES[] = "carriages";  // a train's carriages
inline constexpr char GARAGE_CARS[] = "garage.cars";      // a garage's cars
inline constexpr char GARAGE_TRUCKS[] = "garage.trucks";  // a garage's trucks

// ---- families: the start the names of a family share ------------------------------
inline constexpr char ROUTE_PREFIX[] = "route.";
inline constexpr char ROUTES_78_PREFIX[] = "routes_78.";
inline constexpr char ROUTES_88_PREFIX[] = "routes_88.";
inline constexpr char ROUTES_110_PREFIX[] = "routes_110.";
inline constexpr char ROUTES_140_PREFIX[] = "routes_140.";
inline constexpr char ROUTES_FC_PREFIX[] = "routes_fc.";
inline constexpr char PLANS_B_PREFIX[] = "plans_b.";
inline constexpr char SLOTS_PREFIX[] = "slots.";
inline constexpr char PATHS_PREFIX[] = "paths.";
inline constexpr char TREE_NODE_PREFIX[] = "tree.node.";
inline constexpr char REPORT_PREFIX[] = "report.";
inline constexpr char TYPE12_PREFIX[] = "type12.";

// Every name above, for the check that no two are alike.
inline constexpr std::array<std::string_view, 109> ALL = {
    MOST_WANTED, RACES, SLOTS_AT_18, SLOTS_AT_1C, PLAYERS, REPORT_OBJECT, REPORT_AT_8, REPORT_KIND9,
    REPORT_PAIR, AT_48, AT_2C, AT_68, ROUTE_STEP, ROUTE_AT_1C, ROUTE_E, ROUTE_SUB, ROUTES_78_STEP,
    ROUTES_78_AT_1C, AT_88, CHIEF, ROUTES_88_STEP, ROUTES_88_AT_1C, GANG, AT_78, AT_A4, ROUTES_FC_STEP,
    ROUTES_FC_AT_1C, AT_F4, AT_AC, ITEMS, PAIRS_AT_4, ROUTES_110_STEP, ROUTES_110_AT_1C, AT_154,
    ROUTES_140_STEP, ROUTES_140_AT_1C, PLANS_A_HEAD, PLANS_A_AT_58, PLANS_A_AT_6C, PLANS_B_HEAD, PLANS_B_AT_58,
    PLANS_B_AT_6C, SLOTS_AT_0, SLOTS_AT_14, AT_BC, AT_C0, AT_B8, AT_70, AT_B0, NOTED_EVENTS, GRID, GUARDS,
    PATROL_MSGQ, PATHS_AT_4, PATHS_AT_C, TREE_AT_4, TREE_NODE_AT_8, TREE_NODE_AT_C, TREE_NODE_AT_10,
    TREE_NODE_AT_20, PERPETRATORS, WITNESSES, AT_30, AT_34, JURORS, VICTIM, AT_28, QUEUE_NEXT, QUEUE_PREV,
    WAITS_BEHIND, MEMBERS, VEHICLE, VEHICLES, HOODS, CARS, TRUCKS, HOODS_A, HOODS_B, TYPE1C, ACCOUNTANT, LAWYER, GANGSTERS,
    LIEUTENANTS_A, LIEUTENANTS_B, ANY, EVENTS, TYPE11, TYPE12_0, TYPE12_1, TYPE12_2, TYPE12_3, TYPE12_4, TYPE13, TYPE14,
    CARRIAGES, GARAGE_CARS, GARAGE_TRUCKS, ROUTE_PREFIX, ROUTES_78_PREFIX, ROUTES_88_PREFIX, ROUTES_110_PREFIX,
    ROUTES_140_PREFIX, ROUTES_FC_PREFIX, PLANS_B_PREFIX, SLOTS_PREFIX, PATHS_PREFIX, TREE_NODE_PREFIX,
    REPORT_PREFIX, TYPE12_PREFIX,
};

constexpr bool all_distinct() {
  for (std::size_t i = 0; i < ALL.size(); ++i)
    for (std::size_t j = i + 1; j < ALL.size(); ++j)
      if (ALL[i] == ALL[j]) return false;
  return true;
}
static_assert(all_distinct(), "two link names are alike");

}  // namespace sim::world::link_names
