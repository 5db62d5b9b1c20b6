#pragma once
// A small street art set made in code: location tiles of one colour each,
// single-tile locations, people of one part, one vehicle type and the mark
// animations, so that a test sees which piece went where.
#include <cstdint>
#include <vector>

#include "game/views/street/art.hpp"

namespace street_fx {

// A sprite of w x h pixels of one value, anchored at its middle bottom.
inline formats::spr::Sprite sprite(std::uint16_t w, std::uint16_t h, std::uint8_t value, std::int16_t ox = 0,
                                   std::int16_t oy = 0) {
  formats::spr::Sprite s;
  s.width = w, s.height = h;
  s.x_offset = ox, s.y_offset = oy;
  s.pixels.assign(std::size_t(w) * h, value);
  return s;
}

// Tiles 0 to 7: pixel value 10 + t, of kind 1 (4 for tile 5; tile 6 of
// kind 2, not drawn). Location n has variant grids of one column and one
// row holding tile n % 8 (variant 1: tile (n + 1) % 8).
inline game::views::street::StreetArt art() {
  game::views::street::StreetArt a;
  for (std::uint8_t t = 0; t < 8; ++t) {
    formats::tyl::LocationTile lt;
    lt.pixels.assign(1024, static_cast<std::uint8_t>(10 + t));
    lt.layer = t == 5 ? 4 : t == 6 ? 2 : 1;
    a.location_tiles.push_back(lt);
  }
  for (std::uint32_t n = 0; n < 12; ++n) {
    formats::locations::Location l;
    for (std::uint32_t v = 0; v < 4; ++v) {
      auto& g = l.grids[v];
      g.row_count = 2, g.col_count = 1;
      g.rows = {{}, {(n + v) % 8}};
    }
    a.locations.locations.push_back(l);
  }
  a.locations.tail_words = {8, 9, 10, 11};
  a.locations.value_lists[2] = {3, 4};
  // People: one look, one animation of one direction and frame, two parts.
  a.people.looks.push_back({});
  formats::people::Anim anim;
  formats::people::Frame fr;
  fr.parts = {{0, 0}, {1, 1}};
  anim.directions = {{fr}};
  a.people.anims.push_back(anim);
  a.people.bases[0] = {0};
  a.people.bases[1] = {2};
  for (std::uint8_t i = 0; i < 4; ++i) a.people.sprites.push_back(sprite(4, 6, static_cast<std::uint8_t>(60 + i)));
  // Vehicles: type 1 with two animations (1 the shadow); type 33 the marks.
  a.vehicles.types.resize(34);
  formats::vehicles::Anim va;
  va.directions = {{formats::vehicles::Frame{{0, 1}, 0}}};
  formats::vehicles::Anim vs;
  vs.directions = {{formats::vehicles::Frame{{2}, 0}}};
  a.vehicles.types[1].anims = {va, vs};
  for (std::uint16_t n = 0; n < 20; ++n) {
    formats::vehicles::Anim m;
    std::vector<formats::vehicles::Frame> frames;
    for (std::uint16_t f = 0; f < 6; ++f)
      frames.push_back(formats::vehicles::Frame{{std::uint16_t(3 + n * 6 + f), std::uint16_t(3 + n * 6 + f)}, 0});
    m.directions = {frames};
    a.vehicles.types[33].anims.push_back(m);
  }
  for (std::uint16_t i = 0; i < 3 + 120; ++i) {
    auto s = sprite(8, 4, static_cast<std::uint8_t>(i < 3 ? 80 + i : 179));
    if (i >= 3) s.pixels[0] = static_cast<std::uint8_t>(100 + (i - 3) % 100);
    a.vehicles.sprites.push_back(s);
  }
  a.shadow = sprite(10, 3, 90);
  a.damage = {{sprite(3, 3, 95), sprite(2, 2, 96)}};
  return a;
}

}  // namespace street_fx
