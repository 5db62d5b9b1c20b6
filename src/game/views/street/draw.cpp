/*
 * Draws one frame of the street view: it gathers the objects and items in sight, works out the
 * marks, and queues the sprites on the canvas, which flush then rasterises. draw_with gathers with
 * objects_where and collect, then computes marks in item order, because each call sees the states
 * left by earlier ones. Pass then walks the items from last to first, so that the first item ends
 * up on top. Buildings go out as layers of 32 x 32 location tiles through draw_location; people,
 * vehicles, effects and shadows go through anchor and place_sprite. The canvas's pick is set
 * before each item, so each operation and pixel can be traced back to it.
 */
#include "game/views/street/draw.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "base/debug_form.hpp"
#include "base/fixed.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "game/views/street/art.hpp"
#include "game/views/street/canvas.hpp"
#include "game/views/street/env.hpp"
#include "game/views/street/gather.hpp"
#include "game/views/street/marks.hpp"
#include "game/views/street/tile_index.hpp"
#include "game/views/street/zoom.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/map_markers.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

namespace {

// Modulo with a result in 0 to m - 1 for negative v too: -5 with m = 192 gives 187, where % alone
// would give -5.
std::int32_t pmod(std::int64_t v, std::int64_t m) { return static_cast<std::int32_t>(((v % m) + m) % m); }

// Sprite geometry as the drawing code reads it: all six signed 16-bit.
struct Geometry {
  std::int32_t w, h, ox, oy, hx, hy;
};
Geometry geometry(const formats::spr::Sprite& s) {
  return {static_cast<std::int16_t>(s.width),   static_cast<std::int16_t>(s.height),
          s.x_offset,                           s.y_offset,
          static_cast<std::int16_t>(s.centre_width), static_cast<std::int16_t>(s.lift)};
}

// Blits a sprite whose anchor is (ax, ay) by the placement rule.
void place_sprite(Canvas& c, const formats::spr::Sprite& s, Src src, std::int32_t ax, std::int32_t ay) {
  const Geometry g = geometry(s);
  if (g.w <= 0 || g.h <= 0 || s.pixels.size() < std::size_t(g.w) * std::size_t(g.h)) return;
  // A zero hx stands for the sprite's own width. With w = 40, hx = 0, ox = 0 and ax = 100 the
  // sprite starts at x = 80, centred on the anchor.
  const auto centre = static_cast<std::int16_t>(g.hx != 0 ? g.hx : g.w);
  const std::int64_t x = std::int64_t{ax} + g.ox - (centre >> 1);
  const std::int64_t y = std::int64_t{ay} + g.oy - g.hy;
  // Must directly precede the blit, which consumes the anchor and stores it in the operation.
  c.anchor = std::pair{ax, ay};
  c.blit(s.pixels.size(), g.w, g.h, gfx::wrap32(x), gfx::wrap32(y), src);
}

void vehicle_sprite(Canvas& c, const StreetArt& art, std::uint32_t n, std::int32_t ax, std::int32_t ay) {
  if (n >= art.vehicles.sprites.size()) return;
  place_sprite(c, art.vehicles.sprites[n], Src::vehicle(n), ax, ay);
}

}  // namespace

PictureGrid picture_grid(const StreetView& v) {
  PictureGrid g;
  g.mirrored = v.mirrored;
  // The phases are how far the view's corner lies inside a 192 x 96 cell. 96000 is a multiple of
  // both sizes, so it does not alter the result; 95999 therefore amounts to y - 1, the same shift
  // draw_with applies to the row it collects from. A view at y = 0 gets phase_y 95.
  g.phase_x = pmod(std::int64_t{v.x} + 96000, 192);
  g.phase_y = pmod(std::int64_t{v.y} + 95999, 96);
  if (v.mirrored) {
    // Mirrored phases count from the other side: phase_x runs from 1 to 192 and phase_y from 97 to
    // 192, never 0.
    g.phase_x = 192 - g.phase_x;
    g.phase_y = 192 - g.phase_y;
  }
  // The limits are exclusive and in 32-pixel cells, with a margin past the edge: a view 640 wide
  // gives 20 + 7 = 27.
  g.col_limit = (v.w >> 5) + 7;
  g.row_limit = (v.h >> 5) + (v.mirrored ? 8 : 5);
  return g;
}

