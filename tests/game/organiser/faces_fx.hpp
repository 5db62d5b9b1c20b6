#pragma once
// One-colour faces for the organiser's portraits while a `Faces` lives: a
// person given the face bits is drawn as a square of palette index 200, 8
// pixels wide (201 and 6 pixels in the small set), so a test reads whose
// portraits a page drew and where. `square_at` is the place check of every
// one-colour face, these and those put straight into the portrait cache.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/organiser.hpp"
#include "sim/world/world.hpp"
#include "support/one_face.hpp"

namespace faces_fx {

using sim::world::object::ObjId;

// Whether frame pixel (x, y) lies in the frame and shows `colour`.
inline bool shows(const game::gfx::Frame& f, std::uint32_t colour, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < f.width && y < f.height &&
         f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)] ==
             colour;
}

// Whether a square of `colour`, `side` pixels wide, has its top left corner
// at frame pixel (x, y): every pixel of it in that colour, and none of the
// ring of pixels just around it.
inline bool square_at(const game::gfx::Frame& f, std::uint32_t colour, std::int32_t x, std::int32_t y,
                      std::int32_t side) {
  for (std::int32_t dy = -1; dy <= side; ++dy)
    for (std::int32_t dx = -1; dx <= side; ++dx) {
      const bool inside = dx >= 0 && dy >= 0 && dx < side && dy < side;
      if (shows(f, colour, x + dx, y + dy) != inside) return false;
    }
  return true;
}

// How many pixels of the frame show `colour`.
inline std::size_t count(const game::gfx::Frame& f, std::uint32_t colour) {
  return static_cast<std::size_t>(std::ranges::count(f.pixels, colour));
}

struct Faces {
  test_support::OneFace heads;

  static constexpr std::int32_t side(bool small) { return small ? 6 : 8; }
  static std::uint32_t colour(const game::gfx::Colours& colours, bool small) { return colours[small ? 201 : 200]; }

  // Gives every person of the world the face bits a portrait is built from.
  static void give(sim::world::World& w) {
    for (ObjId id = 0; id < w.objects.size(); ++id)
      if (auto* a = w.obj_mut(id).data.actor(); a && a->bits_24.v.size() <= 5) a->bits_24.v.assign(13, 0);
  }
  // The people whose portraits the organiser has drawn (large or small),
  // sorted; the cache keeps them until `forget`.
  static std::vector<ObjId> drawn(const game::organiser::Organiser& o, bool small = false) {
    std::vector<ObjId> out;
    for (const auto& [key, face] : o.portraits.faces)
      if (key.first == small) out.push_back(key.second);
    std::ranges::sort(out);
    return out;
  }
  static void forget(game::organiser::Organiser& o) { o.portraits.faces.clear(); }
  // Whether a face in `colours` has its top left corner at layout point
  // (x, y), a 640 frame taking it to frame pixels first.
  static bool at(const game::gfx::Frame& f, const game::gfx::Colours& colours, std::int32_t x, std::int32_t y,
                 bool small = false) {
    if (f.scaled640) {
      x = static_cast<std::int32_t>(game::gfx::scale_down(x));
      y = static_cast<std::int32_t>(game::gfx::scale_down(y));
    }
    return square_at(f, colour(colours, small), x, y, side(small));
  }
  // How many pixels show a face's colour: `area` where a face stands alone,
  // none where none is drawn.
  static std::size_t pixels(const game::gfx::Frame& f, const game::gfx::Colours& colours, bool small = false) {
    return count(f, colour(colours, small));
  }
  static constexpr std::size_t area(bool small = false) { return static_cast<std::size_t>(side(small) * side(small)); }
};

}  // namespace faces_fx
