/*
 * Turns parsed media files into one record that owns its tables, and answers lookups on it and on
 * the gang grids. from_files fills the base tables; the rvalue-only with_ methods then add
 * animation, marker and vehicle data, moving the record along the chain. Names pass through latin1
 * on the way in, so name_get hands out plain bytes. Views and spans given out borrow from the
 * record, which must outlive them with its lists unchanged.
 */
#include "sim/world/assets.hpp"

#include <algorithm>

#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"

namespace sim::world::assets {

namespace {

std::vector<ByteText> bytes_of(const std::vector<std::string>& names) {
  std::vector<ByteText> out;
  out.reserve(names.size());
  for (const auto& n : names) out.push_back(latin1(n));
  return out;
}

// The cap keeps large counts from wrapping in the byte: 300 parts give 255, where a bare cast
// would give 44.
std::vector<std::uint8_t> part_counts(const formats::vehicles::VehicleSprites& vehicles) {
  std::vector<std::uint8_t> out;
  out.reserve(vehicles.types.size());
  for (const auto& t : vehicles.types)
    out.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(t.parts.size(), 255)));
  return out;
}

}  // namespace

GameAssets GameAssets::from_files(const formats::locations::LocationsDat& locations,
                                  const formats::heads::Heads& heads,
                                  std::span<const formats::people::LookGroup> look_groups,
                                  const formats::names::Names& names) {
  GameAssets a;
  a.look_starts = locations.look_starts;
  a.look_records.reserve(locations.records.size());
  a.record_bytes.reserve(locations.records.size());
  for (const auto& r : locations.records) {
    // Both lists grow in the same pass, so one index names the same record in each.
    a.look_records.push_back({r.choices, r.first});
    a.record_bytes.push_back(r.signed_bytes);
  }
  a.look_sequences.reserve(locations.sequences.size());
  for (const auto& s : locations.sequences) a.look_sequences.push_back({s});
  a.values_a = locations.value_lists[0];
  a.values_b = locations.value_lists[1];

  a.face_lists = heads.pairs;
  a.face_variants.reserve(heads.faces.size());
  a.face_values.reserve(heads.faces.size());
  for (const auto& f : heads.faces) {
    const auto& c = f.counts;
    // A face with too few counts reads 0 for the absent ones instead of running past the end.
    auto at = [&](std::size_t i) { return i < c.size() ? static_cast<std::int32_t>(c[i]) : 0; };
    a.face_variants.push_back({at(4), at(3), at(2), at(5)});
    a.face_values.push_back(static_cast<std::int16_t>(f.value));
  }

  a.people_looks.reserve(look_groups.size());
  for (const auto& g : look_groups) a.people_looks.emplace_back(g.first, g.second);

  a.first_names.reserve(names.groups.size());
  a.last_names.reserve(names.groups.size());
  for (const auto& g : names.groups) {
    a.first_names.emplace_back(bytes_of(g.first_names.first), bytes_of(g.first_names.second));
    a.last_names.push_back(bytes_of(g.last_names));
  }
  a.nicknames = bytes_of(names.nicknames);
  a.nickname_count = static_cast<std::uint32_t>(a.nicknames.size());

  a.damage_looks = std::make_shared<const damage_looks::DamageLooks>(damage_looks::DamageLooks::from_locations(locations));
  return a;
}

// Callable only on a temporary or a moved record: the tables move into the result, so the source
// must not be read afterwards.
GameAssets GameAssets::with_people_anims(const formats::people::PeopleSprites& sprites) && {
  people_anims = world::PeopleAnims::from_sprites(sprites);
  return std::move(*this);
}

GameAssets GameAssets::with_damage(const formats::locations::DamageDat& damage) && {
  marker_data = std::make_shared<const map_markers::MarkerData>(map_markers::MarkerData::from_damage(damage));
  return std::move(*this);
}

GameAssets GameAssets::with_vehicle_parts(const formats::vehicles::VehicleSprites& vehicles) && {
  vehicle_parts = part_counts(vehicles);
  return std::move(*this);
}

// The same list as with_vehicle_parts.
GameAssets GameAssets::with_vehicle_dirs(const formats::vehicles::VehicleSprites& vehicles) && {
  // The cast is needed because *this is an lvalue even inside an rvalue-qualified method.
  return std::move(*this).with_vehicle_parts(vehicles);
}

// Only the outer lists are allocated; their pairs are spans over this record's own vectors, so
// moving or destroying the record invalidates the result.
AssetViews GameAssets::views() const {
  AssetViews v{{}, {}, *this};
  v.face_lists.reserve(face_lists.size());
  for (const auto& [men, women] : face_lists) v.face_lists.emplace_back(men, women);
  v.people_looks.reserve(people_looks.size());
  for (const auto& [first, second] : people_looks) v.people_looks.emplace_back(first, second);
  return v;
}

std::optional<std::span<const std::uint8_t>> GameAssets::name_get(std::uint8_t index, std::uint8_t group,
                                                                   std::uint8_t kind, bool second) const {
  // Stays null for an unknown kind or a group out of range, so the one test after the switch
  // covers both.
  const std::vector<ByteText>* list = nullptr;
  switch (kind) {
    case 1:
      if (group < first_names.size()) list = second ? &first_names[group].second : &first_names[group].first;
      break;
    case 2:
      if (group < last_names.size()) list = &last_names[group];
      break;
    case 3: list = &nicknames; break;
    default: break;
  }
  if (!list || index >= list->size()) return std::nullopt;
  return std::span<const std::uint8_t>((*list)[index]);
}

ByteText latin1(std::string_view text) {
  // Decodes UTF-8 leniently: a byte that starts no valid sequence stands for itself.
  ByteText out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    std::uint8_t c = s[i];
    // The lead byte gives the length; 0 marks a byte that cannot lead, such as a stray
    // continuation byte.
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Checking the length against the end first keeps the loop below from reading past a truncated
    // sequence.
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
    if (!ok) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte: C3 A9 gives 3, then 3 << 6 | 0x29 =
    // 0xE9, one output byte.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) cp = cp << 6 | (s[i + k] & 0x3F);
    out.push_back(static_cast<std::uint8_t>(cp & 0xFF));
    i += len;
  }
  return out;
}

formats::save::objects::BitGrid grid_of(std::span<const std::uint8_t> bits, std::int32_t width,
                                        std::int32_t height) {
  formats::save::objects::BitGrid g;
  // Negative sizes become 0 before the unsigned cast, which would otherwise make them huge.
  g.w = static_cast<std::uint32_t>(std::max(width, 0));
  g.h = static_cast<std::uint32_t>(std::max(height, 0));
  g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(bits.begin(), bits.end()));
  return g;
}

bool GangGrids::in_area(std::size_t gang, std::int16_t x, std::int16_t y) const {
  // Division truncates toward zero, so tiles -4 to -1 fall in block 0 and pass; -5 would give
  // block -1 and is refused.
  if (gang >= grids.size() || x < -4 || y < -4) return false;
  return world::gbit(grids[gang], world::block_of(x), world::block_of(y));
}

bool GangGrids::first_cell(std::size_t gang) const {
  return gang < grids.size() && world::gbit(grids[gang], 0, 0);
}

// Slots 0 and 2 set give 0x00010001; absent gangs leave their bit clear.
std::uint32_t PersonKit::grid_flags() const {
  std::uint32_t f = 0;
  for (std::size_t i = 0; i < 4; ++i)
    if (gang_grids.first_cell(i)) f |= 1u << (8 * i);
  return f;
}

}  // namespace sim::world::assets