// Turns a grid cell and the position within the tile into picture pixels. With frame set the
// result is where the object itself is drawn. Without it, kinds 5, 8, 9, 10, 12 and 13 drop their
// own height offset and use the plain one, which is what shadow asks for.
std::pair<std::int32_t, std::int32_t> anchor(const sim::world::map::Map& map, const Drawable& d, std::int32_t col,
                                             std::int32_t row, const PictureGrid& g, bool frame) {
  const std::int64_t sx = d.sub_x, sy = d.sub_y;
  std::int64_t x, y;
  const bool m = g.mirrored;
  if (!m) {
    // Moving along either tile axis moves x, while their difference moves y at half the rate.
    // Column 3, row 4 with sub 10, 20 gives x = 96 + 30 = 126 and y = 128 + 5 = 133; mirrored, the
    // same values give 258 and 123.
    x = std::int64_t{col} * 32 + sx + sy;
    y = std::int64_t{row} * 32 + ((sy - sx) >> 1);
  } else {
    x = std::int64_t{col} * 32 - (sx + sy) + 192;
    y = std::int64_t{row} * 32 + ((sx - sy) >> 1);
  }
  // The lowest vehicle bit moves kinds 9 and 10 by one pixel, down in the plain view and up in the
  // mirrored one.
  const std::int64_t b = d.vehicle_bits & 1;
  const std::int64_t plain = m ? -8 : -11;
  switch (d.kind) {
    case 1:
      x += 22, y -= 32;
      break;
    case 2:
    case 3:
    case 4:
      // Sprite 31 sits lower than the others of these kinds: 19 pixels above the cell position
      // instead of 39, or 23 instead of 39 when mirrored.
      if (!m) y += d.sprite == 31 ? -19 : -39;
      else y += 64 - 103 + (d.sprite == 31 ? 16 : 0);
      break;
    case 5:
      y += frame ? (m ? 64 - 105 - d.shot : -59 - d.shot) : plain;
      break;
    case 8:
      y += frame ? (m ? -10 : -12) : plain;
      break;
    case 9:
      y += frame ? (m ? 64 - b - 198 : b - 137) : plain;
      break;
    case 10:
      y += frame ? (m ? 64 - b - 195 : b - 131) : plain;
      break;
    case 12:
    case 13:
      y += frame ? (m ? -15 : -17) : plain;
      break;
    default:
      y += plain;
      break;
  }
  // Tiles with an odd x + y lie half a cell higher, like the odd columns in draw_location.
  if (((std::int64_t{d.x} + d.y) & 1) != 0) y -= 16;
  if (d.kind >= 16 && d.kind <= 36 &&
      !map.on_pavement(d.x, d.y, static_cast<std::uint8_t>(d.sub_x), static_cast<std::uint8_t>(d.sub_y)))
    y += 3;
  if (d.kind == 6 && frame) y += static_cast<std::int32_t>(d.aux);
  // The phase comes off last, turning cell-based pixels into picture pixels.
  return {gfx::wrap32(x - g.phase_x), gfx::wrap32(y - g.phase_y)};
}

// Draws one location as staggered columns of 32 x 32 tiles, with col as its leftmost column and
// row as its bottom. A location or variant out of range draws nothing. Note that row_count counts
// picture columns here and col_count the tiles in a column.
void draw_location(Canvas& c, const StreetArt& art, std::uint32_t location, std::uint32_t variant, std::int32_t col,
                   std::int32_t row, const PictureGrid& g) {
  const auto& locs = art.locations.locations;
  if (location >= locs.size() || variant >= 4) return;
  const auto& grid = locs[location].grids[variant];
  const std::int64_t C = grid.row_count, H = grid.col_count;
  // A negative col starts the walk at the first column that is not left of the picture: col = -3
  // begins at i = 3.
  for (std::int64_t i = std::max<std::int64_t>(-std::int64_t{col}, 0); i < C; ++i) {
    const std::int64_t pc = std::int64_t{col} + i;
    if (pc >= g.col_limit) break;
    // Even columns hold one tile less than odd ones, which gives the location its stepped outline.
    const std::int64_t n = H - (i % 2 == 0 ? 1 : 0);
    if (n <= 0 || std::size_t(i) >= grid.rows.size()) continue;
    const auto& column = grid.rows[std::size_t(i)];
    // Odd picture columns are drawn 16 pixels higher, so the start row depends on where the
    // location begins. With H = 4, row = 10 and an even col, odd columns take rows 7 to 10 less 16
    // pixels, and even ones rows 7 to 9. With an odd col the even columns get the shift instead,
    // so the odd ones start at row 6. Either way an odd column reaches 16 pixels past its
    // neighbours at both ends.
    const std::int64_t r0 = (col % 2 != 0 && i % 2 != 0) ? std::int64_t{row} - H : std::int64_t{row} - H + 1;
    for (std::int64_t j = 0; j < n; ++j) {
      const std::int64_t R = r0 + j;
      if (R >= g.row_limit) break;
      if (R < -1 || std::size_t(j) >= column.size()) continue;
      const std::uint32_t t = column[std::size_t(j)];
      if (t >= art.location_tiles.size()) continue;
      const auto& tile = art.location_tiles[t];
      // Only tiles of layers 1 and 4 are drawn; the others in the grid are passed over.
      if (tile.layer != 1 && tile.layer != 4) continue;
      const std::int64_t x = pc * 32 - g.phase_x;
      const std::int64_t y = R * 32 - g.phase_y - ((pc & 1) != 0 ? 16 : 0);
      c.blit(tile.pixels.size(), 32, 32, gfx::wrap32(x), gfx::wrap32(y), Src::piece(t));
    }
  }
}

