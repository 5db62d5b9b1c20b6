#include "sim/city_gen/new_city/gangs.hpp"

#include "base/fatal.hpp"

namespace sim::city_gen::new_city::gangs {

void gang_names(world::World&, const build::NewGameSettings&, const NameSource&) {
  base::not_built("sim::city_gen::new_city::gangs::gang_names");
}

}  // namespace sim::city_gen::new_city::gangs
