#include "sim/economy/new_business/looks.hpp"

#include "base/fatal.hpp"

namespace sim::economy::new_business {

bool look_generate(const world::assets::AssetViews&, Look&, std::uint32_t, std::int32_t, std::uint32_t,
                   std::uint8_t, core::rng::GameRng&) {
  base::not_built("sim::economy::new_business::look_generate");
}

void actor_init(ActorInit&, const OwnerSettings&, std::span<world::FaceSlot>, const world::assets::AssetViews&,
                std::uint32_t, std::uint32_t&, core::rng::GameRng&) {
  base::not_built("sim::economy::new_business::actor_init");
}

void business_setup(BusinessSetup&, std::int32_t, std::uint32_t, std::uint8_t, bool, std::int32_t,
                    const world::assets::AssetViews&, std::uint32_t, Look&, world::assets::PersonKit&,
                    core::rng::GameRng&) {
  base::not_built("sim::economy::new_business::business_setup");
}

}  // namespace sim::economy::new_business