void draw_effect(Canvas& c, const StreetArt& art, const Drawable& d, const sim::world::map::Map& map,
                 std::int32_t col, std::int32_t row, const PictureGrid& g) {
  const auto [ax, ay] = anchor(map, d, col, row, g, true);
  if (d.sprite >= art.damage.size() || d.frame >= art.damage[d.sprite].size()) return;
  // The payload packs two signed 32-bit offsets, x in the low half and y in the high half, with y
  // counting upwards. 0x0000000500000003 moves the effect 3 right and 5 up.
  const auto px = static_cast<std::int32_t>(static_cast<std::uint32_t>(d.payload));
  const auto py = static_cast<std::int32_t>(static_cast<std::uint32_t>(d.payload >> 32));
  place_sprite(c, art.damage[d.sprite][d.frame], Src::damage(d.sprite, d.frame), gfx::wrap32(std::int64_t{ax} + px),
               gfx::wrap32(std::int64_t{ay} - py));
}

std::string debug_counts(const std::vector<Item>& items, const Objects& objects) {
  std::vector<std::uint64_t> kinds(10, 0);
  for (const Item& i : items)
    if (i.kind < 10) ++kinds[i.kind];
  std::map<std::uint8_t, std::uint64_t> classes;
  for (const Drawable& d : objects.items) ++classes[d.kind];
  return base::cat("items by kind ", base::debug_list(kinds), "; objects by class ", base::debug_map(classes, true));
}

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// State of one back-to-front walk over the items. It holds references to draw_with's locals, so it
// must not outlive that call, and marks must run parallel to items.
struct Pass {
  const DrawInputs& in;
  const PictureGrid& g;
  const std::vector<Item>& items;
  const Objects& objects;
  const std::vector<Marks>& marks;
  std::unique_ptr<std::ofstream> people_trace;
  bool people_failed = false;

  Canvas& c() const { return in.canvas; }
  const StreetArt& art() const { return in.art; }

