#include "sim/police_car/go_to_map.hpp"

#include "base/fatal.hpp"

namespace sim::police_car {

const map::Map& go_to_map(const map::Map&, std::span<const TileMark>, const behaviour::Pos&, std::optional<map::Map>&) {
  base::not_built("sim::police_car::go_to_map");
}

}  // namespace sim::police_car
