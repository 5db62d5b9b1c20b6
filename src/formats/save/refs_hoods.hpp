#pragma once
// Reference records of gang persons: hood bases, hoods, accountants, lawyers,
// gangsters, lieutenants with their plans, persons of kind 0x19, the mixed
// gang-person lists, and the nodes of a gang's goal tree.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "formats/save/refs_enc.hpp"
#include "formats/save/refs_people.hpp"

namespace formats::save::refs {

struct HoodBaseRefs {
  CivRefs civ;
  std::vector<RouteRefs> routes;
  OptId gang;
  OptId f_78;
  OptId f_a4;
  TVN_FIELDS(HoodBaseRefs, civ, routes, TVN_AS(f_74, gang), f_78, f_a4)
};

struct HoodRefs {
  HoodBaseRefs base;
  OptId f_bc;
  OptId f_c0;
  TVN_FIELDS(HoodRefs, base, f_bc, f_c0)
};

// The accountant (kind 0x1A): its own routes follow its hood base.
struct Type1ARefs {
  HoodBaseRefs base;
  std::vector<RouteRefs> routes;
  OptId f_f4;
  TVN_FIELDS(Type1ARefs, base, routes, f_f4)
};

// The lawyer (kind 0x1B).
struct Type1BRefs {
  HoodBaseRefs base;
  IdList ids_ac;
  std::vector<OptId> items;  // one per job
  IdList pairs;              // one plain id per bribe
  std::vector<RouteRefs> routes;
  TVN_FIELDS(Type1BRefs, base, ids_ac, items, pairs, routes)
};

// The gangster (kind 0x1C).
struct Type1CRefs {
  HoodRefs base;
  std::vector<HoodRefs> hoods;
  OptId f_154;
  std::vector<RouteRefs> routes;
  TVN_FIELDS(Type1CRefs, base, hoods, f_154, routes)
};

// A lieutenant's plan: `head` is stored for the first plan list only.
struct PlanRefs {
  MaybeOptId head;
  OptId f_58;
  OptId f_6c;
  TVN_FIELDS(PlanRefs, head, f_58, f_6c)
};

struct SlotPairRefs {
  OptId first;
  OptId second;
  TVN_FIELDS(SlotPairRefs, first, second)
};

// The lieutenant (kind 0x1F).
struct Type1FRefs {
  Type1CRefs base;
  std::vector<PlanRefs> plans_a;
  std::vector<PlanRefs> plans_b;
  std::vector<SlotPairRefs> slots;
  std::vector<HoodRefs> hoods_a;
  std::vector<HoodRefs> hoods_b;
  std::vector<Type1CRefs> type1c;
  std::vector<VehicleRefs> vehicles;
  TVN_FIELDS(Type1FRefs, base, plans_a, plans_b, slots, hoods_a, hoods_b, type1c, vehicles)
};

// A person of kind 0x19; f_70 is a plain u32 in the scenario layout.
struct Type19Refs {
  CivRefs civ;
  OptId f_70;
  TVN_FIELDS(Type19Refs, civ, f_70)
};

// A gang person of one of the five kinds, as its own reference record; the
// variants follow the order of objects::person::AnyHood.
struct AnyHoodRefs {
  std::variant<Box<Type1ARefs>, Box<Type1BRefs>, Box<Type1CRefs>, Box<HoodRefs>, Box<Type1FRefs>> v;

  AnyHoodRefs() = default;
  AnyHoodRefs(Type1ARefs r) : v(Box<Type1ARefs>(std::move(r))) {}
  AnyHoodRefs(Type1BRefs r) : v(Box<Type1BRefs>(std::move(r))) {}
  AnyHoodRefs(Type1CRefs r) : v(Box<Type1CRefs>(std::move(r))) {}
  AnyHoodRefs(HoodRefs r) : v(Box<HoodRefs>(std::move(r))) {}
  AnyHoodRefs(Type1FRefs r) : v(Box<Type1FRefs>(std::move(r))) {}

  // The kind byte of the person the record belongs to (0x1A to 0x1F).
  std::uint8_t kind() const { return objects::person::AnyHood::ALL[v.index()]; }
  bool operator==(const AnyHoodRefs&) const = default;
};

// A goal-tree node with all its descendants; f_8 is stored for kind 36 and
// court_case for kind 40 outside the scenario layout.
struct TreeNodeRefs {
  OptId f_10;
  std::vector<TreeNodeRefs> children;
  IdList ids_20;
  MaybeOptId f_8;
  MaybeOptId court_case;
  TVN_FIELDS(TreeNodeRefs, f_10, children, ids_20, f_8, court_case)
};

inline constexpr std::uint32_t NODE_KIND_F8 = 36;
inline constexpr std::uint32_t NODE_KIND_COURT_CASE = 40;

Result<HoodBaseRefs> hood_base(Cur& c, const objects::person::HoodBase& rec);
Result<HoodRefs> hood(Cur& c, const objects::person::Hood& rec);
Result<TreeNodeRefs> tree_node(Cur& c, const objects::person::TreeNode& rec);
Result<Type1ARefs> t1a(Cur& c, const objects::person::Type1A& rec);
Result<Type1BRefs> t1b(Cur& c, const objects::person::Type1B& rec);
Result<Type1CRefs> t1c(Cur& c, const objects::person::Type1C& rec);
Result<Type1FRefs> t1f(Cur& c, const objects::person::Type1F& rec);
Result<Type19Refs> t19(Cur& c, const objects::person::Type19& rec);
Result<AnyHoodRefs> any_hood(Cur& c, const objects::person::AnyHood& rec);

}  // namespace formats::save::refs

namespace formats::save::objects {
template <>
struct Codec<refs::AnyHoodRefs> {
  static void debug(const refs::AnyHoodRefs& h, std::string& out);
};
}  // namespace formats::save::objects
