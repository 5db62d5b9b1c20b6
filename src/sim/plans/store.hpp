#pragma once
// The plan store: the only code that files, finds, links and removes a
// lieutenant's plans in his saved record, keeps the plan-id counter, turns
// the records into the check's working model and writes its results back.
// Every change goes through the world's tracked access.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "formats/save/objects/person_staff.hpp"
#include "sim/plans/model.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::plans::store {

using world::object::ObjId;
namespace person = formats::save::objects::person;

// The plan lists of a lieutenant's record.
enum class List : std::uint8_t { A = 0, B = 1 };

// The links of a plan at index i of a list: its target person, the object
// it is grouped under, and its car.
struct LinkNames {
  std::string_view head, group, car;
};
inline constexpr std::array<LinkNames, 2> LINKS = {{{world::link_names::PLANS_A_HEAD, world::link_names::PLANS_A_AT_58, world::link_names::PLANS_A_AT_6C},
                                                    {world::link_names::PLANS_B_HEAD, world::link_names::PLANS_B_AT_58, world::link_names::PLANS_B_AT_6C}}};
inline const LinkNames& links_of(List list) { return LINKS[static_cast<std::size_t>(list)]; }

// Notes of the counted ways out.
inline constexpr std::string_view NOTE_DUPLICATE_ID = "plan store: two plans of one list share a plan id";
inline constexpr std::string_view NOTE_ID_WRAPPED = "plan store: the plan-id counter passed the i32 limit";

// The description of one order to file.
struct OrderCard {
  std::optional<ObjId> target_person;
  std::optional<ObjId> group_object;
  std::optional<BitGrid> area;
  std::int32_t money = 0;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> serials;
  Pos target_pos = Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30);
  std::uint16_t flags = 0;  // program order
  Pos second_pos = Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30);
  std::uint8_t kind = 0;
  std::uint8_t men = 0;  // 0: the crime type's default
  std::uint8_t hire_kind = 16;
  std::uint8_t setup_kind = 13;
  std::uint8_t f_49 = 0;
  bool operator==(const OrderCard&) const = default;
};

struct Added {
  std::size_t index = 0;  // in plans_a
  std::int32_t id = 0;
  bool already_held = false;  // an equal plan was held; this one is filed all the same
  bool operator==(const Added&) const = default;
};

// ---- records ----
// The lieutenant's record; "not a lieutenant" stops the program for any other object.
const person::Type1F& t1f(const world::World& w, ObjId lt);
person::Type1F& t1f_mut(world::World& w, ObjId lt);
// A plan list of the record.
const std::vector<person::Plan>& plans_of(const person::Type1F& r, List list);
std::vector<person::Plan>& plans_of(person::Type1F& r, List list);
// The flags of a plan record in program order.
std::uint16_t plan_flags(const person::Plan& record);
// The position in the object's saved entity header; none without one.
std::optional<Pos> obj_pos(const world::World& w, ObjId object);

// ---- filing and removing ----
Added add_plan(world::World& w, ObjId lt, const OrderCard& card, std::uint16_t& serial);
// Removes the first plan of the list with the id and its links, and
// renumbers the later links; its crime type, none when no plan has the id.
std::optional<std::uint8_t> remove_from(world::World& w, ObjId lt, List list, std::int32_t id);
inline std::optional<std::uint8_t> remove_plan(world::World& w, ObjId lt, std::int32_t id) {
  return remove_from(w, lt, List::A, id);
}
inline std::optional<std::uint8_t> remove_week_copy(world::World& w, ObjId lt, std::int32_t id) {
  return remove_from(w, lt, List::B, id);
}
std::optional<std::size_t> find_plan(const world::World& w, ObjId lt, std::int32_t id);

// ---- links ----
// The object of the first link of that name at place `index`; none when the
// link is missing or names no object.
std::optional<ObjId> plan_link(const world::World& w, ObjId object, std::string_view name, std::size_t index);
// Replaces the links of that name at `index` by one to the target (none: removes them).
void set_plan_link(world::World& w, ObjId lt, std::string_view name, std::size_t index, std::optional<ObjId> target);
// Whether x is the lieutenant or one of his crew.
bool has_member(const world::World& w, ObjId lt, ObjId x);

// ---- plan ids ----
// The counter: the greatest copy held by a lieutenant; none without lieutenants.
std::optional<std::int32_t> next_plan_id(world::World& w);
// Writes the value into every lieutenant whose copy differs.
void set_next_plan_id(world::World& w, std::int32_t value);

// ---- the check's working model ----
struct View {
  Lt lt;
  Arena arena;
};
View view_of(const world::World& w, ObjId gang, ObjId lt, List list);
inline View view(const world::World& w, ObjId gang, ObjId lt) { return view_of(w, gang, lt, List::A); }
// The check's results into the records of the list, the slots and the week position.
void write_back_of(world::World& w, ObjId lt, const Lt& view, const Arena& arena, List list);

// Thins a full-map area grid to the street cells and building anchors.
void keep_anchor_tiles(const world::World& w, BitGrid& grid);

}  // namespace sim::plans::store
