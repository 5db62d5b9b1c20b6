/*
 * Paints the city at 32 pixels a block and answers small questions about it. draw_all clips to the
 * view, finds the block cells it covers, gives each a tint, a map tile and perhaps a headquarters
 * sprite, and then lays overlays, markers and the focus outline on top. Tints come from a Chain
 * built once per call; when the caller passes layers, LayerBlocks ranks them against that chain,
 * and plain_colour serves otherwise. Cell loops and per-block vectors share one numbering, row
 * times city width plus column.
 */
#include "game/views/plan/plan.hpp"

#include <algorithm>
#include <unordered_set>

#include "formats/save/city.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/rooftop/art.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"
#include "sim/world/person_links.hpp"

namespace game::views::plan {

namespace {

using sim::world::object::Class;

// Rounds towards minus infinity for a positive b. Plain division would turn -1 / 32 into 0 and
// merge the cell left of the map with column 0; here -1 gives -1 and -33 gives -2.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A set at block precision: one listed tile marks its whole 5 by 5 block, so tile (7, 12) marks
// block (1, 2).
struct BlockSet {
  std::unordered_set<std::uint64_t> s;
  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    // Both halves pass through 32 unsigned bits, so a negative y cannot sign-extend into the x
    // half and (-1, 0) stays distinct from (0, -1).
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
  }
  explicit BlockSet(const std::vector<TilePos>& tiles) {
    for (auto [x, y] : tiles) s.insert(key(floor_div(x, 5), floor_div(y, 5)));
  }
  bool has(std::int32_t bx, std::int32_t by) const { return s.contains(key(bx, by)); }
};

// The caller's layers prepared for one drawing pass, so that each cell costs a few set lookups
// instead of a scan of the tile lists.
struct LayerBlocks {
  BlockSet selected, inner, highlight, area, secondary;
  bool select_all, protection, selected_empty;
  std::vector<std::uint8_t> prot;
  LayerBlocks(const sim::world::World& w, const Layers& l)
      : selected(l.selected), inner(l.inner), highlight(l.highlight), area(l.area), secondary(l.secondary),
        select_all(l.select_all), protection(l.protection), selected_empty(l.selected.empty()) {
    if (protection) prot = protection_colours(w, CLASS_INKS);
  }
  // The first rule that matches wins, so the order of these lines is the ranking of the layers. No
  // value means the block is drawn with its untinted tile.
  std::optional<std::uint8_t> colour(const Chain& c, std::int32_t bx, std::int32_t by, std::size_t i) const {
    if (highlight.has(bx, by)) return 188;
    // A zero entry means the lieutenant plane has nothing for this block, and the search goes on.
    if (c.lieutenant && i < c.lieutenant->size() && (*c.lieutenant)[i]) return (*c.lieutenant)[i];
    if (secondary.has(bx, by)) return 174;
    // An empty selection counts as everything selected, which keeps the inner, protection and
    // chain colours visible when the caller selected nothing.
    const bool sel = select_all || selected_empty || selected.has(bx, by);
    if (inner.has(bx, by) && sel) return 183;
    if (area.has(bx, by)) return 214;
    if (!sel) return std::nullopt;
    if (protection && i < prot.size()) return prot[i];
    if (auto r = c.rest(i)) return r;
    // The fallback tint needs an explicit selection; without the selected_empty test a call with
    // no selection would paint every otherwise plain block.
    if ((select_all || !selected_empty) && !protection) return 227;
    return std::nullopt;
  }
};

std::optional<std::uint8_t> plain_colour(const Chain& c, std::size_t i) {
  if (c.lieutenant && i < c.lieutenant->size() && (*c.lieutenant)[i]) return (*c.lieutenant)[i];
  return c.rest(i);
}

// The headquarters sprite of a block's centre tile and its colour slot.
void draw_hq(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, std::size_t block, std::uint32_t g,
             std::int32_t x, std::int32_t y) {
  const rooftop::RoofArt* roof = rooftop::art();
  const auto* b = w.game.city.blocks.get(block);
  // Tile 12 is the centre of a 5 by 5 block (2 * 5 + 2), hence the demand for at least 13 tiles.
  if (!roof || !b || b->tiles.size() < 13 || g > 7) return;
  const auto& t = b->tiles[12];
  const auto* k2 = std::get_if<formats::save::city::body::Kind2>(&t.body);
  if (!k2 || t.kind != formats::save::city::tile_kind::ILLEGAL) return;
  // The sprite appears only when gang g knows of the building.
  if (!sim::map::gang_bits::knows(w, static_cast<std::uint32_t>(block), 12, k2->building.bits_28, g)) return;
  const auto* link = w.tile_links.find(block, 12);
  if (!link) return;
  auto o = link->controller.to();
  if (!o || *o >= w.objects.size()) return;
  // The controller may be a gangster instead of a gang. His gang link then supplies a new object
  // index, which needs its own range check.
  if (w.objects[*o].cls == Class::Gangster) {
    auto l = sim::world::person_links::gang_link(w.objects[*o]);
    o = l ? l->to() : std::nullopt;
    if (!o || *o >= w.objects.size()) return;
  }
  if (w.objects[*o].cls != Class::Gang) return;
  const auto* rec = w.objects[*o].data.get<Class::Gang>();
  // gang_index subscripts gang_colours below, so values above 7 have to stop here.
  if (!rec || rec->gang_index > 7) return;
  const std::uint8_t s = rec->gang_index;
  const std::uint8_t c = w.gang_colours[s];
  const bool wide = w.gang_slots.size() >= 5;
  // Sprites start at 13, with a second group four further on for a business other than 10. Colour
  // 2 gives 15 or 19. Colours 4 to 7 in a game of five or more gang slots take the group's first
  // sprite, recoloured below.
  const std::size_t n = 13 + (k2->k2.business != 10 ? 4 : 0) + ((c >= 4 && c <= 7 && wide) ? 0 : c);
  if (n >= roof->hq_sprites.size()) return;
  const std::uint8_t cs = w.gang_colours[s & 7];
  if (w.gang_slots.size() > 4 && cs >= 4 && cs <= 7) {
    // The shared colour table is copied before recolouring, and entry 0 keeps its value.
    gfx::Colours t2 = art.colours;
    for (std::size_t i = 1; i < t2.size(); ++i) t2[i] = gfx::gang_colour::recolour_rgb(art.colours[i], cs);
    f.sprite(t2, roof->hq_sprites[n], x, y);
  } else {
    f.sprite(art.colours, roof->hq_sprites[n], x, y);
  }
}

void view_clip(gfx::Frame& f, const View& v) {
  f.set_clip(v.x, v.y, std::int64_t{v.x} + v.w, std::int64_t{v.y} + v.h);
}

void outline(gfx::Frame& f, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t c) {
  f.fill(x, y, w, 1, c);
  f.fill(x, y + h - 1, w, 1, c);
  f.fill(x, y, 1, h, c);
  f.fill(x + w - 1, y, 1, h, c);
}

}  // namespace

