/*
 * Builds the name balloons over people and the label of a clicked tile, then places and paints
 * them on the street view. Each box is rendered once into palette indices when it is made; drawing
 * recomputes its position from the current view and zoom and converts the indices to colours.
 * Balloons follow the person they name, while the label keeps a fixed map position. All of them
 * share one expiry time, so adding any box prolongs the others and they vanish together.
 */
#include "game/views/street/balloons.hpp"

#include <algorithm>
#include <chrono>

#include "formats/save/city.hpp"
#include "game/gfx/art.hpp"
#include "game/shell/names.hpp"
#include "game/views/street/street.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/week/access.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

using sim::world::object::Class;
using sim::world::object::ObjId;
namespace city = formats::save::city;
namespace person = formats::save::objects::person;

// Milliseconds since the first call, plus SKEW. The steady clock keeps changes of the system time
// from shortening or stretching a balloon's life.
std::uint64_t now_ms() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  return std::uint64_t(ms) + SKEW.load();
}

std::pair<std::string, std::string> names(const sim::world::World& w, ObjId p) {
  const auto* a = w.obj(p).data.actor();
  if (!a) return {};
  const auto& bits = a->bits_24.v;
  const std::size_t at = w.record_shift;
  // The later of the two bytes is checked, which covers both reads below. A record too short for
  // them gives two empty names.
  if (at + 11 >= bits.size()) return {};
  const bool second = (bits[at + 10] & 1) != 0;
  const std::uint8_t group = bits[at + 11] & 0xF;
  auto text = [](std::optional<std::string_view> s) { return s ? std::string(*s) : std::string(); };
  return {text(shell::names::get(a->face, group, 1, second)), text(shell::names::get(a->face_part, group, 2, second))};
}

std::vector<std::uint8_t> boxed(std::int32_t w, std::int32_t h, std::uint8_t frame) {
  if (w < 1 || h < 1) return {};
  std::vector<std::uint8_t> img(std::size_t(w) * std::size_t(h), BALLOON_BACK);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if (y < 2 || y >= h - 2 || x < 2 || x >= w - 2) img[std::size_t(y) * std::size_t(w) + std::size_t(x)] = frame;
  return img;
}

// Borrows the frame's text drawing for an indexed image: the pixels are copied into a temporary
// frame, drawn on as plain palette indices and copied back. An image smaller than w by h is left
// untouched.
void text_into(std::vector<std::uint8_t>& image, std::int32_t w, std::int32_t h, const gfx::Art& art, std::int32_t x,
               std::int32_t y, std::string_view text) {
  if (w < 1 || h < 1 || image.size() < std::size_t(w) * std::size_t(h)) return;
  gfx::Frame f(w, h);
  for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = image[i];
  f.ctext(art.current_font(), BALLOON_TEXT, x, y, text);
  for (std::size_t i = 0; i < f.pixels.size(); ++i) image[i] = static_cast<std::uint8_t>(f.pixels[i]);
}

std::int32_t line_height(const gfx::Art& art) {
  if (art.text_font.empty()) return 12;
  std::int32_t f = 0;
  // The line must hold the glyph that reaches lowest, so the offset counts as well as the height:
  // offset 3 and height 9 need 12 rows.
  for (const auto& g : art.text_font) f = std::max<std::int32_t>(f, std::int32_t{g.y_offset} + g.height);
  return std::max(f, 1);
}

namespace {

const person::Gang* player_record(const sim::world::World& w) {
  if (w.gang_slots.empty()) return nullptr;
  // The index is clamped to the last slot, so an out-of-range player gang still yields a record;
  // only an empty slot list gives null.
  return &sim::week::gang_data(w, std::min<std::uint32_t>(w.player_gang, std::uint32_t(w.gang_slots.size() - 1)));
}

std::uint32_t gang_of(const sim::world::World& w, ObjId p) {
  const auto* h = w.obj(p).data.part<person::HoodBase>();
  return h ? h->flags & 0x1F : 0;
}

}  // namespace

