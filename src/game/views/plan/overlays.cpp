/*
 * Turns the overlay flag word and the plan switches into colours per block, and draws what lies
 * over the blocks. toggle edits the word, Chain::make_in builds one plane for each colour overlay
 * that is on, and Chain::rest gives a block's colour from them. draw_overlays then adds edges,
 * icons and the key, reusing the chain's block records when it is given them. The world is changed
 * only by paint_area; the switches belong to the caller, and the blink's start time is the one
 * state kept here.
 */
#include "game/views/plan/overlays.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/rooftop/art.hpp"
#include "sim/map/plan_overlay.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::views::plan {

namespace {

using sim::world::object::Class;

const formats::save::objects::person::Type1F* lieutenant_record(const sim::world::World& w, std::uint32_t id) {
  const auto* o = w.objects.get(id);
  if (!o || o->cls != Class::Lieutenant) return nullptr;
  return o->data.get<Class::Lieutenant>();
}

// Cells are packed row after row without padding, highest bit first. In a grid 10 wide, cell (3,
// 1) is bit 13: byte 1, shifted right by 2. paint_area must use the same order. A cell beyond the
// stored bytes reads as clear.
bool grid_cell(const formats::save::objects::BitGrid& g, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= g.w || y >= g.h) return false;
  const std::int64_t i = x + y * std::int64_t{g.w};
  if (static_cast<std::size_t>(i / 8) >= g.data.size()) return false;
  return (g.data[static_cast<std::size_t>(i / 8)] >> (7 - i % 8) & 1) != 0;
}

}  // namespace

std::uint32_t toggle(std::uint32_t set, std::uint32_t n) {
  if (n == 0) return set & ~OVERLAY_MASK;
  const std::uint32_t bit = overlay_bit(n);
  // A number without a bit leaves the word as it was.
  if (bit == 0) return set;
  if (set & bit) return set & ~bit;
  auto off = [&](std::initializer_list<std::uint32_t> ns) {
    for (std::uint32_t k : ns) set &= ~OVERLAY_BITS[k];
  };
  // The lists may include n itself, since its bit is known to be clear here and is set last. With
  // 3 on, switching 4 on leaves 4 alone of this group.
  if (n == 1 || n == 3 || n == 4 || n == 5) off({1, 3, 4, 5});
  if (n == 7 || n == 8) off({7, 8});
  return set | bit;
}

std::vector<std::uint8_t> listed(std::uint32_t set) {
  std::vector<std::uint8_t> out;
  for (std::uint8_t n : LIST_ORDER)
    if (is_on(set, n)) out.push_back(n);
  return out;
}

std::string overlay_name(std::uint32_t n) {
  // Indexed by overlay number. The zeros at 0 and 2 are not looked up, because both numbers return
  // earlier.
  static constexpr std::uint16_t TIPS[10] = {0, 12, 0, 13, 14, 16, 10, 11, 226, 17};
  if (n == 0 || n > 9) return {};
  if (n == 2) return std::string(formats::tables::ui_text::exe(formats::exe_addr::TERRITORY));
  return std::string(formats::tables::ui_text::tip(TIPS[n]));
}

