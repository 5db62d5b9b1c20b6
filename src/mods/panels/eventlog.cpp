#include "mods/panels/eventlog.hpp"

#include "base/fatal.hpp"

namespace mods::panels::eventlog {

std::unique_ptr<Mod> make() { base::not_built("mods::panels::eventlog::make"); }

}  // namespace mods::panels::eventlog
