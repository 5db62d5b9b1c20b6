#pragma once
// The simulation's own tables from the installed game's media: looks,
// faces, names, animation marks, vehicle part counts and damage looks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/heads.hpp"
#include "formats/locations.hpp"
#include "formats/names.hpp"
#include "formats/people.hpp"
#include "formats/vehicles.hpp"
#include "sim/damage_looks.hpp"
#include "sim/map_markers.hpp"
#include "sim/new_business/look_record.hpp"
#include "sim/person/territory.hpp"
#include "sim/tick/people/people_anims.hpp"

namespace sim::world::assets {

using ByteText = std::vector<std::uint8_t>;

struct AssetViews;

struct GameAssets {
  std::vector<std::uint32_t> look_starts;
  std::vector<new_business::LookRecord> look_records;
  std::vector<new_business::LookSequence> look_sequences;
  std::vector<std::uint16_t> values_a;
  std::vector<std::uint16_t> values_b;
  std::vector<std::array<std::int8_t, 4>> record_bytes;  // per look record, for the tile map
  std::vector<std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>> face_lists;  // men, women
  std::vector<std::array<std::int32_t, 4>> face_variants;
  std::vector<std::int16_t> face_values;
  std::vector<std::pair<std::vector<std::uint16_t>, std::vector<std::uint16_t>>> people_looks;
  std::vector<std::pair<std::vector<ByteText>, std::vector<ByteText>>> first_names;  // per name group
  std::vector<std::vector<ByteText>> last_names;                                     // per name group
  std::vector<ByteText> nicknames;
  std::optional<tick::people::PeopleAnims> people_anims;
  std::optional<std::vector<std::uint8_t>> vehicle_parts;  // per vehicle object type, capped at 255
  std::shared_ptr<const damage_looks::DamageLooks> damage_looks;
  std::shared_ptr<const map_markers::MarkerData> marker_data;  // null until with_damage
  std::uint32_t nickname_count = 0;

  // Copies everything it needs; the record refers to none of its inputs.
  static GameAssets from_files(const formats::locations::LocationsDat& locations, const formats::heads::Heads& heads,
                               std::span<const formats::people::LookGroup> look_groups,
                               const formats::names::Names& names);

  GameAssets with_people_anims(const formats::people::PeopleSprites& sprites) &&;
  GameAssets with_damage(const formats::locations::DamageDat& damage) &&;
  GameAssets with_vehicle_parts(const formats::vehicles::VehicleSprites& vehicles) &&;
  GameAssets with_vehicle_dirs(const formats::vehicles::VehicleSprites& vehicles) &&;

  AssetViews views() const;

  // kind 1: first name (from the second list when `second`), 2: last name,
  // 3: nickname (group unused); anything else or out of range: none.
  std::optional<std::span<const std::uint8_t>> name_get(std::uint8_t index, std::uint8_t group, std::uint8_t kind,
                                                         bool second) const;
};

struct AssetViews {
  std::vector<std::pair<std::span<const std::uint32_t>, std::span<const std::uint32_t>>> face_lists;
  std::vector<std::pair<std::span<const std::uint16_t>, std::span<const std::uint16_t>>> people_looks;
  const GameAssets& assets;
};

// Each character becomes the low 8 bits of its code point: Latin-1 texts
// give back their stored bytes.
ByteText latin1(std::string_view text);

// A gang's area: one bit per tile, most significant bit first, shared.
struct AreaGrid {
  std::shared_ptr<const std::vector<std::uint8_t>> bits;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

AreaGrid grid_of(std::span<const std::uint8_t> bits, std::int32_t width, std::int32_t height);

// One area grid per gang slot, in slot order.
struct GangGrids final : person::Territory {
  std::vector<AreaGrid> grids;

  bool in_area(std::size_t gang, std::int16_t x, std::int16_t y) const override;
};

}  // namespace sim::world::assets