std::optional<std::uint8_t> block_colour(std::uint8_t overlay, const sim::map::plan_overlay::BlockOverlay& r,
                                         const std::array<std::uint8_t, 8>& inks, std::int32_t filter,
                                         std::int32_t mode) {
  namespace po = sim::map::plan_overlay;
  // Overlays 3, 4 and 5 reduce a record's value to a class from 0 to 7 and take that ink; 7 and 8
  // ignore the inks and mark a hit with palette index 8. No value means this overlay leaves the
  // block to the next plane.
  switch (overlay) {
    case 3:
      if (r.security == 255) return std::nullopt;
      // The lowest bit is dropped, so 8 and 9 both give class 4. The value 255 was taken out
      // above, as it would otherwise pass for class 7.
      return inks[(r.security >> 1) & 7];
    case 4:
      if (!r.known) return std::nullopt;
      return inks[r.attitude >> 5];
    case 5:
      // Whether there is a colour depends on heat, but which colour depends on heat_level.
      if (r.heat == 0) return std::nullopt;
      return inks[r.heat_level >> 5];
    case 7:
      if (po::controlled_hit(r.lots, static_cast<std::uint32_t>(mode), filter)) return 8;
      return std::nullopt;
    case 8:
      if (po::building_types_hit(r.lots, filter)) return 8;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The ends are inclusive, hence the minus 1; an empty city gives an end of -1 and loops over it do
// not run.
BlockRect BlockRect::city(const sim::world::World& w) { return {0, 0, w.city_width() - 1, w.city_height() - 1}; }

// A rectangle wholly outside comes out with its end before its start, which counts as empty:
// columns 12 to 15 in a city 10 wide become 12 to 9.
BlockRect BlockRect::clipped(const sim::world::World& w) const {
  return {std::max(x0, 0), std::max(y0, 0), std::min(x1, w.city_width() - 1), std::min(y1, w.city_height() - 1)};
}

Chain Chain::make(const sim::world::World& w, std::uint32_t set, const std::array<std::uint8_t, 8>& inks,
                   const PlanSwitches& switches) {
  return make_in(w, set, inks, switches, std::nullopt);
}

Chain Chain::make_in(const sim::world::World& w, std::uint32_t set, const std::array<std::uint8_t, 8>& inks,
                     const PlanSwitches& switches, const std::optional<BlockRect>& only) {
  Chain c;
  const std::size_t W = static_cast<std::size_t>(std::max(w.city_width(), 0)),
                    H = static_cast<std::size_t>(std::max(w.city_height(), 0));
  const std::size_t blocks = w.game.city.blocks.size();
  // The plane is stored even when no lieutenant is found, so its presence tells that overlay 6 is
  // on and its 255 entries tell which blocks are in the area.
  if (is_on(set, 6)) {
    Plane p(W * H);
    if (auto lt = selected_lieutenant(w, switches))
      if (const auto* r = lieutenant_record(w, *lt))
        for (std::size_t i = 0; i < p.size(); ++i)
          if (grid_cell(r->grid, static_cast<std::int64_t>(i % W), static_cast<std::int64_t>(i / W))) p[i] = 255;
    c.lieutenant = std::move(p);
  }
  bool need = false;
  for (std::uint8_t n : {3, 4, 5, 7, 8}) need = need || is_on(set, n);
  // Overlay 1 reads the city's blocks directly and needs no records. Overlay 2 has no plane, but
  // its records are made here so that draw_overlays can share them.
  if (need || is_on(set, 2)) {
    std::uint32_t slot = 0;
    player_gang(w, slot);
    c.records = std::make_shared<sim::map::plan_overlay::LazyBlocks>(w, slot);
  }
  const bool whole = !only;
  const BlockRect r = only ? only->clipped(w) : BlockRect{};
  auto shown = [&](std::size_t i) {
    if (whole) return true;
    // Keeps the division below from running with a width of zero.
    if (W == 0) return false;
    const auto bx = static_cast<std::int64_t>(i % W), by = static_cast<std::int64_t>(i / W);
    return bx >= r.x0 && bx <= r.x1 && by >= r.y0 && by <= r.y1;
  };
  const std::int32_t m = mode(switches), f = switches.filter;
  // The order matters because rest() takes the first plane with a colour: a hit of overlay 7 or 8
  // covers the class colours of 1, 3, 4 and 5.
  for (std::uint8_t n : CHAIN_ORDER) {
    if (!is_on(set, n)) continue;
    Plane p(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
      if (!shown(i)) continue;
      // The top three bits choose the ink, so a land value of 100 gives class 3.
      if (n == 1) p[i] = inks[w.game.city.blocks[i].land_value >> 5];
      else if (c.records && i < c.records->size())
        p[i] = block_colour(n, c.records->at(static_cast<std::uint32_t>(i)), inks, f, m);
    }
    // A plane without any colour is kept too, so has() still reports its overlay.
    c.planes.emplace_back(n, std::move(p));
  }
  return c;
}

bool Chain::has(std::uint8_t overlay) const {
  return std::any_of(planes.begin(), planes.end(), [&](const auto& p) { return p.first == overlay; });
}

std::optional<std::uint8_t> Chain::rest(std::size_t block, std::optional<std::uint8_t> only) const {
  for (const auto& [n, p] : planes) {
    if (only && n != *only) continue;
    // A block past the plane's end or without a colour falls through to the next plane.
    if (block < p.size() && p[block]) return p[block];
  }
  return std::nullopt;
}

std::vector<std::vector<std::uint8_t>> edge_planes(const sim::world::World& w) {
  std::uint32_t slot = 0;
  player_gang(w, slot);
  sim::map::plan_overlay::LazyBlocks records(w, slot);
  return edge_planes(w, records, BlockRect::city(w));
}

std::vector<std::vector<std::uint8_t>> edge_planes(const sim::world::World& w,
                                                   sim::map::plan_overlay::LazyBlocks& records,
                                                   const BlockRect& only) {
  const std::size_t n = w.gang_bytes();
  std::vector<std::vector<std::uint8_t>> out(n, std::vector<std::uint8_t>(records.size(), 0));
  const BlockRect r = only.clipped(w);
  const auto W = static_cast<std::size_t>(std::max(w.city_width(), 0));
  for (std::int32_t by = r.y0; by <= r.y1; ++by)
    for (std::int32_t bx = r.x0; bx <= r.x1; ++bx) {
      const std::size_t b = static_cast<std::size_t>(by) * W + static_cast<std::size_t>(bx);
      if (b >= records.size()) continue;
      const auto& edges = records.at(static_cast<std::uint32_t>(b)).edges;
      // Planes beyond the eighth stay zero, as do blocks outside the rectangle.
      for (std::size_t j = 0; j < n && j < 8; ++j) out[j][b] = edges[j];
    }
  return out;
}

std::vector<EdgeRect> edge_rects(std::uint8_t mask) {
  // Bits 0 to 3 are the top, bottom, left and right sides; bits 4 to 7 are the top left, bottom
  // left, top right and bottom right corners. A mask of 5 gives the top and left sides.
  static constexpr EdgeRect RECTS[8] = {{0, 0, 32, 2},  {0, 30, 32, 2}, {0, 0, 2, 32},  {30, 0, 2, 32},
                                        {0, 0, 2, 2},   {0, 30, 2, 2},  {30, 0, 2, 2},  {30, 30, 2, 2}};
  std::vector<EdgeRect> out;
  for (int i = 0; i < 8; ++i)
    if (mask >> i & 1) out.push_back(RECTS[i]);
  return out;
}

std::uint32_t plane_rgb(const sim::world::World& w, std::uint32_t j, const std::array<std::uint8_t, 4>& inks,
                        const std::array<std::uint32_t, 256>& table) {
  if (w.gang_bytes() == 4) return table[inks[w.gang_colours[j & 3] & 3]];
  // With other than four gang bytes, the colour goes through gang_slot_index and may be 0 to 7.
  // Slots 4 to 7 have no ink of their own, so the first ink is recoloured for them.
  const std::uint8_t slot = w.gang_colours[w.gang_slot_index(j) & 7] & 7;
  if (slot < 4) return table[inks[slot]];
  const std::uint32_t base = table[inks[0]];
  const std::uint32_t r = gfx::gang_colour::recolour_rgb(base, slot);
  // An unchanged colour would look like slot 0, so the fixed fallback for the slot is used
  // instead.
  return r != base ? r : EDGE_FALLBACK[slot - 4];
}

std::uint32_t phase() {
  using clock = std::chrono::steady_clock;
  // Set once, on the first call. At 1700 ms the phase is 3, and after 4 seconds it starts again at
  // 0. The steady clock keeps changes of the system time from making it jump.
  static const clock::time_point start = clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
  return static_cast<std::uint32_t>((ms / 500) % 8);
}

std::optional<std::size_t> edge_owner(const std::vector<std::vector<std::uint8_t>>& planes, std::size_t block,
                                      std::uint8_t bit, std::uint32_t phase) {
  const std::size_t n = planes.size();
  // Starting at the phase lets gangs that share a piece take turns. With four planes, of which 1
  // and 3 hold the bit, phases 0 and 1 give plane 1, and 2 and 3 give plane 3. With no planes the
  // loop does not run, so there is no division by zero.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = (phase + k) % n;
    if (block < planes[j].size() && (planes[j][block] & bit)) return j;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> events(const sim::world::World& w, std::size_t block) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return std::nullopt;
  std::optional<std::uint8_t> icon;
  for (std::size_t k = 0; k < 25; ++k) {
    // Visits tiles 0, 5, 10, 15, 20, then 1, 6 and so on. A later flagged tile replaces the icon
    // of an earlier one, so this order decides the result.
    const std::size_t t = 5 * (k % 5) + k / 5;
    if (t >= b->tiles.size()) continue;
    const std::uint8_t f = b->tiles[t].base.hot_spots;
    // Within one tile the first matching flag wins, whatever the order of the bits.
    if (f & 0x02) icon = 7;
    else if (f & 0x01) icon = 6;
    else if (f & 0x04) icon = 5;
    else if (f & 0x40) icon = 4;
  }
  return icon;
}

std::vector<std::uint32_t> lieutenants(const sim::world::World& w, std::uint32_t gang) {
  std::vector<std::uint32_t> out;
  if (gang >= w.gang_slots.size()) return out;
  const auto* g = w.objects.get(w.gang_slots[gang].gang);
  if (!g) return out;
  // Works for any gang slot. The list's order must be kept, because the switches select a
  // lieutenant by position in it.
  for (auto id : g->child_list(sim::world::link_names::LIEUTENANTS_A)) {
    const auto* o = w.objects.get(id);
    if (o && o->cls == Class::Lieutenant && !w.is_dead(id)) out.push_back(id);
  }
  return out;
}

std::optional<std::uint32_t> selected_lieutenant(const sim::world::World& w, const PlanSwitches& switches) {
  std::uint32_t slot = 0;
  if (!player_gang(w, slot)) return std::nullopt;
  const auto l = lieutenants(w, slot);
  if (l.empty()) return std::nullopt;
  // The modulo keeps an old index usable when the list gets shorter: index 5 with three
  // lieutenants selects the third.
  return l[switches.lieutenant % l.size()];
}

bool area_cell(const sim::world::World& w, std::uint32_t lieutenant, std::int64_t x, std::int64_t y) {
  const auto* r = lieutenant_record(w, lieutenant);
  return r && grid_cell(r->grid, x, y);
}

// Gathers the eligible cells first and changes the lieutenant's grid afterwards. A cell needs a
// nonzero presence entry for the player and must not lie in another of the player's lieutenants'
// areas. Since cells are flipped, painting the same rectangle twice under the same conditions
// restores the area.
std::uint32_t paint_area(sim::world::World& w, std::uint32_t lieutenant, std::int32_t x0, std::int32_t y0,
                         std::int32_t x1, std::int32_t y1) {
  std::uint32_t slot = 0;
  std::vector<std::uint32_t> others;
  if (player_gang(w, slot))
    for (auto id : lieutenants(w, slot))
      if (id != lieutenant) others.push_back(id);
  const std::int32_t W = w.city_width(), H = w.city_height();
  // The id must be within the object list before obj_mut is called; the size test also keeps the
  // clamps below valid.
  if (W < 1 || H < 1 || lieutenant >= w.objects.size()) return 0;
  x0 = std::clamp(x0, 0, W - 1), x1 = std::clamp(x1, 0, W - 1);
  y0 = std::clamp(y0, 0, H - 1), y1 = std::clamp(y1, 0, H - 1);
  std::vector<std::pair<std::int32_t, std::int32_t>> cells;
  if (x1 >= x0 && y1 >= y0)
    for (std::int32_t y = y0; y <= y1; ++y)
      for (std::int32_t x = x0; x <= x1; ++x) {
        const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(y) * static_cast<std::size_t>(W) +
                                               static_cast<std::size_t>(x));
        if (!b || b->presence[w.player_gang & 3] == 0) continue;
        if (std::any_of(others.begin(), others.end(), [&](std::uint32_t o) { return area_cell(w, o, x, y); }))
          continue;
        cells.emplace_back(x, y);
      }
  auto& o = w.obj_mut(lieutenant);
  if (o.cls != Class::Lieutenant) return 0;
  auto* r = o.data.get<Class::Lieutenant>();
  if (!r) return 0;
  std::uint32_t n = 0;
  auto& g = r->grid;
  for (auto [x, y] : cells) {
    // The clamps made the coordinates non-negative, so these casts keep their values. Cells that
    // the grid does not hold are neither flipped nor counted.
    if (static_cast<std::uint32_t>(x) >= g.w || static_cast<std::uint32_t>(y) >= g.h) continue;
    const std::uint64_t i = static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(y) * g.w;
    if (i / 8 >= g.data.size()) continue;
    g.data.make_mut()[i / 8] ^= static_cast<std::uint8_t>(0x80 >> (i % 8));
    ++n;
  }
  return n;
}

std::int32_t mode(const PlanSwitches& s) { return std::clamp(s.mode, 0, 2); }
// Wraps where mode() clamps: setting 4 stores 1, while a 4 already in the switches reads as 2.
void set_mode(PlanSwitches& s, std::uint8_t m) { s.mode = m % 3; }
void set_filter(PlanSwitches& s, std::int32_t f) { s.filter = f; }
void set_lieutenant(PlanSwitches& s, std::uint32_t i) { s.lieutenant = i; }

void step_lieutenant(PlanSwitches& s, const sim::world::World& w, std::int32_t d) {
  std::uint32_t slot = 0;
  std::int64_t n = 1;
  // At least 1, so the modulo below is valid; with no lieutenants the index becomes 0.
  if (player_gang(w, slot)) n = std::max<std::int64_t>(static_cast<std::int64_t>(lieutenants(w, slot).size()), 1);
  const std::int64_t v = (static_cast<std::int64_t>(s.lieutenant) + d) % n;
  // The remainder takes the sign of the dividend: stepping back from 0 among three gives -1, which
  // becomes 2.
  s.lieutenant = static_cast<std::uint32_t>(v < 0 ? v + n : v);
}

void draw_overlays(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v, std::uint32_t set) {
  draw_overlays(f, art, w, v, set, nullptr);
}

void draw_overlays(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v, std::uint32_t set,
                   const Chain* chain) {
  const std::int32_t W = w.city_width(), H = w.city_height();
  // Subtracting 31 rounds negative offsets down, so -1 belongs to column -1, not 0, before the
  // limit to the city applies.
  const std::int32_t c0 = std::max<std::int32_t>(v.off_x >= 0 ? v.off_x / 32 : (v.off_x - 31) / 32, 0);
  const std::int64_t last_x = std::int64_t{v.off_x} + v.w - 1, last_y = std::int64_t{v.off_y} + v.h - 1;
  // The last visible pixel decides: offset 40 and width 100 end at pixel 139, so columns 1 to 4
  // are drawn.
  const std::int32_t c1 = static_cast<std::int32_t>(std::min<std::int64_t>(last_x >= 0 ? last_x / 32 : (last_x - 31) / 32, W - 1));
  const std::int32_t r0 = std::max<std::int32_t>(v.off_y >= 0 ? v.off_y / 32 : (v.off_y - 31) / 32, 0);
  const std::int32_t r1 = static_cast<std::int32_t>(std::min<std::int64_t>(last_y >= 0 ? last_y / 32 : (last_y - 31) / 32, H - 1));
  const rooftop::RoofArt* roof = rooftop::art();
  if (is_on(set, 2)) {
    std::shared_ptr<sim::map::plan_overlay::LazyBlocks> records = chain ? chain->records : nullptr;
    if (!records) {
      std::uint32_t slot = 0;
      player_gang(w, slot);
      records = std::make_shared<sim::map::plan_overlay::LazyBlocks>(w, slot);
    }
    const auto planes = edge_planes(w, *records, BlockRect{c0, r0, c1, r1});
    std::vector<std::uint32_t> rgb;
    for (std::size_t j = 0; j < planes.size(); ++j)
      rgb.push_back(plane_rgb(w, static_cast<std::uint32_t>(j), EDGE_INKS, art.colours));
    // Read once, so that every piece of this drawing uses the same phase.
    const std::uint32_t ph = phase();
    // With all bits set, a rectangle's index equals its bit number, which the loop below relies
    // on. Corners come after the sides and are drawn over them.
    const auto rects = edge_rects(0xFF);
    for (std::int32_t by = r0; by <= r1; ++by)
      for (std::int32_t bx = c0; bx <= c1; ++bx) {
        const std::size_t b = static_cast<std::size_t>(by) * static_cast<std::size_t>(W) + static_cast<std::size_t>(bx);
        const std::int32_t sx = v.x - v.off_x + 32 * bx, sy = v.y - v.off_y + 32 * by;
        for (std::size_t i = 0; i < rects.size(); ++i)
          if (auto j = edge_owner(planes, b, static_cast<std::uint8_t>(1u << i), ph))
            f.fill(sx + rects[i].x, sy + rects[i].y, rects[i].w, rects[i].h, rgb[*j]);
      }
  }
  if (is_on(set, 9)) {
    // Without the rooftop art the icon number indexes the dots instead, so it is checked against
    // whichever sheet is used.
    const auto& sheet = roof ? roof->hq_sprites : art.dots;
    for (std::int32_t by = r0; by <= r1; ++by)
      for (std::int32_t bx = c0; bx <= c1; ++bx)
        if (auto s = events(w, static_cast<std::size_t>(by) * static_cast<std::size_t>(W) + static_cast<std::size_t>(bx));
            s && *s < sheet.size())
          f.sprite(art.colours, sheet[*s], v.x - v.off_x + 32 * bx + 6, v.y - v.off_y + 32 * by + 6);
  }
  // The key goes with the overlays coloured by class. Its right edge stays 16 pixels inside the
  // view: a key 100 wide in a view 640 wide starts at 524.
  if ((is_on(set, 1) || is_on(set, 3) || is_on(set, 4) || is_on(set, 5)) && roof && roof->hq_sprites.size() > 8) {
    const auto& key = roof->hq_sprites[8];
    f.sprite(art.colours, key, v.x + v.w - key.width - 16, v.y);
  }
}

}  // namespace game::views::plan
