#pragma once
// Issuing orders.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/plans/model.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace formats::tables::exe {
struct ExeTexts;
}

namespace sim::orders::order_issue {

using world::object::ObjId;
using plans::store::OrderCard;

// ---- targets ----

struct Building {
  std::uint16_t x = 0, y = 0;
  std::uint8_t kind = 0;  // the tile's building kind 1..10
  bool operator==(const Building&) const = default;
};
struct Person {
  ObjId id = 0;
  bool operator==(const Person&) const = default;
};
struct Block {
  std::uint8_t bx = 0, by = 0;
  bool operator==(const Block&) const = default;
};
using Target = std::variant<Building, Person, Block>;

// 0 no target, 1 a building, 2 a person, 3 blocks at block resolution, 4 at
// tile resolution (world::TargetClass).
std::uint8_t target_class(std::uint8_t crime_type);
// The prompt of the target pick; none for a type without a target.
std::optional<std::string> pick_prompt(const formats::tables::exe::ExeTexts& texts, std::uint8_t crime_type);
// What a click at tile (x, y) targets, or the clicked person.
std::optional<Target> target_at(const world::World& world, ObjId gang, std::uint8_t crime_type, std::int32_t x,
                                std::int32_t y, bool person_clicked, ObjId person);
bool person_ok(const world::World& world, ObjId gang, std::uint8_t crime_type, ObjId person);
// The possible targets, nearest to the gang's home first.
std::vector<Target> candidates(const world::World& world, ObjId gang, std::uint8_t crime_type, std::size_t limit);
// The people of the other gangs' lists.
std::vector<ObjId> rivals(const world::World& world, ObjId gang);
// The officials a gang can bribe.
std::vector<ObjId> officials(const world::World& world);

// The card of an order on a map of w by h blocks (`card`: 40 by 32).
OrderCard card_in(std::uint32_t w, std::uint32_t h, std::uint8_t crime_type, const std::optional<Target>& target,
                  std::uint8_t radius, std::int32_t money, std::uint8_t men, std::uint16_t flags);
OrderCard card(std::uint8_t crime_type, const std::optional<Target>& target, std::uint8_t radius, std::int32_t money,
               std::uint8_t men, std::uint16_t flags);

// ---- giving, confirming, cancelling ----

struct Accepted {
  std::int32_t id = 0;
  std::int32_t value = 0;
  bool operator==(const Accepted&) const = default;
};
struct AlreadyHeld {
  std::int32_t id = 0;
  bool operator==(const AlreadyHeld&) const = default;
};
struct Refused {
  plans::CheckError error;
  bool operator==(const Refused&) const = default;
};
struct Reduced {
  std::int32_t shrink = 0;
  formats::save::objects::BitGrid area;
  plans::CheckError error;
  bool operator==(const Reduced&) const = default;
};
using Given = std::variant<Accepted, AlreadyHeld, Refused, Reduced>;

// Confirm modes: no bomb taken, always one, one for a bomb plan.
inline constexpr std::uint8_t TAKE_NONE = 0, TAKE_ALWAYS = 1, TAKE_FOR_BOMB = 2;
inline constexpr std::uint8_t CRIME_BOMB = 25;

Given give_order_with(world::World& world, ObjId gang, ObjId lt, const OrderCard& card, std::uint16_t& serial,
                      std::uint8_t mode);
inline Given give_order(world::World& world, ObjId gang, ObjId lt, const OrderCard& card, std::uint16_t& serial) {
  return give_order_with(world, gang, lt, card, serial, TAKE_FOR_BOMB);
}
Given confirm_plan_with(world::World& world, ObjId gang, ObjId lt, std::int32_t id, std::uint16_t& serial,
                        std::uint8_t mode);
inline Given confirm_plan(world::World& world, ObjId gang, ObjId lt, std::int32_t id, std::uint16_t& serial) {
  return confirm_plan_with(world, gang, lt, id, serial, TAKE_FOR_BOMB);
}
plans::CheckResult cancel_plan(world::World& world, ObjId gang, ObjId lt, std::int32_t id, std::uint16_t& serial);
// The organiser's forms of both.
inline Given issue(world::World& world, ObjId gang, ObjId lt, const OrderCard& card, std::uint16_t& serial) {
  return give_order(world, gang, lt, card, serial);
}
inline plans::CheckResult cancel(world::World& world, ObjId gang, ObjId lt, std::int32_t id, std::uint16_t& serial) {
  return cancel_plan(world, gang, lt, id, serial);
}

// One line of a lieutenant's plan list.
struct PlanLine {
  std::optional<ObjId> target;
  std::int32_t id = 0;
  std::int32_t money = 0;
  std::uint32_t area = 0;
  std::uint16_t flags = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t kind = 0, men = 0, hire_kind = 0;
  bool operator==(const PlanLine&) const = default;
};
std::vector<PlanLine> plan_lines(const world::World& world, ObjId lt);
// The target of the object's "items" link at place n.
std::optional<ObjId> item_target(const world::World& world, ObjId object, std::uint32_t n);

// The lawyer order type of a job's crime type 25 to 30; 0 for others.
std::uint8_t lawyer_type(std::uint8_t crime_type);
// Adds the job to the lawyer's list: (job number, whether an equal job was
// there already); (0, false) for an object that is no lawyer.
std::pair<std::uint32_t, bool> lawyer_give(world::World& world, world::object::ObjId lawyer,
                                           formats::save::objects::person::RouteHead head, bool with_target,
                                           std::optional<world::object::ObjId> target);
// Removes the job of that number and its target link; whether there was one.
bool lawyer_job_remove(world::World& world, world::object::ObjId lawyer, std::uint32_t job);
// A new lawyer job head of the crime type 25 to 30; takes one serial number.
formats::save::objects::person::RouteHead lawyer_head(const world::World& world, std::uint8_t crime_type,
                                                      std::int32_t value,
                                                      const std::optional<formats::save::objects::BitGrid>& area,
                                                      std::uint16_t flags, std::uint16_t& serial);

// One of the lawyer's jobs as the organiser shows it.
struct LawyerJob {
  std::optional<ObjId> target;
  formats::save::objects::BitGrid area;
  std::uint32_t number = 0;
  std::int32_t value = 0;
  std::uint16_t flags = 0;  // program order
  std::uint8_t type = 0;    // lawyer order type
  bool operator==(const LawyerJob&) const = default;
};
std::vector<LawyerJob> lawyer_jobs(const world::World& world, ObjId lawyer);

// An audit order head; takes one serial number.
formats::save::objects::person::RouteHead audit_head(std::uint16_t flags, std::uint16_t& serial);
// Queues an audit of the target for the accountant: (queued, an equal
// order was queued already).
std::pair<bool, bool> issue_audit(world::World& world, ObjId accountant, ObjId target, std::uint16_t flags,
                                  std::uint16_t& serial);

}  // namespace sim::orders::order_issue