// Makes a two-line balloon without a position, which draw fills in. Members of the player's own
// gang also get a weapon glyph after the second line; it is added before measuring, so the box is
// wide enough for it. A weapon not in the table adds nothing.
Balloon make(const gfx::Art& art, const sim::world::World& w, ObjId p) {
  auto [line1, line2] = names(w, p);
  const Class c = w.obj(p).cls;
  if (c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant) {
    const auto* g = player_record(w);
    if (g && gang_of(w, p) == g->gang_index) {
      const auto* hood = w.obj(p).data.part<person::Hood>();
      const std::uint8_t weapon = hood ? hood->weapon : 0;
      static constexpr std::pair<std::uint8_t, char> GLYPHS[] = {{1, 25}, {2, 26}, {3, 24}, {4, 28},
                                                                 {9, 27}, {10, 23}, {11, 29}};
      for (const auto& [wp, glyph] : GLYPHS)
        if (weapon == wp) line2 += std::string{' ', glyph};
    }
  }
  const gfx::Font font = art.current_font();
  const std::int32_t t1 = gfx::Frame::ctext_width(font, line1), t2 = gfx::Frame::ctext_width(font, line2);
  const std::int32_t f = line_height(art);
  // Sizes are 8-bit values: a line 250 pixels wide or wider wraps.
  const std::int32_t w8 = (std::max(t1, t2) + 6) & 0xFF, h8 = (2 * f + 6) & 0xFF;
  Balloon b;
  b.pixels = boxed(w8, h8, BALLOON_FRAME);
  b.person = p;
  b.w = w8, b.h = h8;
  // The wider line starts right after the 3-pixel border and the other is centred against it. With
  // widths 40 and 61 the box is 67 wide, so the first line starts at (67 - 40 - 6) / 2 + 3 = 13
  // and the second at 3.
  auto place = [&](std::int32_t t, bool wider) { return wider ? 3 : (w8 - t - 6) / 2 + 3; };
  const bool second_wider = t2 >= t1;
  text_into(b.pixels, w8, h8, art, place(t1, !second_wider), 3, line1);
  text_into(b.pixels, w8, h8, art, place(t2, second_wider), f + 3, line2);
  return b;
}

std::uint8_t tile_kind(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return 0;
  const auto* b = w.game.city.blocks.get(std::size_t(sim::world::block_of(y)) * std::size_t(w.city_width()) + std::size_t(sim::world::block_of(x)));
  const std::size_t t = std::size_t(sim::world::tile_in_block(x, y));
  if (!b || t >= b->tiles.size()) return 0;
  return b->tiles[t].kind;
}

namespace {

const city::Tile* tile_of(const sim::world::World& w, std::int64_t x, std::int64_t y) {
  if (!w.on_map(x, y)) return nullptr;
  const auto* b = w.game.city.blocks.get(std::size_t(sim::world::block_of(y)) * std::size_t(w.city_width()) + std::size_t(sim::world::block_of(x)));
  const std::size_t t = std::size_t(sim::world::tile_in_block(x, y));
  if (!b || t >= b->tiles.size()) return nullptr;
  return &b->tiles[t];
}

// Tile bodies without a building yield 0, which reads as known to no gang.
std::uint8_t knowledge(const city::TileBody& body) {
  return std::visit(
      [](const auto& b) -> std::uint8_t {
        if constexpr (requires { b.building; }) return b.building.bits_28;
        else return 0;
      },
      body);
}

}  // namespace

