#pragma once
// Where the street window looks: the view record in unzoomed picture
// pixels (world point (a, b) lies at (a + b, (b - a) / 2)), its centre, and
// centring and clamping to the city.
#include <cstdint>
#include <utility>

namespace sim::world {
struct World;
}

namespace game::views::street {

struct StreetView {
  std::int32_t x = 0, y = 0;  // the top-left corner; x a multiple of 4
  std::int32_t w = 0, h = 0;
  bool mirrored = false;

  // The picture point the view is centred on, and its world point.
  std::pair<std::int32_t, std::int32_t> centre() const;
  std::pair<std::int32_t, std::int32_t> centre_world() const;
  // Centres on a world point clamped to a city of that many blocks.
  void centre_on(std::int32_t a, std::int32_t b, std::int32_t width_blocks, std::int32_t height_blocks);
  void centre_on(std::int32_t a, std::int32_t b, const sim::world::World& w);
  // Re-centres when the centre lies outside the city, else rounds x.
  void clamp(const sim::world::World& w);
  bool operator==(const StreetView&) const = default;
};

}  // namespace game::views::street
