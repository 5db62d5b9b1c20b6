#include "sim/city_gen/new_city/lots/owners.hpp"

namespace sim::city_gen::new_city::lots {

namespace {
// The draws of one owner person: eleven of its own, two for the face, five
// for the body.
constexpr int OWNER_DRAWS = 18;
}  // namespace

void owner_actor_init(StreetTiles& st, GameRng& rng) {
  if (!st.owner_init) {
    for (int i = 0; i < OWNER_DRAWS; ++i) (void)rng.next();
    return;
  }
  std::uint32_t key = static_cast<std::uint32_t>(st.owner_lots.size());
  const std::uint32_t index = key;
  nb::ActorInit init;
  nb::actor_init(init, st.owner_init->settings, st.faces, *st.views, 0, key, rng);
  st.owner_inits[index] = init;
}

void add_actor38(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y) {
  owner_actor_init(st, rng);
  const std::int64_t block = std::int64_t{y} * st.cols + x;
  st.owner_spots.emplace_back(static_cast<std::uint32_t>(st.owner_lots.size()), 18);
  st.owner_lots.push_back({block, 6});
}

}  // namespace sim::city_gen::new_city::lots