std::vector<std::uint8_t> protection_colours(const sim::world::World& w, const std::array<std::uint8_t, 8>& inks) {
  std::vector<std::uint8_t> out;
  out.reserve(w.game.city.blocks.size());
  for (const auto& b : w.game.city.blocks) {
    // The mask keeps the subscript within 0 to 3 whatever the player's gang number is.
    const std::uint8_t v = b.protection[w.player_gang & 3];
    // Levels 0 to 6 use inks 1 to 7, so level 2 gives inks[3]. Higher levels become 0, which also
    // keeps the read inside the eight inks. There is one entry per block, in block order, because
    // callers index the result by block number.
    out.push_back(v < 7 ? inks[v + 1] : 0);
  }
  return out;
}

void draw_all(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v, std::uint32_t overlays,
              const PlanSwitches& switches, const Layers* layers, std::optional<std::span<const Marker>> markers,
              const PlanFocus& focus) {
  view_clip(f, v);
  const std::int32_t W = w.city_width(), H = w.city_height();
  // Both ends are inclusive, hence the - 1. With off_x -40 and a width of 100 the columns run from
  // -2 to 1.
  const std::int64_t c0 = floor_div(v.off_x, 32), c1 = floor_div(std::int64_t{v.off_x} + v.w - 1, 32);
  const std::int64_t r0 = floor_div(v.off_y, 32), r1 = floor_div(std::int64_t{v.off_y} + v.h - 1, 32);
  auto within = [](std::int64_t c, std::int32_t n) {
    // Far off-map ends collapse to the cell just outside the map, so the rectangle fits 32 bits
    // and still covers the visible blocks.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, -1, std::int64_t{n}));
  };
  const Chain chain =
      Chain::make_in(w, overlays, CLASS_INKS, switches,
                     BlockRect{within(c0, W), within(r0, H), within(c1, W), within(r1, H)});
  std::optional<LayerBlocks> lb;
  if (layers) lb.emplace(w, *layers);
  const std::uint32_t g = player_gang_number(w);
  for (std::int64_t row = r0; row <= r1; ++row)
    for (std::int64_t col = c0; col <= c1; ++col) {
      const std::int32_t sx = static_cast<std::int32_t>(v.x - v.off_x + 32 * col);
      const std::int32_t sy = static_cast<std::int32_t>(v.y - v.off_y + 32 * row);
      if (col >= 0 && row >= 0 && col < W && row < H) {
        const std::size_t i = static_cast<std::size_t>(row * W + col);
        const auto* b = w.game.city.blocks.get(i);
        // A missing block gets a type beyond the tile list and so ends up as the magenta fill.
        const std::uint32_t k = b ? b->block_type : 0xFFFFFFFF;
        std::optional<std::uint8_t> tint;
        // These types are never tinted: block_label names 34 to 37 as tramway and 41 as the
        // prison.
        if (k != 34 && k != 35 && k != 36 && k != 37 && k != 41)
          tint = lb ? lb->colour(chain, static_cast<std::int32_t>(col), static_cast<std::int32_t>(row), i)
                    : plain_colour(chain, i);
        if (k >= art.map_tiles.size()) {
          f.fill(sx, sy, 32, 32, 0xFF00FF);
        } else if (tint && k < art.eco_tiles.size()) {
          f.fill(sx, sy, 32, 32, art.colours[*tint]);
          f.tile_keyed(art.colours, art.eco_tiles[k], 32, sx, sy);
        } else {
          f.tile(art.colours, art.map_tiles[k], 32, sx, sy);
        }
        draw_hq(f, art, w, i, g, sx, sy);
        continue;
      }
      // Frame pieces for the ring one cell outside the map: left, right, top, bottom, then the
      // corners top left, top right, bottom left and bottom right. Cells further out have no piece
      // and get colour 0.
      std::optional<std::size_t> piece;
      const bool in_cols = col >= 0 && col < W, in_rows = row >= 0 && row < H;
      if (col == -1 && in_rows) piece = 0;
      else if (col == W && in_rows) piece = 1;
      else if (row == -1 && in_cols) piece = 2;
      else if (row == H && in_cols) piece = 3;
      else if (col == -1 && row == -1) piece = 4;
      else if (col == W && row == -1) piece = 5;
      else if (col == -1 && row == H) piece = 6;
      else if (col == W && row == H) piece = 7;
      if (piece && *piece < art.border_tiles.size()) f.tile(art.colours, art.border_tiles[*piece], 32, sx, sy);
      else f.fill(sx, sy, 32, 32, art.colours[0]);
    }
  // Overlays wait until the cell loop is done, or later cells would paint over whatever crosses a
  // cell border.
  draw_overlays(f, art, w, v, overlays, &chain);
  if (markers) draw_markers(f, art, v, *markers);
  if (focus.kind == 0) {
    outline(f, v.x - v.off_x + 32 * focus.a, v.y - v.off_y + 32 * focus.b, 32, 32, 0xFFFF00);
    // Tile to plan pixels at 96 / 15 = 6.4 a tile, which is 32 pixels over 5 tiles. Tile 7 gives
    // 44, inside block 1.
    const std::int32_t px = std::int32_t{static_cast<std::int16_t>(focus.tx)} * 96 / 15;
    const std::int32_t py = std::int32_t{static_cast<std::int16_t>(focus.ty)} * 96 / 15;
    outline(f, v.x - v.off_x + px, v.y - v.off_y + py, 7, 7, 0xFFFFFF);
  } else if (focus.kind == 1 && markers) {
    draw_marker_focus(f, art, v, *markers, static_cast<std::uint32_t>(focus.a));
  }
  f.clip_all();
}

