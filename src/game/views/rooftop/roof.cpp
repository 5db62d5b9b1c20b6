/*
 * Draws the rooftop view at 20 pixels a tile. draw_layers gathers the frame's facts into a Frame1
 * and paints back to front: tinted roofs with their marks, moving objects while the game runs,
 * block edges, then the mark, label, hover and drag outlines. Tile tints come from the caller's
 * layers first and then from the overlay chain, whose lot-based overlays end in plot_colour. The
 * chain and Frame1 share lazily built block records. The view only reads the Roof state, so expiry
 * times are tested again here without being reset.
 */
#include "game/views/rooftop/roof.hpp"

#include <algorithm>
#include <unordered_set>

#include "formats/save/city.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/rooftop/art.hpp"
#include "game/views/street/gather.hpp"
#include "game/views/street/tile_index.hpp"
#include "sim/map/plan_overlay.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace game::views::rooftop {

namespace {

using sim::world::object::Class;
namespace po = sim::map::plan_overlay;

// Rounds down for negative values, so a view starting at pixel -1 begins with tile -1, where the
// frame pieces belong.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A set of exact tiles, unlike the plan's set, which widens each tile to its block.
struct TileSet {
  std::unordered_set<std::uint64_t> s;
  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
  }
  explicit TileSet(const std::vector<plan::TilePos>& t) {
    for (auto [x, y] : t) s.insert(key(x, y));
  }
  bool has(std::int64_t x, std::int64_t y) const { return s.contains(key(x, y)); }
};

// Returns a changed copy, since the art's own table serves the rest of the frame. Entry 0 is left
// as it is.
gfx::Colours recoloured(const gfx::Colours& c, std::uint8_t slot) {
  gfx::Colours t = c;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = gfx::gang_colour::recolour_rgb(c[i], slot);
  return t;
}

void outline(gfx::Frame& f, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t c) {
  f.fill(x, y, w, 1, c);
  f.fill(x, y + h - 1, w, 1, c);
  f.fill(x, y, 1, h, c);
  f.fill(x + w - 1, y, 1, h, c);
}

// The facts one draw call needs for each tile and object. It holds references to the caller's
// objects and so must not outlive that call.
struct Frame1 {
  const Roof& r;
  gfx::Frame& f;
  const gfx::Art& art;
  const RoofArt& ra;
  const sim::world::World& w;
  std::uint32_t overlays;
  std::int32_t mode = 0, filter = -1;
  std::uint32_t p = 0;  // the player's gang slot
  std::optional<std::uint32_t> p_obj{};
  std::uint8_t b = 0;  // its slot byte
  // Colour slot by gang index, with 4 or 8 entries; its size is also the limit for valid gang
  // numbers below.
  std::vector<std::uint8_t> slots{};
  // Stays null unless an overlay that needs lots is on, and chain_rule then falls back to
  // whole-block colours.
  std::shared_ptr<po::LazyBlocks> records{};
  std::shared_ptr<const sim::world::map::Map> map{};

  void sprite(const gfx::Colours& t, const std::vector<formats::spr::Sprite>& sheet, std::int64_t n, std::int32_t x,
              std::int32_t y) {
    // Numbers outside the sheet draw nothing, so callers need not know how many sprites were
    // loaded.
    if (n >= 0 && static_cast<std::size_t>(n) < sheet.size()) f.sprite(t, sheet[static_cast<std::size_t>(n)], x, y);
  }

