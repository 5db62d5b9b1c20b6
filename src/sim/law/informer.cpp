#include "sim/informer.hpp"

#include "base/fatal.hpp"

namespace sim::informer {

std::array<std::optional<formats::save::objects::Pos>, 4> hq_doors(const world::World&) {
  base::not_built("sim::informer::hq_doors");
}

}  // namespace sim::informer
