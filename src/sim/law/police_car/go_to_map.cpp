#include "sim/law/police_car/go_to_map.hpp"

#include "base/fatal.hpp"

namespace sim::law::police_car {

const map::Map& go_to_map(const map::Map&, std::span<const TileMark>, const map::behaviour::Pos&, std::optional<map::Map>&) {
  base::not_built("sim::law::police_car::go_to_map");
}

}  // namespace sim::law::police_car
