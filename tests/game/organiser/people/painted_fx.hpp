#pragma once
// people_fx's hand-made gang with one-colour faces for its portraits while it lives.
#include <cstddef>

#include "../faces_fx.hpp"
#include "people_fx.hpp"

namespace painted_fx {

using people_fx::Class;
using people_fx::ObjId;

struct Gang : people_fx::Gang {
  faces_fx::Faces faces;
  explicit Gang(std::size_t n = 3) : people_fx::Gang(n) {}
  // Every person so far given the face bits; whose portraits were drawn.
  void faced() { faces_fx::Faces::give(s.world); }
  std::vector<ObjId> drawn() const { return faces_fx::Faces::drawn(o); }
};

}  // namespace painted_fx