  // The chain rule of one colour-plane overlay for a selected tile.
  std::optional<std::uint8_t> chain_rule(const plan::Chain& c, std::uint8_t n, std::int32_t tx, std::int32_t ty,
                                         std::uint8_t k, const formats::save::city::Tile& t) {
    const std::size_t block = static_cast<std::size_t>(sim::world::block_of(ty)) * static_cast<std::size_t>(w.city_width()) +
                              static_cast<std::size_t>(sim::world::block_of(tx));
    // Overlays 1 and 5 colour the block as a whole, leaving tiles of kind 0 bare. The others go on
    // to look up a single lot.
    if (n == 1 || n == 5) return k != 0 ? c.rest(block, n) : std::nullopt;
    if (k < 1 || k > 10) return std::nullopt;
    if (!records || records->size() == 0) return c.rest(block, n);
    std::int32_t ax = tx, ay = ty;
    if (k == 3 || k == 9) {
      // These kinds take their colour from another tile of the same block, at offset a, b. Offsets
      // outside 0 to 4 are ignored and the tile stands for itself.
      if (t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4) ax = sim::world::block_corner(tx) + t.a, ay = sim::world::block_corner(ty) + t.b;
    } else if (k == 8) {
      if (!map) return std::nullopt;
      // Kind 8 takes the colour of the tile that guard_tile gives for it, which needs the place
      // map.
      std::tie(ax, ay) = po::guard_tile(*map, tx, ty);
    }
    if (ax < 0 || ay < 0) return std::nullopt;
    const std::int32_t px = sim::world::in_block(ax), py = sim::world::in_block(ay);
    // Lots fill the inner 3 by 3 tiles of a block, at positions 1 to 3. Position (2, 3) is lot 3 *
    // 2 + 1 = 7, and the outer ring has none.
    if (px < 1 || px > 3 || py < 1 || py > 3) return std::nullopt;
    const std::size_t ab = static_cast<std::size_t>(sim::world::block_of(ay)) * static_cast<std::size_t>(w.city_width()) +
                           static_cast<std::size_t>(sim::world::block_of(ax));
    if (ab >= records->size()) return std::nullopt;
    return plot_colour(n, records->at(static_cast<std::uint32_t>(ab)).lots[static_cast<std::size_t>(3 * (py - 1) + (px - 1))],
                       b, mode, filter);
  }

  // Draws at most one building mark, chosen by tile kind, and then a hot spot icon over it when
  // overlay bit 0x40 is on. Buildings of kinds ILLEGAL and GROUP are marked once, on the block's
  // centre tile.
  void marks(std::int32_t tx, std::int32_t ty, std::int32_t sx, std::int32_t sy, const formats::save::city::Tile& t) {
    const auto& hq = ra.hq_sprites;
    const std::size_t block = static_cast<std::size_t>(sim::world::block_of(ty)) * static_cast<std::size_t>(w.city_width()) +
                              static_cast<std::size_t>(sim::world::block_of(tx));
    const std::size_t tile = static_cast<std::size_t>(sim::world::tile_in_block(tx, ty));
    const auto* link = w.tile_links.find(block, tile);
    const std::optional<std::uint32_t> target = link ? link->controller.to() : std::nullopt;
    const bool centre = sim::world::in_block(tx) == 2 && sim::world::in_block(ty) == 2;
    if (t.kind == formats::save::city::tile_kind::ILLEGAL && centre) {
      if (const auto* k2 = std::get_if<formats::save::city::body::Kind2>(&t.body)) {
        // The first four gangs have their knowledge as bits in the building itself; higher slots
        // ask knows_at.
        const bool knows = p < 4 ? (k2->building.bits_28 >> p & 1) != 0
                                 : sim::map::gang_bits::knows_at(w, static_cast<std::int16_t>(tx),
                                                                 static_cast<std::int16_t>(ty), p);
        if (knows && target && *target < w.objects.size()) {
          std::optional<std::uint32_t> o = target;
          // A gangster in control is replaced by his gang. target keeps the direct controller,
          // which the test for sprite 38 needs.
          if (w.objects[*o].cls == Class::Gangster) {
            auto l = sim::world::person_links::gang_link(w.objects[*o]);
            o = l ? l->to() : std::nullopt;
          }
          if (o && *o < w.objects.size() && w.objects[*o].cls == Class::Gang)
            if (const auto* g = w.objects[*o].data.get<Class::Gang>(); g && g->gang_index < slots.size()) {
              std::uint8_t s = slots[g->gang_index];
              // With more than four gangs, slots 4 to 7 use the sprite of slot 0 with a recoloured
              // table.
              const bool re = w.gang_count() > 4 && s >= 4 && s <= 7;
              const gfx::Colours table = re ? recoloured(art.colours, s) : art.colours;
              const std::uint8_t sl = re ? 0 : s;
              // Slot 2 gives sprite 11 for business 10 and 36 for others; a recoloured slot gives
              // 9 or 34.
              std::int64_t n = k2->k2.business == 10 ? 9 + sl : 34 + sl;
              // Sprite 38 stands in when the player's gang object is itself the controller;
              // control through a gangster keeps the slot's sprite.
              if (k2->k2.business != 10 && !re && p_obj && *target == *p_obj) n = 38;
              sprite(table, hq, n, sx, sy);
            }
        }
      }
    } else if (t.kind == formats::save::city::tile_kind::LEGAL || t.kind == formats::save::city::tile_kind::HOUSES) {
      if (target && p_obj && *target == *p_obj) sprite(art.colours, hq, 38, sx, sy);
    } else if (t.kind == formats::save::city::tile_kind::GROUP && centre) {
      if (const auto* k8 = std::get_if<formats::save::city::body::Kind8>(&t.body)) {
        // Sprite by business number. The -1 for business 10 means no icon, and the size test keeps
        // larger numbers out of the table.
        static constexpr std::int32_t ICONS[13] = {21, 28, 24, 31, 25, 22, 27, 23, 33, 29, -1, 32, 26};
        if (k8->business < 13 && ICONS[k8->business] >= 0) sprite(art.colours, hq, ICONS[k8->business], sx, sy);
      }
    }
    if (overlays & 0x40) {
      const std::uint8_t hot_spots = t.base.hot_spots;
      // One icon per tile, the first matching bit in this order: a value of 3 has bits 1 and 2 set
      // and shows sprite 7.
      const std::int64_t n = hot_spots & 2 ? 7 : hot_spots & 1 ? 6 : hot_spots & 4 ? 5 : hot_spots & 0x40 ? 4 : -1;
      if (n >= 0) sprite(art.colours, hq, n, sx, sy);
    }
  }

