#pragma once
// The short names the command texts and the organiser's lines give people:
// a role and the person's name ("Lt Al Brown"), else the role and game id.
#include <cstdint>
#include <string>

namespace sim::world {
struct World;
}

namespace game::commands {

std::string short_name(const sim::world::World& w, std::uint32_t person);

}  // namespace game::commands
