#include "game/organiser/organiser.hpp"

#include "base/fatal.hpp"

namespace game::organiser {

OrgOutcome Organiser::fire(session::Session&, const Btn&, std::int32_t, std::int32_t) {
  base::not_built("game::organiser::Organiser::fire");
}

}  // namespace game::organiser
