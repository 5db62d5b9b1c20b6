#include "mods/panels/economy.hpp"

#include "base/fatal.hpp"

namespace mods::panels::economy {

std::unique_ptr<Mod> make() { base::not_built("mods::panels::economy::make"); }

}  // namespace mods::panels::economy
