#include "sim/new_city/gangs.hpp"

#include "base/fatal.hpp"

namespace sim::new_city::gangs {

void gang_names(world::World&, const build::NewGameSettings&, const NameSource&) {
  base::not_built("sim::new_city::gangs::gang_names");
}

}  // namespace sim::new_city::gangs
