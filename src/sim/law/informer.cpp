#include "sim/law/informer.hpp"

#include "base/fatal.hpp"

namespace sim::law::informer {

std::array<std::optional<formats::save::objects::Pos>, 4> hq_doors(const world::World&) {
  base::not_built("sim::law::informer::hq_doors");
}

}  // namespace sim::law::informer
