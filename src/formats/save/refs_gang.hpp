/*
 * Holds what the gang readers return: one record for the gang itself, nested from hood, person and
 * vehicle references, and one for its statistics. Both readers need the record parsed earlier for
 * the same gang, because list lengths and optional parts follow it.
 */
#pragma once
// Reference records of a gang and of its statistics record.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "formats/save/refs_enc.hpp"
#include "formats/save/refs_hoods.hpp"
#include "formats/save/refs_people.hpp"
#include "formats/save/refs_report.hpp"

namespace formats::save::refs {

struct GangPathRefs {
  OptId f_4;
  IdList ids_c;
  TVN_FIELDS(GangPathRefs, f_4, ids_c)
};

struct TreeRefs {
  OptId f_4;
  std::optional<TreeNodeRefs> root;  // stored when the tree has a root
  TVN_FIELDS(TreeRefs, f_4, root)
};

struct GangRefs {
  HoodBaseRefs base;
  std::vector<TilePos> tiles_1dc;
  std::vector<TilePos> tiles_1fc;
  std::vector<TilePos> tiles_21c;
  // Set when the gang's record has this person; the chunk holds no presence word for it.
  std::optional<Type1ARefs> t1a;
  std::optional<Type1BRefs> t1b;
  std::vector<Type1FRefs> t1f_a;
  std::vector<Type1FRefs> t1f_b;
  std::vector<Type1CRefs> t1c;
  std::vector<HoodRefs> hoods_a;
  std::vector<HoodRefs> hoods_b;
  std::vector<AnyHoodRefs> any;
  std::vector<VehicleRefs> vehicles;
  std::vector<GangPathRefs> paths;
  TreeRefs tree;
  // Stored behind the goal tree, apart from the other three tile lists.
  std::vector<TilePos> tiles_23c;
  std::vector<TilePos> tiles_25c;
  TVN_FIELDS(GangRefs, base, tiles_1dc, tiles_1fc, tiles_21c, t1a, t1b, t1f_a, t1f_b, t1c, hoods_a, hoods_b, any,
             vehicles, paths, tree, tiles_23c, tiles_25c)
};

// One vehicle record per delivery of the gang's statistics.
struct StatsRefs {
  std::vector<VehicleRefs> deliveries;
  OptId f_88;
  TVN_FIELDS(StatsRefs, deliveries, f_88)
};

// The first failing nested read ends the call with its error, and the partly filled record is
// dropped.
Result<GangRefs> gang(Cur& c, const objects::person::Gang& rec);
Result<StatsRefs> stats(Cur& c, const std::vector<objects::chunks::Delivery>& deliveries);

}  // namespace formats::save::refs