// Names the business on a tile, or Unknown when the tile is off the map, its index is out of range
// or the player's gang lacks the knowledge that kind of tile requires.
std::string label_text(const sim::world::World& w, std::int32_t x0, std::int32_t y0) {
  static const std::string UNKNOWN = "Unknown";
  std::int64_t x = x0, y = y0;
  const city::Tile* t = tile_of(w, x, y);
  if (!t) return UNKNOWN;
  if (t->kind == city::tile_kind::LEGAL || t->kind == city::tile_kind::HOUSES) {
    if (t->a <= 4 && t->b < 5) {
      // These tiles hold, in a and b, the position inside the block of the tile that describes
      // them. A tile at column 3 with a = 1 looks two columns to the left. The moved x and y also
      // serve the checks below.
      x = x - sim::world::in_block(x) + t->a;
      y = y - sim::world::in_block(y) + t->b;
      t = tile_of(w, x, y);
      if (!t) return UNKNOWN;
    }
  }
  const auto* g = player_record(w);
  const std::uint32_t gang = g ? g->gang_index : 0xFF;
  auto knows = [&](const city::TileBody& body) {
    // Gangs 0 to 3 have a bit each in the low nibble of the building's byte, so 5 means gangs 0
    // and 2 know. Gangs 4 to 7 are looked up by position instead, and the 0xFF of a missing player
    // record knows nothing.
    if (gang >= 4) return gang < 8 && sim::map::gang_bits::knows_at(w, std::int16_t(x), std::int16_t(y), gang);
    return ((knowledge(body) & 0xF) >> gang & 1) != 0;
  };
  const auto& rows = w.tables.economics.businesses;
  const auto& starts = w.game.economy.group_starts;
  auto legal = [&](std::int64_t n) -> std::string {
    if (n < 0 || std::uint64_t(n) >= rows.size()) return UNKNOWN;
    return rows[std::size_t(n)].name;
  };
  switch (t->kind) {
    case 1: {
      const auto* k1 = std::get_if<city::body::Kind1>(&t->body);
      // Only the tile at column 2, row 2 of the block needs knowledge; other tiles of this kind
      // show the name regardless.
      if (k1 && sim::world::in_block(x) == 2 && sim::world::in_block(y) == 2 && !knows(t->body)) return UNKNOWN;
      return legal(starts[1]);
    }
    case 2: {
      const auto* k2 = std::get_if<city::body::Kind2>(&t->body);
      const auto& illegal = w.tables.illegal_businesses;
      // This index goes into the separate table of illegal businesses, so it is checked against
      // that table and takes no group start.
      if (!k2 || !knows(t->body) || k2->k2.business >= illegal.size()) return UNKNOWN;
      return illegal[k2->k2.business].name;
    }
    case 3: {
      const auto* k3 = std::get_if<city::body::Kind3>(&t->body);
      return k3 ? legal(k3->k3.business) : UNKNOWN;
    }
    case 6:
      return legal(starts[3]);
    case 7: {
      const auto* k7 = std::get_if<city::body::Kind7>(&t->body);
      return k7 ? legal(std::int64_t{starts[5]} + (k7->v_44[0] & 0xFF)) : UNKNOWN;
    }
    case 8: {
      const auto* k8 = std::get_if<city::body::Kind8>(&t->body);
      return k8 ? legal(std::int64_t{starts[6]} + k8->business) : UNKNOWN;
    }
    case 9:
      return legal(starts[7]);
    case 10:
      return legal(starts[4]);
    case 12:
      return "Alley";
    default:
      return UNKNOWN;
  }
}

// A person's ground position at 96 units a tile, or none if the object is dead, absent, not an
// entity or at a negative tile. The offset in the tile is signed: tile 10 with offset byte 0xF0
// gives 960 - 16 = 944.
std::optional<std::pair<std::int32_t, std::int32_t>> feet(const sim::world::World& w, ObjId o) {
  if (o >= w.objects.size() || w.is_dead(o)) return std::nullopt;
  const auto* e = w.obj(o).data.entity();
  if (!e || e->pos.x < 0 || e->pos.y < 0) return std::nullopt;
  return std::pair{std::int32_t{e->pos.x} * 96 + static_cast<std::int8_t>(e->pos.sx),
                   std::int32_t{e->pos.y} * 96 + static_cast<std::int8_t>(e->pos.sy)};
}

void Balloons::add(Balloon b, std::uint64_t now) {
  list.push_back(std::move(b));
  // The deadline belongs to the whole set, so a new balloon restarts the time of those already up
  // and of the label.
  until = now + BALLOON_MS;
}

void Balloons::clear() {
  list.clear();
  label.reset();
}

void Balloons::show_label(const gfx::Art& art, const sim::world::World& w, const Street& street, std::int16_t tx,
                          std::int16_t ty, std::int32_t px, std::int32_t py, std::uint64_t now) {
  const std::string text = label_text(w, tx, ty);
  const std::int32_t width = gfx::Frame::ctext_width(art.current_font(), text) + 6;
  const std::int32_t height = art.text_font.empty() ? 18 : line_height(art) + 6;
  // The box is centred over the point with its bottom edge on it; draw later raises it by 5
  // pixels.
  const std::int64_t left = std::int64_t{px} - (width >> 1), top = std::int64_t{py} - height;
  const StreetView& v = street.view;
  const std::int64_t X = v.mirrored ? v.x - left : v.x + left;
  const std::int64_t Y = v.mirrored ? v.y - top - 139 : v.y + top + 43;
  Label l;
  // Stored as map axes, a + b gives back X and (b - a) / 2 gives Y, so the label stays on its spot
  // as the view scrolls. With X = 280 and Y = 195, a is -55 and b is 335. An odd X loses one pixel
  // in the halving.
  l.a = gfx::wrap32(X / 2 - Y);
  l.b = gfx::wrap32(X / 2 + Y);
  l.pixels = boxed(width, height, LABEL_FRAME);
  text_into(l.pixels, width, height, art, 3, 3, text);
  l.tile_x = tx, l.tile_y = ty;
  l.w = width, l.h = height;
  label = std::move(l);
  until = now + BALLOON_MS;
}

