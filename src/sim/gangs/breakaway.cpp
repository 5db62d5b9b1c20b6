#include "sim/gangs/breakaway.hpp"

#include "base/fatal.hpp"

namespace sim::gangs::breakaway {

const std::array<std::array<std::uint8_t, 7>, 24> PERSONALITIES = {{
    {10, 2, 0, 191, 63, 63, 0},   {10, 4, 2, 191, 126, 127, 0}, {10, 0, 1, 127, 80, 63, 0},
    {10, 12, 3, 191, 50, 127, 0}, {5, 2, 1, 63, 80, 191, 0},    {5, 4, 3, 63, 126, 127, 0},
    {5, 0, 0, 63, 126, 63, 0},    {0, 12, 1, 63, 100, 255, 0},  {10, 0, 2, 191, 63, 127, 1},
    {10, 12, 1, 191, 192, 63, 1}, {5, 4, 0, 191, 126, 191, 1},  {5, 8, 2, 63, 191, 63, 1},
    {5, 0, 3, 127, 126, 63, 1},   {5, 4, 2, 63, 63, 191, 1},    {0, 0, 0, 127, 192, 127, 1},
    {0, 8, 3, 63, 191, 127, 1},   {5, 2, 1, 127, 126, 127, 2},  {5, 0, 1, 63, 192, 127, 2},
    {0, 4, 1, 63, 192, 191, 2},   {0, 8, 1, 0, 255, 0, 2},      {0, 12, 1, 127, 192, 127, 2},
    {0, 8, 1, 63, 192, 63, 2},    {0, 4, 1, 0, 255, 191, 2},    {0, 0, 1, 63, 192, 127, 2},
}};

std::optional<std::size_t> pick_leader(std::span<const SplitHood> group) {
  std::optional<std::size_t> best;
  std::int32_t top = 0;
  for (std::size_t i = 0; i < group.size(); ++i) {
    const std::int32_t score = group[i].intelligence + 4 * group[i].leadership;
    if (!best || score > top) {
      best = i;
      top = score;
    }
  }
  return best;
}

std::uint8_t gang_profile(std::uint8_t look, core::rng::GameRng& rng) {
  const std::uint32_t r = rng.next();
  if (look <= 2) return static_cast<std::uint8_t>(8 * look + r % 8);
  return static_cast<std::uint8_t>(r % 24);
}

std::vector<ObjId> breakaway_vehicles(std::vector<ObjId>& vehicles, bool all) {
  std::vector<ObjId> out;
  if (all) {
    out.swap(vehicles);
  } else if (!vehicles.empty()) {
    out.push_back(vehicles.front());
    vehicles.erase(vehicles.begin());
  }
  return out;
}

Created new_gang(world::World&, ObjId, std::uint8_t, std::uint32_t, std::vector<ObjId>&, std::span<const SplitHood>,
                 world::GangTiles&, std::uint32_t, std::uint8_t, ObjId, const Clock&) {
  base::not_built("sim::gangs::breakaway::new_gang");
}

Calls Calls::standard() { return Calls{&breakaway::new_gang}; }

}  // namespace sim::gangs::breakaway
