#pragma once
// The plan's finishing passes run over a copy of the ground kinds; their
// changes, looks and furniture are folded back into the lot layer.
#include <vector>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// What one run of the finishing passes gave: the changed copy of the
// ground kinds, the looks drawn in call order, the re-kinded cells (mark i
// takes look i) and the pieces added (piece k takes look marks + k).
struct FinishPass {
  std::vector<Bytes> kinds;
  std::vector<Look> looks;
  std::vector<BlockCell> marks;
  std::vector<plan::FinishLook> pieces;
};

// Runs the passes and folds their result back; the pieces, (block, cell,
// street look code).
std::vector<plan::FinishLook> finish_city(StreetTiles& st, GameRng& rng, const plan::CityPlan& plan);
// The fold-back: looks of the marked cells and pieces, pavement and street
// looks of the re-kinded cells, the new kinds, the pieces' street looks.
void fold_back(StreetTiles& st, const FinishPass& pass);

}  // namespace sim::city_gen::new_city::lots
