/*
 * Reads the rooftop view's art and keeps it in one process-wide holder. init fills the holder
 * through load, and drawing code then reaches it through art, so init has to run before art can
 * return anything.
 */
#include "game/views/rooftop/art.hpp"

#include <mutex>

#include "formats/locations.hpp"
#include "formats/tyl.hpp"

namespace game::views::rooftop {

namespace {

std::once_flag once;
std::optional<RoofArt> held;

using formats::FileKind;

// A failed read becomes an empty list, so sprite lookups that check the size simply draw nothing.
std::vector<formats::spr::Sprite> sheet(const formats::GameDir& game, const char* rel) {
  auto s = formats::parse_optional(game, rel, FileKind::picture, formats::spr::parse);
  return s ? std::move(*s) : std::vector<formats::spr::Sprite>{};
}

}  // namespace

std::optional<RoofArt> load(const formats::GameDir& game) {
  // The view goes without its art when one of these is missing or damaged.
  auto roofs = formats::parse_optional(game, "Graphics/Map Graphics/mediumroofs.tyl", FileKind::picture,
                                       [](std::span<const std::uint8_t> b) { return formats::tyl::parse_raw(b, 20); });
  if (!roofs) return std::nullopt;
  auto borders = formats::parse_optional(game, "Graphics/Map Graphics/medborders.tyl", FileKind::picture,
                                         [](std::span<const std::uint8_t> b) { return formats::tyl::parse_counted(b, 20); });
  if (!borders) return std::nullopt;
  auto locs = formats::parse_optional(game, "Graphics/Map Graphics/locations.dat", FileKind::picture,
                                      formats::locations::parse_locations);
  if (!locs) return std::nullopt;
  RoofArt a;
  // Tiles come in plain and keyed pairs, and an odd last tile is dropped: five tiles give two
  // roofs. Both lists thus keep equal length and one roof number serves both.
  for (std::size_t k = 0; 2 * k + 1 < roofs->size(); ++k) {
    a.roofs.push_back((*roofs)[2 * k].pixels);
    a.keyed_roofs.push_back((*roofs)[2 * k + 1].pixels);
  }
  for (const auto& t : *borders) a.borders.push_back(t.pixels);
  a.hq_sprites = sheet(game, "Graphics/Headquarters.spr");
  a.vehicle_sprites = sheet(game, "Graphics/MEDMAP_VEHICLES.spr");
  for (const auto& l : locs->locations) a.location_roof.push_back(l.kind);
  // The 16-bit words are reread as signed, so 0xFFFF becomes -1.
  for (std::uint16_t v : locs->value_lists[2]) a.piece_locations.push_back(static_cast<std::int16_t>(v));
  return a;
}

void init(const formats::GameDir& game) {
  // Should load throw, call_once leaves the flag unset and a later init tries again.
  std::call_once(once, [&] { held = load(game); });
}

const RoofArt* art() { return held ? &*held : nullptr; }

}  // namespace game::views::rooftop