  void building(const Item& item) {
    const auto look = in.index.get(in.world, item.thing.x, item.thing.y);
    if (!look) return;
    const std::int32_t x = item.thing.x, y = item.thing.y;
    // A copy, because the cut below replaces entries and the look in the index has to stay as it
    // is.
    std::vector<std::uint16_t> layers(look->path_words.begin(), look->path_words.end());
    const std::size_t l = layers.size();
    const StreetOpts& o = in.opts;
    // Decides whether the building is shown whole. Non-zero density, centre drawing switched off
    // or a street tile settle it at once; otherwise the position within the block and the options
    // choose how many layers remain.
    bool full = look->density != 0 || !o.centre_draw || look->kind == formats::save::city::tile_kind::STREET;
    std::int64_t n = 0;
    const std::int32_t cm = sim::world::in_block(x), rm = sim::world::in_block(y);
    const bool rim = cm < 1 || cm > 3 || rm < 1 || rm > 3;
    if (!full) {
      if (o.centre_mode == 2) {
        n = rim ? 1 : 0;
      } else {
        // The reference point is the same for all tiles of a block, so they are cut together: x =
        // 12 with cm = 2 gives 10 * 96 + 240 = 1200, the middle of tile 12.
        const std::int64_t X = std::int64_t{x - cm} * 96 + 240, Y = std::int64_t{y - rm} * 96 + 240;
        const bool m1 = o.centre_mode == 1;
        // Mode 1 turns the comparison round, so that one set of tests serves both directions.
        auto beyond = [m1](std::int64_t p, std::int64_t q) { return m1 ? p < q : p > q; };
        std::int64_t cut = 0;
        if (!o.extended) {
          full = !(beyond(o.top.a, X) && beyond(Y, o.top.b));
        } else {
          // In the extended form a block is cut only between the top and bottom bounds. Past the
          // three-quarter bound cut becomes 1, and past the seven-eighths bound as well it becomes
          // 2.
          full = !((beyond(o.top.a, X) || beyond(Y, o.top.b)) && beyond(X, o.bottom.a) && beyond(o.bottom.b, Y));
          if (!full && (beyond(o.three_quarter.a, X) || beyond(Y, o.three_quarter.b)))
            cut = 1 + ((beyond(o.seven_eighths.a, X) || beyond(Y, o.seven_eighths.b)) ? 1 : 0);
        }
        // Tiles towards one corner of the block's inner 3 x 3 keep more layers: cut = 1 on the
        // tile cm = 3, rm = 1 gives n = 3, while a rim tile has n = 1 whatever the cut.
        const std::int64_t bonus = (cm == 3 && rm == 1) ? 2 : ((cm == 3 && rm == 2) || (cm == 2 && rm == 1)) ? 1 : 0;
        n = rim ? 1 : cut + bonus;
      }
    }
    // The layers drawn: 0 to top.
    std::int64_t top = static_cast<std::int64_t>(l) - 1;
    bool single_cut = false;
    if (!full) {
      if (l >= 2) {
        // Limiting k to l - 2 means a cut building loses at least its last layer. With l = 6 and n
        // = 1, layer 1 is replaced by path_e and layers 2 to 5 are left out; n = 9 would give k =
        // 4.
        const std::int64_t k = std::min<std::int64_t>(n, std::int64_t(l) - 2);
        const std::uint16_t repl = k == 0 ? look->path_10 : look->path_e;
        // 0xFFFF means there is no replacement, and the layer's own location stays.
        if (repl != 0xFFFF) layers[std::size_t(k)] = repl;
        top = k;
        single_cut = k == 0;
      } else if (l == 1) {
        single_cut = true;
        // A single layer cannot be shortened, only exchanged for path_10. That happens on inner
        // tiles when n is 0, or when bit 0x80 of b_6 is set on a kind other than 12; a missing
        // path_10 or a Kind8 body with business 10 prevents it.
        const bool keep_first = n != 0 && !(look->kind != 12 && (look->b_6 & 0x80));
        if (!keep_first) {
          bool kind8 = false;
          if (look->kind == formats::save::city::tile_kind::GROUP && look->tile)
            if (const auto* k8 = std::get_if<formats::save::city::body::Kind8>(&look->tile->body))
              kind8 = k8->business == 10;
          if (!(rim || look->path_10 == 0xFFFF || kind8)) layers[0] = look->path_10;
        }
      }
    }
    if (l == 0) return;
    const bool special =
        look->kind >= 1 && look->kind <= 10 && look->lit && (look->building_bits == 1 || look->building_bits == 2);
    const std::uint32_t view_variant = g.mirrored ? 1 : 0;
    // For a special building the lowest layer uses variant 2 or 3, from building_bits 1 or 2.
    // Otherwise the variant just follows the mirroring.
    const std::uint32_t ground = special ? std::uint32_t(look->building_bits) + 1 : view_variant;
    struct Entry {
      std::uint32_t location, variant;
      std::int32_t raise;
    };
    std::vector<Entry> entries;
    const auto& tail = art().locations.tail_words;
    // Entries are collected from the top down and drawn in reverse. An overlay is pushed before
    // its layer, so it is painted after it and lies over it.
    for (std::int64_t j = top; j >= 0; --j) {
      const std::int32_t raise = std::size_t(j) < look->path_bytes.size() ? look->path_bytes[std::size_t(j)] : 0;
      if (!single_cut && j <= 7 && (look->path_12 >> j & 1)) {
        std::optional<std::uint16_t> overlay;
        // The overlay is chosen by the full layer count, even for a cut building. With l = 5,
        // layer 0 takes tail[1], layers 1 and 2 take tail[2], layer 3 takes tail[3] and layer 4
        // has none.
        const std::int64_t L = std::int64_t(l);
        if (j == 0) overlay = tail[1];
        else if (j < L - 2) overlay = tail[2];
        else if (j == L - 2) overlay = tail[3];
        if (overlay) entries.push_back({*overlay, 0, raise});
      }
      entries.push_back({layers[std::size_t(j)], j == 0 ? ground : view_variant, raise});
    }
    if ((full || top > 0) && special) draw_location(c(), art(), tail[0], 0, item.col, item.row, g);
    // Effects on this tile with variant 0 are drawn before the layers, so the building covers
    // them.
    if (look->building_bits == 2) {
      const auto& effects = in.world.markers.effects;
      for (std::size_t i = 0; i < effects.size(); ++i) {
        const auto& e = effects[i];
        if (e.pos.x != x || e.pos.y != y || e.variant != 0) continue;
        draw_effect(c(), art(), effect_drawable(i, e), in.map, item.col, item.row, g);
      }
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      draw_location(c(), art(), it->location, std::min<std::uint32_t>(it->variant, 3), item.col, item.row - it->raise, g);
  }

  void overlay(const Item& item) {
    const auto look = in.index.get(in.world, item.thing.x, item.thing.y);
    if (!look) return;
    const auto& table = art().locations.value_lists[2];
    if (look->b_6 >= table.size()) return;
    draw_location(c(), art(), table[look->b_6], g.mirrored ? 1 : 0, item.col, item.row, g);
  }

  void trace_person(const Drawable& d, std::int32_t ax, std::int32_t ay) {
    const auto& path = TVN_STREET_PEOPLE.value();
    if (!path || people_failed) return;
    // The file is opened for the first person traced and kept for the rest of the walk. A failed
    // open is remembered, so it is not tried again for each person.
    if (!people_trace) {
      people_trace = std::make_unique<std::ofstream>(*path, std::ios::app);
      if (!*people_trace) {
        people_failed = true;
        return;
      }
    }
    *people_trace << d.game_id << ' ' << int(d.kind) << ' ' << d.x << ' ' << d.y << ' '
                  << int(static_cast<std::uint8_t>(d.sub_x)) << ' ' << int(static_cast<std::uint8_t>(d.sub_y)) << ' '
                  << d.sprite << ' ' << int(d.heading) << ' ' << int(d.frame) << ' ' << int(d.back_heading) << ' ' << int(d.anim)
                  << ' ' << ax << ' ' << ay << '\n';
  }

  void person(const Drawable& d, std::int32_t ax, std::int32_t ay) {
    trace_person(d, ax, ay);
    const auto& p = art().people;
    if (d.anim >= p.anims.size()) return;
    const auto& dirs = p.anims[d.anim].directions;
    if (dirs.empty()) return;
    std::size_t dir = g.mirrored ? d.back_heading : d.heading;
    // An unknown direction or frame falls back to the first one, so the person still appears; an
    // unknown look or animation draws nothing.
    if (dir >= dirs.size()) dir = 0;
    const auto& frames = dirs[dir];
    if (frames.empty()) return;
    std::size_t fr = d.frame;
    if (fr >= frames.size()) fr = 0;
    if (d.sprite >= p.looks.size()) return;
    const auto& look = p.looks[d.sprite];
    // A person is assembled from parts sharing one anchor. The look picks a variant for the part's
    // slot, and the sprite number is that variant's base plus the part's offset: base 1200 and
    // offset 7 give sprite 1207. A part without a valid sprite is left out alone.
    for (const auto& part : frames[fr].parts) {
      if (part.slot > 24) continue;
      const auto& bases = p.bases[part.slot];
      const std::uint8_t variant = look[part.slot];
      if (variant >= bases.size()) continue;
      const std::uint64_t s = std::uint64_t{bases[variant]} + part.offset;
      if (s >= p.sprites.size()) continue;
      place_sprite(c(), p.sprites[std::size_t(s)], Src::person(static_cast<std::uint32_t>(s)), ax, ay);
    }
  }

  void vehicle(const Drawable& d, std::int32_t ax, std::int32_t ay) {
    const auto& types = art().vehicles.types;
    if (d.sprite >= types.size()) return;
    const auto& anims = types[d.sprite].anims;
    if (d.action >= anims.size()) return;
    const auto& dirs = anims[d.action].directions;
    const std::size_t dir = g.mirrored ? d.back_heading : d.heading;
    // Unlike for people, a direction or frame out of range draws nothing here.
    if (dir >= dirs.size() || d.frame >= dirs[dir].size()) return;
    for (std::uint16_t s : dirs[dir][d.frame].sprites) vehicle_sprite(c(), art(), s, ax, ay);
  }

  void shadow(const Drawable& d, const Item& item) {
    // Kinds from 16 up share one shadow sprite and kind 5 has none. The rest use the first sprite
    // of the first frame of animation 1 in the current direction, so the shadow does not follow
    // the object's own animation.
    if (d.kind >= 16) {
      const auto [ax, ay] = anchor(in.map, d, item.col, item.row, g, false);
      place_sprite(c(), art().shadow, Src::shadow(), ax, ay);
      return;
    }
    if (d.kind == 5) return;
    const auto& types = art().vehicles.types;
    if (d.sprite >= types.size() || types[d.sprite].anims.size() < 2) return;
    const auto& dirs = types[d.sprite].anims[1].directions;
    const std::size_t dir = g.mirrored ? d.back_heading : d.heading;
    if (dir >= dirs.size() || dirs[dir].empty() || dirs[dir][0].sprites.empty()) return;
    const auto [ax, ay] = anchor(in.map, d, item.col, item.row, g, false);
    vehicle_sprite(c(), art(), dirs[dir][0].sprites.front(), ax, ay);
  }

  void drawable(std::size_t index, const Item& item) {
    if (item.drawable >= objects.items.size()) return;
    const Drawable& d = objects.items[item.drawable];
    // This is the item's kind, where 4 marks a shadow. It is separate from the object's kind
    // tested below, where 4 is an effect.
    if (item.kind == 4) {
      shadow(d, item);
      return;
    }
    const auto [ax, ay] = anchor(in.map, d, item.col, item.row, g, true);
    const auto& list = marks[index].sprites;
    // Marks are recorded in list order but drawn in reverse, so the first lies on top of the
    // others. They all go out before the object, which therefore covers them.
    for (std::uint16_t s : list) c().mark_sprites.push_back(MarkSprite{std::uint32_t(index), s, ax, ay});
    for (auto it = list.rbegin(); it != list.rend(); ++it) vehicle_sprite(c(), art(), *it, ax, ay);
    if (d.kind == 4) draw_effect(c(), art(), d, in.map, item.col, item.row, g);
    else if (d.kind < 15) vehicle(d, ax, ay);
    else person(d, ax, ay);
  }
};

std::string src_text(const Src& s) {
  switch (s.kind) {
    case Src::Kind::Piece:
      return base::cat("piece ", s.n);
    case Src::Kind::Vehicle:
      return base::cat("veh ", s.n);
    case Src::Kind::Person:
      return base::cat("people ", s.n);
    case Src::Kind::Shadow:
      return "shadow";
    case Src::Kind::Damage:
      return base::cat("damage ", s.n, " ", s.index);
  }
  return {};
}

void draws_trace(const std::vector<Op>& ops) {
  const auto& path = TVN_STREET_DRAWS.value();
  if (!path) return;
  std::ofstream out(*path, std::ios::app | std::ios::binary);
  if (!out) {
    std::fputs(base::cat("TVN_STREET_DRAWS: cannot write ", *path, "\n").c_str(), stderr);
    return;
  }
  // The text is gathered in memory first, so the file gets it in one write instead of one per
  // operation.
  std::ostringstream text;
  for (const Op& op : ops) {
    text << op.x << ' ' << op.y << ' ' << op.w << ' ' << op.h << ' ' << src_text(op.src);
    if (op.anchor) text << " anchor " << op.anchor->first << ' ' << op.anchor->second;
    text << '\n';
  }
  out << text.str();
}

}  // namespace

