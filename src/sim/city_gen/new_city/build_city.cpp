#include "sim/city_gen/new_city/build_city.hpp"

#include "base/fatal.hpp"

namespace sim::city_gen::new_city::build {

std::expected<NewCity, BuildError> build_with_clock(world::World, std::uint32_t, const NewGameSettings&,
                                                    std::optional<Clock>) {
  base::not_built("sim::city_gen::new_city::build::build_with_clock");
}

}  // namespace sim::city_gen::new_city::build
