#include "sim/law/police_car/go_to_map.hpp"

#include "base/fatal.hpp"

namespace sim::law::police_car {

const world::map::Map& go_to_map(const world::map::Map&, std::span<const world::TileMark>, const world::Pos&, std::optional<world::map::Map>&) {
  base::not_built("sim::law::police_car::go_to_map");
}

}  // namespace sim::law::police_car
