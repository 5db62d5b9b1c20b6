#pragma once
// A person's face put in the organiser's portrait cache before the painters
// run: a 2 by 2 square of one palette index, so a test sees where a real
// painter put that person's face without the installation's head files.
#include <cstdint>
#include <vector>

#include "faces_fx.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/base/organiser.hpp"

namespace face_fx {

// The face of `person` in both sizes, in palette index `index` (not 0).
inline void plant(game::organiser::Organiser& o, std::uint32_t person, std::uint8_t index) {
  for (const bool small : {false, true})
    o.portraits.faces[{small, person}] = game::ui::portrait::Portrait{std::vector<std::uint8_t>(4, index), 2};
}

// Whether the frame shows the face of `index` with its corner at pixel (x, y).
inline bool at(const game::gfx::Frame& f, const game::gfx::Colours& c, std::int32_t x, std::int32_t y,
               std::uint8_t index) {
  return faces_fx::square_at(f, c[index], x, y, 2);
}

// How many pixels show the colour of `index`.
inline std::size_t count(const game::gfx::Frame& f, const game::gfx::Colours& c, std::uint8_t index) {
  return faces_fx::count(f, c[index]);
}

}  // namespace face_fx
