#pragma once
// people_fx's hand-made gang with one-colour faces for its portraits while it lives.
#include <cstddef>

#include "people_fx.hpp"

namespace painted_fx {

using people_fx::Class;
using people_fx::ObjId;

struct Gang : people_fx::Gang {
  explicit Gang(std::size_t n = 3) : people_fx::Gang(n) { faces(); }
};

}  // namespace painted_fx
