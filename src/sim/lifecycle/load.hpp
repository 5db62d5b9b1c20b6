#pragma once
// Building a world from a parsed saved game.
#include <vector>

#include "formats/error.hpp"
#include "formats/save/save.hpp"
#include "formats/tables/tables.hpp"
#include "sim/core/faults.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::lifecycle {

// The world of a parsed saved game: every record an object, every saved
// reference a link resolved through the identifier index. A save whose
// city, gangs or tile references break what the world relies on is
// refused with an error naming the object and the field. The world runs
// with `faults`; without them, with the played game's faults throughout.
formats::Result<world::World> from_save(formats::save::Save save, formats::tables::Tables tables,
                                        const core::Faults& faults);
formats::Result<world::World> from_save(formats::save::Save save, formats::tables::Tables tables);
// Resolves every unresolved target the index can resolve, then drops the
// lawyers' "+0xAC" links that do not name a person. Runs once, in the load.
void resolve_all(world::World& w);
// Every target the world holds: object links, world links, tile links and
// the gang slots' statistics targets.
std::vector<world::object::Ref> all_refs(const world::World& w);
// What a breakaway gang starts with, from the game state: the look kind is
// the set-up's opponents choice, the slot looks the gangs' difficulty
// bytes (255 where a slot has none), the cash the set-up's start cash; the
// explosives 0. Runs in the load and again once the difficulty bytes of
// the game's additions are read.
void new_gang_values(world::World& w);
// The world with the assets installed (replacing any it had).
world::World with_assets(world::World w, world::assets::GameAssets a);

}  // namespace sim::lifecycle