  void centred(const gfx::Colours& t, const std::vector<formats::spr::Sprite>& sheet, std::int64_t n, std::int32_t x,
               std::int32_t y) {
    if (n < 0 || static_cast<std::size_t>(n) >= sheet.size()) return;
    const auto& s = sheet[static_cast<std::size_t>(n)];
    // Taking off the sprite's own offset centres its pixel box on the point. An odd width is
    // rounded up, so 5 pixels start 3 to the left.
    f.sprite(t, s, x - (s.width + 1) / 2 - s.x_offset, y - (s.height + 1) / 2 - s.y_offset);
  }

  void person(const street::Drawable& d, std::int32_t x, std::int32_t y, bool hidden) {
    // seen holds one byte per gang for gangs 0 to 3, so gang 2 reads bits 16 to 23. A player in a
    // higher slot has no byte and counts as not having seen anyone.
    const bool seen = p <= 3 && ((d.seen >> (8 * p)) & 0xFF) != 0;
    // The dot depends on the id alone, so a passer-by keeps it from frame to frame: id 35 gives
    // dot 10.
    const std::int64_t passer = 7 + d.game_id % 16;
    const bool busy = (d.state >> 27 & 7) != 0;
    // A member of another gang whom the player has not seen gets a passer-by's dot and so gives
    // nothing away. With no gang, or number 15, the dot is 5 once seen. Known gangs use their
    // slot's dot, recoloured from dot 0 for slots 4 to 7.
    auto gang_rule = [&](std::optional<std::uint32_t> g) {
      if (!g || *g == 15) return centred(art.colours, art.dots, seen ? 5 : passer, x, y);
      const std::uint32_t L = static_cast<std::uint32_t>(slots.size());
      if (std::min(*g, L) != p && !seen) return centred(art.colours, art.dots, passer, x, y);
      if (*g >= L) return centred(art.colours, art.dots, 5, x, y);
      const std::uint8_t s = slots[*g];
      if (w.gang_count() > 4 && s >= 4 && s <= 7) return centred(recoloured(art.colours, s), art.dots, 0, x, y);
      centred(art.colours, art.dots, s, x, y);
    };
    switch (d.kind) {
      case 16: case 25: case 35: case 36:
        if (!hidden && !busy) centred(art.colours, art.dots, passer, x, y);
        return;
      case 17: case 18: case 33:
        if (!hidden && !busy) centred(art.colours, art.dots, 4, x, y);
        return;
      case 19: case 20: case 34:
        if (!hidden && !busy) centred(art.colours, art.dots, 6, x, y);
        return;
      case 26: case 27: case 28: case 29: case 31:
        // The low five bits of show carry the gang number.
        if (!hidden && !busy) gang_rule(d.show & 31);
        return;
      // Here the gang comes from the object's own record, and the busy state is not considered.
      case 30:
        if (!hidden) {
          std::optional<std::uint32_t> g;
          if (d.thing.id < w.objects.size() && w.objects[d.thing.id].cls == Class::Gang)
            if (const auto* r = w.objects[d.thing.id].data.get<Class::Gang>()) g = r->gang_index;
          gang_rule(g);
        }
        return;
      default:
        return;
    }
  }