void Balloons::draw(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const Street& street,
                    std::uint64_t now) {
  if (until < now) {
    clear();
    return;
  }
  // This must come before the loop below, which dereferences feet without a check.
  std::erase_if(list, [&](const Balloon& b) { return !feet(w, b.person); });
  const StreetView& v = street.view;
  for (Balloon& b : list) {
    const auto [fx, fy] = *feet(w, b.person);
    const std::int64_t s = std::int64_t{fx} + fy;
    // The two map axes add up to the horizontal position, and half their difference is the
    // vertical one. The mirrored view negates both and uses its own vertical offset.
    if (!v.mirrored) {
      b.px = gfx::wrap32(s - v.x - (b.w >> 1));
      b.py = gfx::wrap32((std::int64_t{fy} - fx) / 2 - v.y - 88 - b.h);
    } else {
      b.px = gfx::wrap32(v.x - s - (b.w >> 1));
      b.py = gfx::wrap32((std::int64_t{fx} - fy) / 2 + v.y - 184 - b.h);
    }
  }
  // Sorts by top edge, so balloons lower on the screen are painted later and cover those above
  // them.
  for (std::size_t i = 0; i < list.size(); ++i)
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (list[j].py < list[i].py) std::swap(list[i], list[j]);
  const gfx::Clip saved = f.clip;
  f.set_clip(street.area_x, street.area_y, std::int64_t{street.area_x} + street.area_w,
             std::int64_t{street.area_y} + street.area_h);
  const Offsets& o = street.offsets;
  auto map = [&](std::int64_t start, std::int64_t origin, std::int64_t sv, std::int64_t val) {
    // Zoom is in quarters, so z = 4 is full size. The shift rounds to the nearest pixel with
    // halves going down: z = 6 and a distance of 3 is 4.5 and gives 4.
    return start - origin - ((2 - std::int64_t{o.z} * (val + sv)) >> 2);
  };
  auto mx = [&](std::int64_t val) { return map(street.area_x, o.ox, o.sx, val); };
  auto my = [&](std::int64_t val) { return map(street.area_y, o.oy, o.sy, val); };
  auto put = [&](const std::vector<std::uint8_t>& px, std::int32_t w8, std::int32_t h8, std::int64_t x, std::int64_t y) {
    if (px.size() < std::size_t(std::max(w8, 0)) * std::size_t(std::max(h8, 0))) return;
    for (std::int32_t r = 0; r < h8; ++r) {
      const std::int64_t Y = y + r;
      if (Y < f.clip.y0 || Y >= f.clip.y1) continue;
      for (std::int32_t c = 0; c < w8; ++c) {
        const std::int64_t X = x + c;
        if (X < f.clip.x0 || X >= f.clip.x1) continue;
        f.pixels[std::size_t(Y) * std::size_t(f.width) + std::size_t(X)] = art.colours[px[std::size_t(r) * std::size_t(w8) + std::size_t(c)]];
      }
    }
  };
  for (Balloon& b : list) {
    // Only the bottom centre is scaled, then the unscaled size is taken off. The text keeps its
    // size at any zoom and the balloon stays over its person.
    b.wx = gfx::wrap32(mx(std::int64_t{b.px} + (b.w >> 1)) - (b.w >> 1));
    b.wy = gfx::wrap32(my(std::int64_t{b.py} + b.h) - b.h);
    put(b.pixels, b.w, b.h, b.wx, b.wy);
  }
  if (label) {
    Label& l = *label;
    std::int64_t lx, ly;
    if (!v.mirrored) {
      lx = std::int64_t{l.a} + l.b - v.x;
      ly = (std::int64_t{l.b} - l.a) / 2 - v.y - 48;
    } else {
      lx = std::int64_t{v.x} - l.a - l.b;
      ly = std::int64_t{v.y} + (std::int64_t{l.a} - l.b) / 2 - 144;
    }
    // The same box in picture coordinates before zoom; window_rect below is where it lands in the
    // frame.
    l.picture_rect = {gfx::wrap32(lx), gfx::wrap32(ly), gfx::wrap32(lx + l.w), gfx::wrap32(ly + l.h)};
    const std::int64_t x0 = mx(lx + (l.w >> 1)) - (l.w >> 1);
    // Adding the 5 pixels back scales the point the label was made for, so the gap above it stays
    // 5 pixels at any zoom.
    const std::int64_t e = my(ly + l.h + 5);
    l.window_rect = {gfx::wrap32(x0), gfx::wrap32(e - l.h - 5), gfx::wrap32(x0 + l.w), gfx::wrap32(e - 5)};
    put(l.pixels, l.w, l.h, x0, e - l.h - 5);
  }
  f.clip = saved;
}

}  // namespace game::views::street