void draw_layers(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v,
                 std::uint32_t overlays, const PlanSwitches& switches, const Layers& layers) {
  // Empty layers would yield the same tints as plain_colour, so passing null just saves building
  // the sets.
  draw_all(f, art, w, v, overlays, switches, layers.empty() ? nullptr : &layers, std::nullopt, PlanFocus{});
}

std::optional<std::string> block_label(std::uint32_t k) {
  auto exe = [](std::uint32_t va) { return std::optional<std::string>(std::string(formats::tables::ui_text::exe(va))); };
  auto text = [](const char* s) { return std::optional<std::string>(s); };
  // The ranges are tested before the switch, which handles the single kinds left over. Kinds 58 to
  // 61 and those above 70 have no name.
  if (k <= 3 || k == 39) return exe(formats::exe_addr::HOUSES);
  if (k == 5 || (k >= 68 && k <= 70)) return text("Church");
  if (k >= 11 && k <= 14) return exe(formats::exe_addr::OFFICES);
  if (k >= 15 && k <= 18) return exe(formats::exe_addr::RAILWAY_STATION);
  if (k >= 19 && k <= 24) return text("River");
  if ((k >= 25 && k <= 33) || (k >= 62 && k <= 67)) return text("Park");
  if (k >= 34 && k <= 37) return text("Tramway");
  switch (k) {
    case 4: return exe(formats::exe_addr::APARTMENTS);
    case 6: return exe(formats::exe_addr::SHOPS);
    case 7: return exe(formats::exe_addr::MARKET);
    case 8: return exe(formats::exe_addr::FACTORY);
    case 9: return text("Docks");
    case 10: return exe(formats::exe_addr::DEPOT);
    case 38: return exe(formats::exe_addr::CITY_HALL);
    case 40: return exe(formats::exe_addr::POLICE);
    case 41: return exe(formats::exe_addr::PRISON);
    case 42: return exe(formats::exe_addr::COURT);
    case 43: return exe(formats::exe_addr::HOSPITAL);
    case 44: return exe(formats::exe_addr::FIRE_STATION);
    case 45: return exe(formats::exe_addr::THEATRE);
    case 46: return exe(formats::exe_addr::CINEMA);
    case 47: return exe(formats::exe_addr::NEWSPAPER);
    case 48: return text("Museum");
    case 49: return exe(formats::exe_addr::DEPARTMENT_STORE);
    case 50: return text("Bank");
    case 51: return exe(formats::exe_addr::CASINO);
    case 52: return exe(formats::exe_addr::SPEAKEASY);
    case 53: return exe(formats::exe_addr::WAREHOUSE);
    case 54: return exe(formats::exe_addr::GAS_WORKS);
    case 55: return text("Hotel");
    case 56: return exe(formats::exe_addr::TOWN_HOUSES);
    case 57: return text("School");
    default: return std::nullopt;
  }
}

