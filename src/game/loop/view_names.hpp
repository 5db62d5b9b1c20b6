#pragma once
// The views' types under the names the loop's files use.
#include "game/loop/view/rooftop.hpp"
#include "game/loop/view/street.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/markers.hpp"

namespace game::loop::plan {
using views::plan::Marker;
}  // namespace game::loop::plan

namespace game::loop {

using view::StreetClick;
using view::StreetInfo;
using view::RoofArea;
using view::RoofClick;
using view::RoofState;

// The last press on the plan: kind 0 a map block (block x, y and tile x,
// y), 1 a plan marker (its identity in `a`), 2 nothing.
using PlanPress = views::plan::PlanFocus;

// The plan view: the screen rectangle (frame pixels) and the scroll.
using PlanView = views::plan::View;

}  // namespace game::loop
