#pragma once
// The economy panel: the player gang's cash and the week's figures.
#include <memory>

#include "mods/mod.hpp"

namespace mods::panels::economy {

std::unique_ptr<Mod> make();

}  // namespace mods::panels::economy
