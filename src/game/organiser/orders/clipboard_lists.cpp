#include "game/organiser/orders/clipboard_lists.hpp"

#include "base/fatal.hpp"

namespace game::organiser::orders {

Raw build_lists(const sim::world::World&, std::uint32_t) { base::not_built("game::organiser::clipboard::build_lists"); }
Raw build_raw(const session::Session&) { base::not_built("game::organiser::clipboard::build_raw"); }
void people_lists_people(const Ctx&, Raw&) { base::not_built("game::organiser::clipboard::people_lists_people"); }
void people_lists_owners(const Ctx&, Raw&) { base::not_built("game::organiser::clipboard::people_lists_owners"); }

}  // namespace game::organiser::orders
