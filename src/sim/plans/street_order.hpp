#pragma once
// The squads of the orders given in the street view: a leader's street
// squad, its lists and the objects remade for it; giving an order to a
// selection, taking squads apart and regrouping them.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
struct Stubs;
}  // namespace sim::people

namespace sim::plans::street_order {

using world::object::ObjId;
using Order = formats::save::objects::person::RouteHead;

inline constexpr const char* NOTE_NO_LIEUTENANT = "street order: a new gangster without a lieutenant (+0x1C0 of a null +0xC0)";
inline constexpr const char* NOTE_LEADER_NO_MARKER = "street order: new leader without a marker (+0x68 null, vtable call through 0)";
inline constexpr const char* NOTE_PROMOTED_NO_MARKER =
    "street order: promoted squad hood without a marker (original crash 0x6DB6C9)";
inline constexpr const char* NOTE_GATHER_NO_ORDER = "0x4E2240 without an order (null +0x54)";
inline constexpr const char* NOTE_GATHER_HOOD_NO_ORDER = "0x4E2240: a squad hood without an order (null +0x54)";
inline constexpr const char* NOTE_VEHICLE_HEAD = "Gangster_take_order(0): car slot +0x40 of a vehicle head goal";
inline constexpr const char* NOTE_LT_NONE = "0x4DC340: a gangster without a lieutenant (+0x1C0 of a null +0xC0)";
inline constexpr const char* NOTE_OTHER_KIND =
    "0x4DC340: a squad member of another kind (the function returns, the rest stays out)";
inline constexpr const char* NOTE_REMADE_NO_MARKER =
    "0x4DC340: a remade hood without a marker (original crash: slot +8 of a null +0x68)";

// Speech samples: a refusal, and the acknowledgements.
inline constexpr std::uint8_t SAY_REFUSED = 9;
inline constexpr std::uint8_t ORDER_KILL = 26;

// What `give` did: the leaders that took the order, the ids refused and
// the speech samples queued.
struct Given {
  std::vector<ObjId> formed;
  std::vector<ObjId> refused;
  std::vector<std::uint8_t> voices;
  bool operator==(const Given&) const = default;
};
struct Formed {
  bool done = false;
  ObjId leader = 0;
  bool operator==(const Formed&) const = default;
};

// Gives the order to the selected people, one squad per leader they belong
// to; `target` goes unchanged to each leader's order intake.
Given give(world::World& world, people::PeopleRun& run, bool voice, const std::vector<ObjId>& selection,
           const Order& order, std::optional<ObjId> target);

// Forms one squad from the working list (left empty when it does) and gives
// its leader the order.
Formed form(world::World& world, people::PeopleRun& run, bool voice, std::vector<ObjId>& work, const Order& order,
            std::optional<ObjId> target, std::vector<std::uint8_t>& voices);
// The leader stops on the street and his members come to him.
void gather(world::World& world, people::PeopleRun& run, ObjId leader);
// Hands the leader a copy of the order; with `gather`, he leads a street
// squad and gathers it.
void give_copy(world::World& world, people::PeopleRun& run, ObjId leader, const Order& order,
               std::optional<ObjId> target, bool gather);
// The record kind number of the object's class.
std::uint8_t kind(const world::World& world, ObjId id);
// A blank street order; takes one serial number.
Order order_template(std::uint16_t& serial, std::uint8_t type, bool flag, const std::optional<world::Pos>& at);

// Drops the person's street order (his route and order slot cleared).
void drop_order(world::World& world, ObjId person);
// The person's current order goes back on his queue.
void take_no_order(world::World& world, people::PeopleRun& run, ObjId person);
// Takes a gangster out of his lieutenant's "type1c" list.
void lt_remove(world::World& world, people::Stubs* notes, ObjId gangster);
// Takes the leader's squad apart for an order given to the selection (which
// may change); `new_marker` when the leader has no marker.
void take_apart(world::World& world, people::PeopleRun& run, std::vector<ObjId>& selection, ObjId leader,
                bool new_marker);
// A hood turned into a squad gangster: the new object, none on failure.
std::optional<ObjId> from_hood(world::World& world, people::PeopleRun& run, ObjId hood);
// A hood copy of a squad member, none on failure.
std::optional<ObjId> hood_copy(world::World& world, people::PeopleRun& run, ObjId person);
// The hoods of a leader's street squad.
std::vector<ObjId> hoods(const world::World& world, ObjId leader);
// Rebuilds the squad lists of a street order by marker; whether the leader
// is still the squad's leader object.
bool regroup_lists(world::World& world, people::PeopleRun& run, ObjId leader);
// `regroup_lists` with the lieutenants' squads kept.
bool regroup(world::World& world, people::PeopleRun& run, ObjId leader);
// Takes the person out of his street squad's lists and order slots.
void retire(world::World& world, people::PeopleRun& run, ObjId person);

}  // namespace sim::plans::street_order