  void object(const street::Drawable& d, std::int32_t sx, std::int32_t sy, const street::TileIndex& ti) {
    if (d.thing.tag != street::Thing::Tag::Obj) return;
    // Positions inside a tile are in 96ths, so 48 moves the point 10 pixels.
    std::int32_t x = sx + d.sub_x * 20 / 96, y = sy + d.sub_y * 20 / 96;
    const auto* st = ti.saved(w, d.x, d.y);
    // Off the street, people are left out, while the vehicle kinds handled below are drawn all the
    // same.
    const bool hidden = !st || st->kind != formats::save::city::tile_kind::STREET;
    const std::uint32_t dir = d.heading;
    if (d.kind == 8) {
      centred(art.colours, ra.vehicle_sprites, (dir & 1) ? 112 : 113, x - 1, y);
    } else if (d.kind == 12) {
      const std::int64_t g = d.action == 16 ? 64 : d.action == 17 ? 48 : d.action == 18 ? 32 : 80;
      // Each group holds 16 headings, and flipping bit 8 turns the heading half a circle. Action
      // 16 with heading 3 gives 64 + 11 = 75.
      centred(art.colours, ra.vehicle_sprites, g + ((dir % 16) ^ 8), x, y);
    } else if (d.kind == 13) {
      const std::int64_t g = d.action == 14 ? 16 : d.action == 13 ? 96 : 0;
      centred(art.colours, ra.vehicle_sprites, g + ((dir % 16) ^ 8), x, y);
    } else {
      person(d, x, y, hidden);
    }
  }
};

}  // namespace

std::optional<std::uint8_t> plot_colour(std::uint8_t overlay, const sim::map::plan_overlay::LotOverlay& lot,
                                        std::uint32_t b, std::int32_t mode, std::int32_t filter) {
  if (lot.kind == formats::save::city::tile_kind::STREET) return std::nullopt;
  if (overlay == 3) {
    // known_by has a bit per gang and only the first four are asked for; a lot the gang does not
    // know stays uncoloured.
    if (b >= 4 || !(lot.known_by >> b & 1)) return std::nullopt;
    // Guards count in pairs: 4 or 5 guards give ink 2, and from 16 on the inks start over.
    return plan::CLASS_INKS[(lot.guards / 2) % 8];
  }
  if (overlay == 4) {
    if (b >= 4 || !(lot.known_by >> b & 1) || !lot.controlled) return std::nullopt;
    // Steps of 32 choose the ink, so an attitude of 100 gives ink 3. The lot must also be
    // controlled.
    return plan::CLASS_INKS[(lot.attitude / 32) % 8];
  }
  // The two hit tests take a whole block's lots, so this one is put into an otherwise default set
  // and the answer concerns it alone.
  po::Plots one{};
  one[0] = lot;
  if (overlay == 7 && po::controlled_hit(one, static_cast<std::uint32_t>(mode), filter)) return 8;
  if (overlay == 8 && po::building_types_hit(one, filter)) return 8;
  return std::nullopt;
}

