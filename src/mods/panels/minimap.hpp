#pragma once
// The minimap: the city's blocks at 2 pixels a block, the view's rectangle, a click centres the view.
#include <memory>

#include "mods/mod.hpp"

namespace mods::panels::minimap {

std::unique_ptr<Mod> make();

}  // namespace mods::panels::minimap
