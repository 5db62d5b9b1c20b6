#pragma once
// Head sets of one face that fills its picture with 200 (the 8-pixel set)
// or 201 (the 6-pixel small set), bare in every dress kind, in the holder
// while it lives.
#include <cstdint>
#include <vector>

#include "formats/heads.hpp"
#include "formats/spr.hpp"
#include "game/ui/portrait.hpp"

namespace test_support {

struct OneFace {
  OneFace() {
    namespace pt = game::ui::portrait;
    pt::HEADS.reset();
    pt::HEADS.get([] {
      pt::HeadPair p;
      for (std::uint8_t i = 0; i < 2; ++i) {
        pt::Heads h;
        h.size = i ? 6 : 8;
        h.file.groups = {std::vector<std::vector<std::uint32_t>>(11)};
        formats::heads::Face face;
        face.name = "Face";
        face.sprites = {0};
        h.file.faces = {face};
        formats::spr::Sprite s;
        s.width = s.height = std::uint16_t(h.size);
        s.pixels.assign(std::size_t(h.size * h.size), std::uint8_t(200 + i));
        h.sprites["face"] = {s};
        p[i] = std::move(h);
      }
      return p;
    });
  }
  ~OneFace() { game::ui::portrait::HEADS.reset(); }
  OneFace(const OneFace&) = delete;
  OneFace& operator=(const OneFace&) = delete;
};

}  // namespace test_support
