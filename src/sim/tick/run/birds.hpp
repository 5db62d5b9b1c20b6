#pragma once
// The birds of a flock, held by the flock's owner (a junction).
#include <vector>

#include "formats/save/objects/chunks_elements.hpp"

namespace sim::tick::run::birds {

// The flock's birds in flock order: the owner's first chain, then its
// second, then its third; a bird's number is its place in this list.
inline std::vector<const formats::save::objects::chunks::Marker*> markers(
    const formats::save::objects::chunks::Junction& owner) {
  std::vector<const formats::save::objects::chunks::Marker*> out;
  for (const auto* chain : {&owner.a, &owner.b, &owner.c})
    for (const auto& m : chain->v) out.push_back(&m);
  return out;
}

}  // namespace sim::tick::run::birds
