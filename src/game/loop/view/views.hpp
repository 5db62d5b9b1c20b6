#pragma once
// The views of a running game the loop owns beside its window stack: one
// record, as exactly one view is current and each keeps its state while
// another shows.
#include "game/loop/view/rooftop.hpp"
#include "game/loop/view/street.hpp"

namespace game::loop::view {

struct Views {
  Rooftop roof;
  Street street;
};

}  // namespace game::loop::view
