/*
 * Turns an installation's data files into one GameAssets value. Each read, unpack and parse goes
 * through the same unwrapping helper, which reports a failure and hands on a default value, so
 * later steps still run and one bad file may be reported more than once.
 */
#pragma once
// The game assets of an installation, read from its files in the asset
// loader's order; a file that does not read fails the calling test.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "formats/game_dir.hpp"
#include "formats/heads.hpp"
#include "formats/locations.hpp"
#include "formats/names.hpp"
#include "formats/pack.hpp"
#include "formats/people.hpp"
#include "formats/vehicles.hpp"
#include "sim/world/assets.hpp"

namespace test_support {

// T must be default constructible and movable. ADD_FAILURE is non-fatal and, unlike ASSERT_*, may
// be used in a function that returns a value.
template <class T>
T ok_or_fail(formats::Result<T> r, std::string_view what) {
  if (!r) ADD_FAILURE() << what << ": " << r.error().display();
  return r ? std::move(*r) : T{};
}

inline sim::world::assets::GameAssets game_assets(const formats::GameDir& game) {
  // A failed read is reported under its path, a failed parse under the short label given below.
  auto read = [&](std::string_view rel) { return ok_or_fail(game.read(rel, formats::FileKind::picture), rel); };
  auto locations =
      ok_or_fail(formats::locations::parse_locations(read("Graphics/Map Graphics/locations.dat")), "locations");
  auto heads = ok_or_fail(formats::heads::parse(read("Graphics/Interface/640/Heads.dat")), "heads");
  auto people = ok_or_fail(formats::people::parse(read("Graphics/PeopleSprites.dat")), "people");
  // The names file is packed, so its bytes are unpacked before parsing.
  auto names =
      ok_or_fail(formats::names::parse(ok_or_fail(formats::pack::unpack(read("Data/Names/Names.dat")), "unpack")),
                 "names");
  auto damage = ok_or_fail(formats::locations::parse_damage(read("Graphics/Damage.dat")), "damage");
  auto vehicles =
      ok_or_fail(formats::vehicles::parse(read("Graphics/VehicleAndStreetFurnitureSprites.dat")), "vehicles");
  return sim::world::assets::GameAssets::from_files(locations, heads, people.look_groups, names)
      .with_people_anims(people)
      .with_damage(damage)
      .with_vehicle_parts(vehicles);
}

}  // namespace test_support
