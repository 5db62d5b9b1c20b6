#include "game/main_loop.hpp"

#include "base/fatal.hpp"

namespace game::main_loop {

std::optional<std::vector<std::string>> run(Start) { base::not_built("game::main_loop::run"); }

}  // namespace game::main_loop
