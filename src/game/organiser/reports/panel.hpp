#pragma once
// The main loop's way in: the declarations live in the organiser's base.
#include "game/organiser/base/reports/panel.hpp"
