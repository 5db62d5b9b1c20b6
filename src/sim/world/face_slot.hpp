#pragma once
// One face group of new people: which faces are taken, per sex.
#include <array>

#include "formats/save/names_used.hpp"

namespace sim::world {

struct FaceSlot {
  std::array<formats::save::names_used::PairBitmap, 2> used;  // sex 0 and 1
  bool operator==(const FaceSlot&) const = default;
};

}  // namespace sim::world
