#pragma once
// The unit-information panel: the focused person's name, status word and abilities.
#include <memory>

#include "mods/mod.hpp"

namespace mods::panels::unitinfo {

std::unique_ptr<Mod> make();

}  // namespace mods::panels::unitinfo
