#pragma once
// The Space key's latch: set while Space is up, taken by the Space action
// of a view, so that holding Space switches views once.
#include <atomic>

namespace game::loop::view_keys {

inline std::atomic<bool> SPACE_ARMED{true};

}  // namespace game::loop::view_keys
