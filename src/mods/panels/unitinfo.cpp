#include "mods/panels/unitinfo.hpp"

#include "base/fatal.hpp"

namespace mods::panels::unitinfo {

std::unique_ptr<Mod> make() { base::not_built("mods::panels::unitinfo::make"); }

}  // namespace mods::panels::unitinfo
