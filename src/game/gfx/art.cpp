/*
 * Fills one Art value from the game directory: the palette first, then the tile sets, then the
 * sprite sheets. A failed read or parse of the palette, a tile set, the dots or the text font ends
 * the load at once, and the partly filled Art is dropped. The remaining sheets may be absent and
 * are then left empty. Loading also has an effect outside Art: the palette indices of four gang
 * inks go to the message log.
 */
#include "game/gfx/art.hpp"

#include <algorithm>

#include "formats/pal.hpp"
#include "formats/tyl.hpp"
#include "formats/utf8.hpp"
#include "game/gfx/gang_colour.hpp"
#include "sim/news/message_log.hpp"

namespace game::gfx {

namespace {

using Message = std::unexpected<std::string>;

// Takes the tiles by value so that their pixel buffers can be moved out instead of copied. Tiles
// past the limit are dropped; fewer tiles than the limit are no error.
Tiles pixels_of(std::vector<formats::tyl::Tile> tiles, std::size_t limit) {
  Tiles out;
  out.reserve(std::min(tiles.size(), limit));
  for (std::size_t i = 0; i < tiles.size() && i < limit; ++i) out.push_back(std::move(tiles[i].pixels));
  return out;
}

// The inks of slots 4 to 7 as palette indices, slot 4 in the lowest byte.
std::uint32_t fan_inks(const Colours& colours) {
  std::uint32_t packed = 0;
  for (std::uint8_t slot = 4; slot <= 7; ++slot) {
    // Slots 4 to 7 have an ink index, so the 0 is not used here. Slot 5, for example, lands in
    // bits 8 to 15.
    auto i = gfx::gang_colour::ink_index(colours, gfx::gang_colour::BASE_INKS, slot);
    packed |= std::uint32_t{i.value_or(0)} << (8 * (slot - 4));
  }
  return packed;
}

}  // namespace

std::expected<Art, std::string> Art::load(const formats::GameDir& game) {
  // A failure of a file the game needs names the file, in one line.
  auto read = [&](std::string_view rel) -> std::expected<base::ByteBuf, std::string> {
    auto b = game.read(rel, formats::FileKind::picture);
    if (!b) return Message(std::string(rel) + ": " + b.error().display());
    return std::move(*b);
  };
  Art art;

  auto pal_bytes = read("Graphics/game.pal");
  if (!pal_bytes) return Message(pal_bytes.error());
  const std::string pal_text = formats::utf8::decode_lossy(*pal_bytes);
  // The span points into pal_text, which therefore has to live until the parse is done.
  auto pal = formats::pal::Palette::parse_jasc(
      std::span(reinterpret_cast<const std::uint8_t*>(pal_text.data()), pal_text.size()));
  if (!pal) return Message("Graphics/game.pal: " + pal.error().display());
  art.colours = colour_table(pal->colours);
  // Needs the finished colour table, since the ink indices are found by searching it.
  sim::news::message_log::set_fan_inks(fan_inks(art.colours));

  struct TileSet {
    Tiles Art::*field;
    std::string_view rel;
    bool counted;
    std::size_t limit;
  };
  // The largest size_t, so the limit never cuts the border tiles.
  constexpr std::size_t ALL = static_cast<std::size_t>(-1);
  for (const TileSet& t : {TileSet{&Art::map_tiles, "Graphics/Map Graphics/maptiles.tyl", false, 71},
                           TileSet{&Art::eco_tiles, "Graphics/Map Graphics/EcoOverlay.tyl", false, 71},
                           TileSet{&Art::border_tiles, "Graphics/Map Graphics/lowborders.tyl", true, ALL}}) {
    auto b = read(t.rel);
    if (!b) return Message(b.error());
    auto tiles = t.counted ? formats::tyl::parse_counted(*b, 32) : formats::tyl::parse_raw(*b, 32);
    if (!tiles) return Message(std::string(t.rel) + ": " + tiles.error().display());
    art.*t.field = pixels_of(std::move(*tiles), t.limit);
  }

  for (auto [field, rel] : {std::pair{&Art::dots, "Graphics/Dots.spr"}, {&Art::text_font, "Graphics/TextFont.spr"}}) {
    auto b = read(rel);
    if (!b) return Message(b.error());
    auto s = formats::spr::parse(*b);
    if (!s) return Message(std::string(rel) + ": " + s.error().display());
    art.*field = std::move(*s);
  }

  // Turns a sheet that gives no result into an empty one, so users must check the size before
  // indexing. current_font does this for font800.
  auto optional_sheet = [&](std::string_view rel) -> Sprites {
    auto s = formats::parse_optional(game, rel, formats::FileKind::picture, formats::spr::parse);
    return s ? std::move(*s) : Sprites{};
  };
  art.building_window = optional_sheet("Graphics/BuildingWindow.spr");
  art.font800 = optional_sheet("Graphics/Interface/800/Font.spr");
  art.sp_fonts[0] = optional_sheet("Graphics/Interface/800/SP_HEADLINE_FONT.spr");
  art.sp_fonts[1] = optional_sheet("Graphics/Interface/800/SP_TITLE_FONT.spr");
  art.sp_fonts[2] = optional_sheet("Graphics/Interface/800/SP_LEADER_FONT.spr");
  art.tooltip_font = optional_sheet("Graphics/TooltipFont.spr");
  art.sprites = optional_sheet("Graphics/Sprites.spr");
  art.buttons = optional_sheet("Graphics/Buttons.spr");
  art.window_icons = optional_sheet("Graphics/WindowIcons.spr");
  return art;
}

}  // namespace game::gfx
