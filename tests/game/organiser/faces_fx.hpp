#pragma once
// One-colour faces for the organiser's portraits while a `Faces` lives: a
// person given the face bits is drawn as a square of palette index 200, 8
// pixels wide (201 and 6 pixels in the small set), so a test reads whose
// portraits a page drew and where.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/organiser/organiser.hpp"
#include "sim/world/world.hpp"
#include "support/one_face.hpp"

namespace faces_fx {

using sim::world::object::ObjId;

struct Faces {
  test_support::OneFace heads;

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
  // (x, y): its colour at both ends of its diagonal, another just beyond.
  static bool at(const game::gfx::Frame& f, const game::gfx::Colours& colours, std::int32_t x, std::int32_t y,
                 bool small = false) {
    if (f.scaled640) {
      x = static_cast<std::int32_t>(game::gfx::scale_down(x));
      y = static_cast<std::int32_t>(game::gfx::scale_down(y));
    }
    const std::int32_t side = small ? 6 : 8;
    const std::uint32_t face = colours[small ? 201 : 200];
    auto is = [&](std::int32_t px, std::int32_t py) {
      return px >= 0 && py >= 0 && px < f.width && py < f.height &&
             f.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(px)] ==
                 face;
    };
    return is(x, y) && is(x + side - 1, y + side - 1) && !is(x - 1, y - 1) && !is(x + side, y + side);
  }
};

}  // namespace faces_fx
