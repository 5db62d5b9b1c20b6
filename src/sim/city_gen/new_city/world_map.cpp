#include "sim/city_gen/new_city/world_map.hpp"

#include "base/fatal.hpp"

namespace sim::city_gen::new_city::world_map {

std::uint32_t junction_bits_in(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, std::span<const std::int32_t>,
                               std::span<const std::int32_t>) {
  base::not_built("sim::city_gen::new_city::world_map::junction_bits_in");
}

}  // namespace sim::city_gen::new_city::world_map
