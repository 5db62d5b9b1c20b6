#include "mods/panels/minimap.hpp"

#include "base/fatal.hpp"

namespace mods::panels::minimap {

std::unique_ptr<Mod> make() { base::not_built("mods::panels::minimap::make"); }

}  // namespace mods::panels::minimap
