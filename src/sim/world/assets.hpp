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
#include "sim/world/damage_looks.hpp"
#include "sim/world/map_markers.hpp"
#include "sim/world/face_slot.hpp"
#include "sim/world/look_record.hpp"
#include "sim/world/territory.hpp"
#include "sim/world/people_anims.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::world::assets {

using ByteText = std::vector<std::uint8_t>;

struct AssetViews;

struct GameAssets {
  std::vector<std::uint32_t> look_starts;
  std::vector<world::LookRecord> look_records;
  std::vector<world::LookSequence> look_sequences;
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
  std::optional<world::PeopleAnims> people_anims;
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

// A grid of the given cells from its bytes (most significant bit first).
formats::save::objects::BitGrid grid_of(std::span<const std::uint8_t> bits, std::int32_t width,
                                        std::int32_t height);

// One area grid per gang slot, in slot order: the gang record's own grid
// (its bytes shared), one cell per block.
struct GangGrids final : world::Territory {
  std::vector<formats::save::objects::BitGrid> grids;

  bool in_area(std::size_t gang, std::int16_t x, std::int16_t y) const override;
  // The bit of cell (0, 0) of gang slot `gang`'s grid; false for a missing,
  // empty or zero-sized grid.
  bool first_cell(std::size_t gang) const;
};

// What the initialisation of a new person takes from the world; a working
// copy whose face slots and counter go back with World::store_person_kit.
struct PersonKit {
  std::vector<world::FaceSlot> face_slots;  // one per entry of the used-names table
  GangGrids gang_grids;
  std::shared_ptr<const map::Map> map;
  std::array<std::int32_t, 4> consts_a{};  // constants 39, 38, 13, 12
  std::array<std::int32_t, 4> consts_b{};  // 41, 40, 15, 14
  std::array<std::int32_t, 2> consts_c{};  // 89, 88
  std::uint32_t next_id = 0;                // the world's person counter
  std::array<std::int32_t, 4> consts_d{};  // 37, 36, 11, 10
  std::int32_t const_e = 0;                 // 63
  std::uint32_t asset_value = 0;
  // The four bits of cell (0, 0) of the first four gang grids, bit 8 x i
  // for gang slot i.
  std::uint32_t grid_flags() const;
};

// What a new person's initialisation draws from: the world's person kit and
// the assets' views.
struct KitWorld {
  PersonKit& kit;
  const AssetViews& views;
};

}  // namespace sim::world::assets