Frame draw(const DrawInputs& in) { return draw_with(in, STREET_DEBUG.on()); }

Frame draw_with(const DrawInputs& in, bool debug_on) {
  Canvas& c = in.canvas;
  const StreetView& v = in.view;
  if (c.zoom) c.zoom->frame_start();
  // blit only appends, and flush leaves the old list in place when no pick ids are kept, so the
  // previous frame must be emptied here.
  c.ops.clear();
  c.rects.clear();
  c.mark_sprites.clear();

  const auto t0 = Clock::now();
  const std::int32_t cols = (v.w >> 5) + 7, rows = (v.h >> 5) + 5;
  // One pixel less than the view's y, matching the phase in picture_grid; a change to one of them
  // needs the same change in the other.
  const std::int32_t vy = gfx::wrap32(std::int64_t{v.y} - 1);
  Frame f;
  // The debug output counts objects over the entire city, so the gathering is not limited to the
  // visible rectangle.
  if (debug_on) {
    f.objects = objects_where(in.world, sim::world::tiles_across(in.world.city_width()), sim::world::tiles_across(in.world.city_height()), Filter::every());
  } else {
    const TileRect r = collect_rect(v.x, vy, cols, rows, v.mirrored);
    f.objects = objects_where(in.world, in.index.width, in.index.height, Filter::rect(r.x0, r.y0, r.x1, r.y1));
  }
  const auto t1 = Clock::now();
  f.items = collect(in.world, in.index, f.objects, v.x, vy, cols, rows, v.mirrored, std::nullopt, in.notes);
  const auto t2 = Clock::now();
  if (debug_on) {
    std::string out = base::cat(debug_counts(f.items, f.objects), "\n");
    std::size_t shown = 0;
    for (const Item& i : f.items) {
      // Lists at most 20 items of kind 0.
      if (i.kind != 0 || shown >= 20) continue;
      ++shown;
      if (i.drawable >= f.objects.items.size()) continue;
      const Drawable& d = f.objects.items[i.drawable];
      out += base::cat("  ", debug(d.thing), " class ", base::hex(d.kind), " pos ", d.x, ",", d.y, " sub ",
                       int(static_cast<std::uint8_t>(d.sub_x)), ",", int(static_cast<std::uint8_t>(d.sub_y)), " look ",
                       d.sprite, " anim ", int(d.anim), " dir ", int(d.heading), " frame ", int(d.frame), "\n");
    }
    std::fputs(out.c_str(), stderr);
  }
  const PictureGrid g = picture_grid(v);

  // One entry per item, left empty for tiles and shadows, so that the drawing walk can look marks
  // up by item index.
  std::vector<Marks> marks(f.items.size());
  MarkStates states;
  std::vector<ObjId> order;
  for (std::size_t i = 0; i < f.items.size(); ++i) {
    const Item& item = f.items[i];
    if (item.kind == 4 || item.thing.tag == Thing::Tag::Tile || item.drawable >= f.objects.items.size()) continue;
    marks[i] = street::marks(in.art, f.objects.items[item.drawable], states, in.opts);
    if (const auto& s = marks[i].state) {
      // The insertion reports true only the first time an object is seen. A later state replaces
      // the value, yet the object keeps its first place in order.
      if (states.insert_or_assign(s->first, s->second).second) order.push_back(s->first);
    }
  }
  c.mark_states.clear();
  for (ObjId id : order) c.mark_states.emplace_back(id, states.at(id));
  const auto t3 = Clock::now();

  Pass pass{in, g, f.items, f.objects, marks, nullptr, false};
  for (std::size_t i = f.items.size(); i-- > 0;) {
    const Item& item = f.items[i];
    // Ids start at 1 because 0 means that nothing was drawn at a pixel; id n stands for items[n -
    // 1].
    c.pick = static_cast<std::uint32_t>(i + 1);
    if (item.thing.tag == Thing::Tag::Tile) {
      // Tile items of kinds 2 and 5 are buildings and kind 7 an overlay; other tile kinds put
      // nothing on the canvas.
      if (item.kind == 2 || item.kind == 5) pass.building(item);
      else if (item.kind == 7) pass.overlay(item);
      continue;
    }
    pass.drawable(i, item);
  }
  // Closes the trace file, which writes out what is still buffered.
  pass.people_trace.reset();
  const auto t4 = Clock::now();
  if (QZ_STREET_TIMING.on()) {
    const std::string line = base::cat("street-stage ", v.w, "x", v.h, " items=", f.items.size(),
                                       " objects=", f.objects.items.size(), " objects=", base::fixed(ms(t1 - t0), 3),
                                       "ms tile_collect_sort=", base::fixed(ms(t2 - t1), 3), "ms marks=",
                                       base::fixed(ms(t3 - t2), 3), "ms blit_clip=", base::fixed(ms(t4 - t3), 3), "ms\n");
    std::fputs(line.c_str(), stderr);
  }
  // Has to come before flush, which empties the operation list when pick ids are kept.
  draws_trace(c.ops);
  c.flush(in.art);
  return f;
}

}  // namespace game::views::street
