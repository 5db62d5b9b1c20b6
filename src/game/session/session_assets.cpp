#include "game/session/session_assets.hpp"

#include "formats/heads.hpp"
#include "formats/locations.hpp"
#include "formats/names.hpp"
#include "formats/vehicles.hpp"

namespace game::session {

namespace {

constexpr std::string_view LOCATIONS = "Graphics/Map Graphics/locations.dat";
constexpr std::string_view HEADS = "Graphics/Interface/640/Heads.dat";
constexpr std::string_view PEOPLE = "Graphics/PeopleSprites.dat";
constexpr std::string_view NAMES = "Data/Names/Names.dat";
constexpr std::string_view DAMAGE = "Graphics/Damage.dat";
constexpr std::string_view VEHICLES = "Graphics/VehicleAndStreetFurnitureSprites.dat";

// A required file parsed: a read failure names the file, a parse failure
// is the parser's text alone.
template <class Parse>
auto required(const formats::GameDir& dir, std::string_view file, Parse parse)
    -> std::expected<typename decltype(parse(std::span<const std::uint8_t>{}))::value_type, std::string> {
  auto bytes = dir.read(file);
  if (!bytes) return std::unexpected(std::string(file) + ": " + bytes.error().display());
  auto parsed = parse(std::span<const std::uint8_t>(*bytes));
  if (!parsed) return std::unexpected(parsed.error().display());
  return std::move(*parsed);
}

template <class Parse>
auto optional(const formats::GameDir& dir, std::string_view file, Parse parse)
    -> decltype(parse(std::span<const std::uint8_t>{})) {
  auto bytes = dir.read(file);
  if (!bytes) return std::unexpected(bytes.error());
  return parse(std::span<const std::uint8_t>(*bytes));
}

}  // namespace

std::expected<LoadedAssets, std::string> load_assets(const formats::GameDir& dir) {
  auto locations = required(dir, LOCATIONS, formats::locations::parse_locations);
  if (!locations) return std::unexpected(locations.error());
  auto heads = required(dir, HEADS, formats::heads::parse);
  if (!heads) return std::unexpected(heads.error());
  auto people = required(dir, PEOPLE, formats::people::parse);
  if (!people) return std::unexpected(people.error());
  auto names = required(dir, NAMES, formats::names::parse_file);
  if (!names) return std::unexpected(names.error());

  auto assets = sim::world::assets::GameAssets::from_files(*locations, *heads, people->look_groups, *names)
                    .with_people_anims(*people);
  if (auto damage = optional(dir, DAMAGE, formats::locations::parse_damage))
    assets = std::move(assets).with_damage(*damage);
  if (auto vehicles = optional(dir, VEHICLES, formats::vehicles::parse))
    assets = std::move(assets).with_vehicle_parts(*vehicles);
  return LoadedAssets{std::move(assets), std::move(*people)};
}

}  // namespace game::session
