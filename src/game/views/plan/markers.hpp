#pragma once
// The plan's markers: every vehicle as a small square, gang people, the
// people of the two special classes and passers-by on the streets as dots.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim::world {
struct World;
}
namespace formats::save::objects::person {
struct Gang;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::views::plan {

struct View;

struct Marker {
  std::optional<std::uint32_t> gang;  // the gang slot it belongs to
  std::uint8_t colour = 5;            // the gang's colour slot; 4 or 5 without a gang
  std::uint32_t id = 0;
  std::int32_t x = 0, y = 0;  // plan pixels
  bool vehicle = false;
  bool operator==(const Marker&) const = default;
};

// In object id order.
std::vector<Marker> markers(const sim::world::World& w);
// The gang slot an object or one of its first 11 owners is the gang of.
std::optional<std::uint32_t> gang_of(const sim::world::World& w, std::uint32_t id);
// People before vehicles, then the nearest within the radius; the earlier
// on a tie.
std::optional<std::uint32_t> pick(std::span<const Marker> markers, std::int32_t x, std::int32_t y,
                                  std::int32_t radius);

// The record of a gang slot's gang object, when it is one.
const formats::save::objects::person::Gang* gang_record(const sim::world::World& w, std::uint32_t slot);

// Vehicles, then people; then the highlight of the focused object.
void draw_markers(gfx::Frame& f, const gfx::Art& art, const View& v,
                  std::span<const Marker> markers);
void draw_marker_focus(gfx::Frame& f, const gfx::Art& art, const View& v, std::span<const Marker> markers,
                       std::uint32_t id);

}  // namespace game::views::plan