Pick Pick::key(bool rooftop, std::int32_t x, std::int32_t y) {
  Pick p;
  p.kind = 0, p.rooftop = rooftop;
  if (rooftop) {
    // 100 rooftop pixels make a block of 32 plan pixels: x = 250 becomes 10240 and then 80, two
    // and a half blocks. The 64-bit product keeps large positions from overflowing.
    p.a = static_cast<std::int32_t>((std::int64_t{x} * 4096 / 100) >> 7);
    p.b = static_cast<std::int32_t>((std::int64_t{y} * 4096 / 100) >> 7);
  } else {
    // Street positions run at 192 units a tile across and 96 down, so x = 960 or y = 480 is five
    // tiles and gives 32.
    p.a = static_cast<std::int32_t>(((std::int64_t{x} * 4096 / 192) * 32 / 5) >> 12);
    p.b = static_cast<std::int32_t>(((std::int64_t{y} * 4096 / 96) * 32 / 5) >> 12);
  }
  return p;
}

Pick Pick::toggle(const Pick& current, bool rooftop, std::int32_t x, std::int32_t y) {
  // The position is not compared: a key already set from the same kind of view is cleared even if
  // the place has moved, while a key from the other view is replaced.
  if (current.kind == 0 && current.rooftop == rooftop) return Pick{};
  return key(rooftop, x, y);
}

void Pick::draw(gfx::Frame& f, const gfx::Art& art, const View& v) const {
  // For a rectangle a and b are its corner and c and d its width and height, in screen pixels.
  // Keys are not drawn here.
  if (kind != 1) return;
  view_clip(f, v);
  outline(f, a, b, c, d, art.colours[188]);
  f.clip_all();
}

}  // namespace game::views::plan