// x and y are screen pixels, since the label's own x and y are map pixels. The 2-pixel border and
// the text inset of 3 match the 6 pixels make_label adds to the text size.
void draw_label(gfx::Frame& f, const gfx::Art& art, std::int32_t x, std::int32_t y, const Label& l) {
  f.fill(x, y, l.w, l.h, art.colours[213]);
  f.fill(x + 2, y + 2, l.w - 4, l.h - 4, art.colours[253]);
  f.text_run(art, x + 3, y + 3, l.text, art.colours[134]);
}

void draw_layers(const Roof& r, gfx::Frame& f, const gfx::Art& art, const session::Session& game,
                 std::uint32_t overlays, const plan::Layers& layers, std::uint64_t now) {
  const RoofArt* ra = rooftop::art();
  // Without art the view is blanked, and the return comes before the clip is set, so there is
  // nothing to undo.
  if (!ra) {
    f.fill(r.view_x, r.view_y, r.view_w, r.view_h, art.colours[0]);
    return;
  }
  const sim::world::World& w = game.world;
  f.set_clip(r.view_x, r.view_y, std::int64_t{r.view_x} + r.view_w, std::int64_t{r.view_y} + r.view_h);
  // Inclusive tile range of the view; the - 1 keeps a view that ends exactly on a tile edge from
  // drawing one tile more.
  const std::int64_t tx0 = floor_div(r.origin_x, 20), tx1 = floor_div(std::int64_t{r.origin_x} + r.view_w - 1, 20);
  const std::int64_t ty0 = floor_div(r.origin_y, 20), ty1 = floor_div(std::int64_t{r.origin_y} + r.view_h - 1, 20);
  const TileSet selected(layers.selected), inner(layers.inner), highlight(layers.highlight), area(layers.area),
      secondary(layers.secondary);
  auto blocks_of = [](std::int64_t t, std::int32_t n) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(floor_div(t, 5), -1, std::int64_t{n}));
  };
  // The visible tiles as blocks, with off-map ends held to one block outside the city.
  const plan::BlockRect shown{blocks_of(tx0, w.city_width()), blocks_of(ty0, w.city_height()),
                              blocks_of(tx1, w.city_width()), blocks_of(ty1, w.city_height())};
  const plan::Chain chain = plan::Chain::make_in(w, overlays, plan::CLASS_INKS, game.plan_switches, shown);
  std::vector<std::uint8_t> prot;
  if (layers.protection) prot = plan::protection_colours(w, plan::CLASS_INKS);
  Frame1 fr{r, f, art, *ra, w, overlays};
  plan::player_gang(w, fr.p);
  if ((overlays & 0x3A0) != 0) {
    // The chain's records are reused when it has them, which avoids working out the same blocks
    // twice in a frame.
    fr.records = chain.records ? chain.records : std::make_shared<po::LazyBlocks>(w, fr.p);
    fr.map = w.place_map_shared();
  }
  fr.mode = plan::mode(game.plan_switches), fr.filter = game.plan_switches.filter;
  if (fr.p < w.gang_slots.size()) {
    const std::uint32_t g = w.gang_slots[fr.p].gang;
    // If the slot does not lead to a gang object, p_obj stays empty and the comparisons with a
    // controller fail, so no tile is marked as the player's.
    if (g < w.objects.size() && w.objects[g].cls == Class::Gang) {
      fr.p_obj = g;
      if (const auto* rec = w.objects[g].data.get<Class::Gang>()) fr.b = rec->gang_index;
    }
  }
  const std::size_t L = w.gang_count() > 4 ? 8 : 4;
  // The mask keeps each slot within 0 to 7 or 0 to 3, matching the number of entries.
  for (std::size_t i = 0; i < L; ++i) fr.slots.push_back(w.gang_colours[i] & (L == 8 ? 7 : 3));
  // For cities up to 40 by 32 blocks the frame stands at 200 by 160 tiles, so a smaller map has a
  // band of colour 0 between its edge and the frame.
  const std::int64_t Ww = w.city_width() > 40 || w.city_height() > 32 ? r.map_w : 200;
  const std::int64_t Hw = w.city_width() > 40 || w.city_height() > 32 ? r.map_h : 160;
  const street::TileIndex ti = street::TileIndex::make(w);
  const bool sel_nonempty = !layers.selected.empty();
  for (std::int64_t ty = ty0; ty <= ty1; ++ty)
    for (std::int64_t tx = tx0; tx <= tx1; ++tx) {
      const std::int32_t sx = static_cast<std::int32_t>(r.view_x - r.origin_x + 20 * tx);
      const std::int32_t sy = static_cast<std::int32_t>(r.view_y - r.origin_y + 20 * ty);
      if (tx < 0 || ty < 0 || tx >= r.map_w || ty >= r.map_h) {
        std::optional<std::size_t> piece;
        if (tx == -1 && ty >= 0 && ty < Hw) piece = 0;
        else if (tx == Ww && ty >= 0 && ty < Hw) piece = 1;
        else if (ty == -1 && tx >= 0 && tx < Ww) piece = 2;
        else if (ty == Hw && tx >= 0 && tx < Ww) piece = 3;
        else if (tx == -1 && ty == -1) piece = 4;
        else if (tx == Ww && ty == -1) piece = 5;
        else if (tx == -1 && ty == Hw) piece = 6;
        else if (tx == Ww && ty == Hw) piece = 7;
        if (piece && *piece < ra->borders.size()) f.tile(art.colours, ra->borders[*piece], 20, sx, sy);
        else f.fill(sx, sy, 20, 20, art.colours[0]);
        continue;
      }
      const std::int32_t ix = static_cast<std::int32_t>(tx), iy = static_cast<std::int32_t>(ty);
      const auto look = ti.get(w, ix, iy);
      if (!look || !look->tile) {
        f.fill(sx, sy, 20, 20, art.colours[0]);
        continue;
      }
      std::size_t roof = 0;
      // The last path word picks the location whose roof is shown. With no word, or one beyond the
      // table, roof 0 is used.
      if (!look->path_words.empty() && look->path_words.back() < ra->location_roof.size())
        roof = ra->location_roof[look->path_words.back()];
      const std::uint8_t k = look->tile->kind;
      const std::size_t block = static_cast<std::size_t>(sim::world::block_of(iy)) * static_cast<std::size_t>(w.city_width()) +
                                static_cast<std::size_t>(sim::world::block_of(ix));
      const bool sel = layers.select_all || !sel_nonempty || selected.has(tx, ty);
      std::optional<std::uint8_t> c;
      // The ranking follows the plan's LayerBlocks::colour, tested per tile. One difference is
      // that the lieutenant colour leaves out tiles of kind 0.
      if (highlight.has(tx, ty)) c = 188;
      else if (k != 0 && chain.lieutenant && block < chain.lieutenant->size() && (*chain.lieutenant)[block])
        c = (*chain.lieutenant)[block];
      else if (secondary.has(tx, ty)) c = 174;
      else if (sel && inner.has(tx, ty)) c = 183;
      else if (area.has(tx, ty)) c = 214;
      else if ((sel_nonempty || layers.select_all) && sel && layers.protection && block < prot.size()) c = prot[block];
      else if (sel) {
        // Overlays are tried in CHAIN_ORDER and the first to give a colour ends the search, hiding
        // those after it.
        for (std::uint8_t n : plan::CHAIN_ORDER) {
          if (!chain.has(n)) continue;
          if ((c = fr.chain_rule(chain, n, ix, iy, k, *look->tile))) break;
        }
        // Marks a selected tile that no overlay coloured. The bare sel would not do, as it is also
        // true for an empty selection.
        if (!c && !layers.protection && (layers.select_all || selected.has(tx, ty))) c = 227;
      }
      if (!c) {
        if (roof < ra->roofs.size()) f.tile(art.colours, ra->roofs[roof], 20, sx, sy);
        else f.fill(sx, sy, 20, 20, art.colours[0]);
      } else {
        // The fill has to come before the keyed roof, whose keyed pixels let it show.
        f.fill(sx, sy, 20, 20, art.colours[*c]);
        if (roof < ra->keyed_roofs.size()) f.tile_keyed(art.colours, ra->keyed_roofs[roof], 20, sx, sy);
      }
      fr.marks(ix, iy, sx, sy, *look->tile);
    }
  const bool running = !game.week_box && game.playing();
  // The middle tile of the railway's block column: column 7 gives tile 37.
  const std::int64_t R = 5 * std::int64_t{w.railway_column} + 2;
  if (running) {
    // The search reaches one tile beyond the view on the right and bottom and one row above it,
    // because sprites are centred on their points and may reach into view.
    const auto objs = street::objects_in_rect(w, r.map_w, r.map_h, static_cast<std::int32_t>(tx0),
                                              static_cast<std::int32_t>(ty0 - 1), static_cast<std::int32_t>(tx1 + 1),
                                              static_cast<std::int32_t>(ty1 + 1));
    for (std::int64_t ty = ty0; ty <= ty1 + 1; ++ty)
      for (std::int64_t tx = tx0; tx <= tx1 + 1; ++tx) {
        const std::int32_t sx = static_cast<std::int32_t>(r.view_x - r.origin_x + 20 * tx);
        const std::int32_t sy = static_cast<std::int32_t>(r.view_y - r.origin_y + 20 * ty);
        for (std::uint32_t i : objs.at(static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ty)))
          fr.object(objs.items[i], sx, sy, ti);
      }
    // A pass of its own for kinds 9 and 10, which Frame1::object leaves undrawn. Coming second, it
    // puts them over the other objects, and it is skipped when the railway column is out of view.
    if (tx0 <= R && R <= tx1)
      for (std::int64_t ty = ty0 - 1; ty <= ty1; ++ty) {
        const std::int32_t sx = static_cast<std::int32_t>(r.view_x - r.origin_x + 20 * R);
        const std::int32_t sy = static_cast<std::int32_t>(r.view_y - r.origin_y + 20 * ty);
        for (std::uint32_t i : objs.at(static_cast<std::int16_t>(R), static_cast<std::int16_t>(ty))) {
          const auto& d = objs.items[i];
          const std::int32_t x = sx + d.sub_x * 20 / 96, y = sy + d.sub_y * 20 / 96;
          if (d.kind == 9) fr.centred(art.colours, ra->vehicle_sprites, d.heading != 0 ? 116 : 114, x, y);
          else if (d.kind == 10) fr.centred(art.colours, ra->vehicle_sprites, 118, x, y);
        }
      }
  }
  if (overlays & 0x800) {
    std::shared_ptr<po::LazyBlocks> records = chain.records;
    if (!records) {
      std::uint32_t slot = 0;
      plan::player_gang(w, slot);
      records = std::make_shared<po::LazyBlocks>(w, slot);
    }
    // Limited to real blocks, because the loops below turn bx and by into a block number and an
    // off-map column would point at a block in a neighbouring row.
    const std::int64_t bx0 = std::max<std::int64_t>(0, floor_div(tx0, 5)), bx1 = std::min<std::int64_t>(w.city_width() - 1, floor_div(tx1, 5));
    const std::int64_t by0 = std::max<std::int64_t>(0, floor_div(ty0, 5)), by1 = std::min<std::int64_t>(w.city_height() - 1, floor_div(ty1, 5));
    const auto planes = plan::edge_planes(w, *records, plan::BlockRect{static_cast<std::int32_t>(bx0), static_cast<std::int32_t>(by0),
                                                                       static_cast<std::int32_t>(bx1), static_cast<std::int32_t>(by1)});
    std::vector<std::uint32_t> rgb;
    // Each plane's colour is worked out once, so the block loop just looks it up.
    for (std::size_t j = 0; j < planes.size(); ++j)
      rgb.push_back(plan::plane_rgb(w, static_cast<std::uint32_t>(j), plan::EDGE_INKS, art.colours));
    // Read once so that every block of the frame is drawn in the same phase.
    const std::uint32_t ph = plan::phase();
    // Offset and size of each strip in a 100-pixel block: top, bottom, left, right, then four 2 by
    // 2 corners. Entry i belongs to edge bit 1 << i, so the order must not change. Corners come
    // last and can overwrite the ends of the strips.
    static constexpr std::int32_t PIECES[8][4] = {{0, 0, 100, 2}, {0, 98, 100, 2}, {0, 0, 2, 100}, {98, 0, 2, 100},
                                                  {0, 0, 2, 2},   {0, 98, 2, 2},   {98, 0, 2, 2},  {98, 98, 2, 2}};
    for (std::int64_t by = by0; by <= by1; ++by)
      for (std::int64_t bx = bx0; bx <= bx1; ++bx) {
        const std::size_t blk = static_cast<std::size_t>(by * w.city_width() + bx);
        const std::int32_t sx = static_cast<std::int32_t>(r.view_x - r.origin_x + 100 * bx);
        const std::int32_t sy = static_cast<std::int32_t>(r.view_y - r.origin_y + 100 * by);
        for (int i = 0; i < 8; ++i)
          if (auto j = plan::edge_owner(planes, blk, static_cast<std::uint8_t>(1u << i), ph))
            f.fill(sx + PIECES[i][0], sy + PIECES[i][1], PIECES[i][2], PIECES[i][3], rgb[*j]);
      }
  }
  if (r.mark.active && now < r.mark.expiry) {
    // The two colours swap every 400 units of now, which makes the mark blink.
    const std::uint32_t c = art.colours[(now / 400) % 2 == 0 ? 177 : 182];
    auto ring = [&](std::int32_t X, std::int32_t Y, std::int32_t W, std::int32_t H) {
      // Two nested one-pixel outlines make a ring 2 pixels thick.
      outline(f, X, Y, W, H, c);
      outline(f, X + 1, Y + 1, W - 2, H - 2, c);
    };
    const std::int32_t X = r.view_x - r.origin_x + r.mark.x0, Y = r.view_y - r.origin_y + r.mark.y0;
    const std::int32_t W = r.mark.x1 - r.mark.x0, H = r.mark.y1 - r.mark.y0;
    ring(X, Y, W, H);
    // Style 8 adds a second ring, 20 pixels further in on each side.
    if (r.mark_style == 8) ring(X + 20, Y + 20, W - 40, H - 40);
  }
  // The view's key is sprite 8, set 16 pixels in from the right edge, so it depends on the sheet
  // having at least nine sprites.
  if ((overlays & 0x690) && ra->hq_sprites.size() > 8) {
    const auto& key = ra->hq_sprites[8];
    f.sprite(art.colours, key, r.view_x + r.view_w - key.width - 16, r.view_y);
  }
  if (r.label && now <= r.label->expiry)
    draw_label(f, art, r.view_x - r.origin_x + r.label->x, r.view_y - r.origin_y + r.label->y, *r.label);
  // The hover and the dragged area are already in screen pixels and need no origin, unlike the
  // mark and label above.
  if (r.hover.tag == 1) outline(f, r.hover.x, r.hover.y, r.mark_w, r.mark_h, art.colours[188]);
  if (r.area.active) {
    const auto& a = r.area;
    // The area's corners are inclusive pixels, so one tile from 100 to 119 needs the + 1 to come
    // out 20 wide.
    outline(f, a.x0, a.y0, a.x1 - a.x0 + 1, a.y1 - a.y0 + 1, art.colours[255]);
  }
  // Lifts the view's clip so that it does not cut what is drawn next.
  f.clip_all();
}

}  // namespace game::views::rooftop
