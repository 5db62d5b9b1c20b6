/*
 * Lists the city's business types with a count for each in a floating window with a search field,
 * and passes the chosen type and mode to the plan view. One variant counts the types across the
 * city; the other counts what one gang owns or controls and adds a strip of three mode buttons.
 * sync() opens, replaces or drops the window to suit the flags, runs update(), then hands the
 * selection on. Type numbers run through the legal businesses first and the illegal ones after
 * them. The name order is fixed at opening, and recount() derives the listed types, counts and
 * rows from it together, so a row number also indexes the listed types.
 */
#include "game/windows/legend.hpp"

#include <algorithm>
#include <variant>

#include "base/debug_form.hpp"
#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "formats/utf8.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "game/ui/winframe.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/windows/tagged.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::windows::legend {

namespace {

namespace wd = ui::windrag;
namespace city = formats::save::city;

constexpr std::size_t BACKGROUND = 240, BOX = 168, FIELD = 251, TEXT = 136;
constexpr std::size_t STRIP_SPRITE = 7;
constexpr std::size_t ILLEGAL_TYPES = 15;
constexpr std::uint32_t NONE_TEXT_VA = formats::exe_addr::NONE;

// The small font's tallest glyph with its offset, at least 1; 12 without glyphs.
std::int32_t field_h(const gfx::Art& art) {
  if (art.text_font.empty()) return 12;
  std::int32_t h = 1;
  for (const auto& g : art.text_font) h = std::max(h, std::int32_t{g.height} + g.y_offset);
  return h;
}

std::int32_t strip_w(const gfx::Art& art) {
  return art.window_icons.size() > STRIP_SPRITE ? std::int32_t{art.window_icons[STRIP_SPRITE].width} : 96;
}

// Two bytes per gang, low byte first, so g must stay below 8. The bytes 2C 01 read as 300.
std::int32_t u16_at(const std::array<std::uint8_t, 16>& t, std::size_t g) {
  return std::int32_t{t[2 * g]} | std::int32_t{t[2 * g + 1]} << 8;
}

// Four bytes per gang, low byte first, with the result taken as signed; g must stay below 8 here
// too.
std::int32_t i32_at(const std::array<std::uint8_t, 32>& t, std::size_t g) {
  return std::int32_t(std::uint32_t{t[4 * g]} | std::uint32_t{t[4 * g + 1]} << 8 | std::uint32_t{t[4 * g + 2]} << 16 |
                      std::uint32_t{t[4 * g + 3]} << 24);
}

// The gang's owned and controlled totals, (0, 0) for a slot above 7.
std::pair<std::int32_t, std::int32_t> totals(const sim::world::World& w, std::uint8_t gang) {
  if (gang > 7) return {0, 0};
  const auto& e = w.game.economy;
  return {i32_at(e.gangs_54.v, gang), i32_at(e.gangs_44.v, gang)};
}

// Owned and controlled businesses of a type for a gang.
std::pair<std::int32_t, std::int32_t> held_of(const sim::world::World& w, std::size_t type, std::uint8_t gang) {
  if (gang > 7) return {0, 0};
  const auto& e = w.game.economy;
  const std::size_t legal = e.businesses.size();
  if (type < legal) return {u16_at(e.businesses[type].gangs_39.v, gang), u16_at(e.businesses[type].gangs_31.v, gang)};
  // type_count() adds a fixed number of illegal types whatever this table's size, so a type past
  // its end can be asked for and counts as nothing held.
  if (type - legal >= e.illegal.size()) return {0, 0};
  const auto& r = e.illegal[type - legal];
  return {u16_at(r.gangs_17.v, gang), u16_at(r.gangs_0f.v, gang)};
}

// The illegal business a tile's body holds, and its knowledge byte.
struct Illegal {
  std::uint8_t type = 0;
  std::uint8_t known = 0;
};
std::optional<Illegal> illegal_of(const city::Tile& t) {
  if (const auto* k2 = std::get_if<city::body::Kind2>(&t.body)) return Illegal{k2->k2.business, k2->building.bits_28};
  if (const auto* k4 = std::get_if<city::body::Kind4>(&t.body)) return Illegal{k4->k2.business, k4->building.bits_28};
  return std::nullopt;
}

bool starts_with(std::string_view name, std::string_view text) { return name.substr(0, text.size()) == text; }

// Puts the row at the top unless that would leave empty space below the last row. With 20 rows and
// 8 shown, row 15 gives top 12; when everything fits the top is 0.
std::size_t fit_top(std::size_t row, std::size_t rows, std::size_t shown) {
  return std::min(row, rows > shown ? rows - shown : 0);
}

// Works on Latin-1 bytes, where 0xA3 is the pound sign; everything from 0xC0 up is accepted.
bool allowed(std::uint8_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c >= 0xC0)
    return true;
  return std::string_view(",.?!\"\xA3$%&*()[]+-#></").find(char(c)) != std::string_view::npos;
}

// Upper case at a word's start, lower case elsewhere.
std::uint8_t cased(std::uint8_t c, bool word_start) {
  // The gaps in the ranges are deliberate to the encoding: 0xD7 and 0xF7 are the multiplication
  // and division signs, and 0xDF and 0xFF have no partner 32 places away.
  if (word_start) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE)) return std::uint8_t(c - 32);
  } else if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE)) {
    return std::uint8_t(c + 32);
  }
  return c;
}

// Glyphs of a laid-out text in one colour, spaces, tabs and column stops left out.
void glyphs(gfx::Frame& f, const gfx::Art& art, std::string_view text, std::uint32_t colour, std::int32_t x,
            std::int32_t y) {
  const gfx::Font font = art.current_font();
  for (const auto& c : tagged::layout(art, text)) {
    if (c.code <= 2 || c.code == 9 || c.code == 32 || c.code >= font.size()) continue;
    if (f.scaled640) {
      gfx::Scaled640 off(f, false);
      f.glyph(colour, font[c.code], std::int32_t(gfx::scale_down(x + c.x)), std::int32_t(gfx::scale_down(y)));
    } else {
      f.glyph(colour, font[c.code], x + c.x, y);
    }
  }
}

}  // namespace

std::string_view variant_name(Variant v) { return v == Variant::Types ? "Types" : "Controlled"; }

std::string latin1(std::string_view text) {
  const auto bytes = formats::utf8::to_latin1(text);
  return std::string(bytes.begin(), bytes.end());
}

// Type names and the typed text are kept as Latin-1 bytes, one per character, so they can be
// indexed and compared by byte. They pass through here before being measured or drawn.
std::string text_of(std::string_view bytes) {
  return formats::utf8::from_latin1(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Only A to Z are folded, so accented letters compare by byte value and sort after z. When one
// text begins the other, the shorter comes first.
std::int32_t strcmpi(std::string_view a, std::string_view b) {
  auto fold = [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 'A' && c <= 'Z' ? std::int32_t(c + 32) : std::int32_t(c);
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) - fold(b[i]);
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string_view none_text() { return formats::tables::ui_text::exe(NONE_TEXT_VA); }

std::size_t type_count(const sim::world::World& w) {
  return std::size_t{w.game.economy.business_types} + ILLEGAL_TYPES;
}

// A name stored in the world wins over the one in the rule tables; a stored name that starts with
// a zero byte counts as absent. With neither, the result is empty. Both sources give Latin-1
// bytes.
std::string type_name(const sim::world::World& w, std::size_t type) {
  const auto& e = w.game.economy;
  const std::size_t legal = e.businesses.size();
  auto stored = [](const auto& name) -> std::optional<std::string> {
    if (!name.has_value()) return std::nullopt;
    const auto& b = name->bytes;
    const auto end = std::find(b.begin(), b.end(), std::uint8_t{0});
    if (end == b.begin()) return std::nullopt;
    return std::string(b.begin(), end);
  };
  if (type < legal) {
    if (auto s = stored(e.businesses[type].name)) return *s;
    const auto& rows = w.tables.economics.businesses;
    return type < rows.size() ? latin1(rows[type].name) : std::string();
  }
  const std::size_t i = type - legal;
  if (i < e.illegal.size())
    if (auto s = stored(e.illegal[i].name)) return *s;
  const auto& rows = w.tables.illegal_businesses;
  return i < rows.size() ? latin1(rows[i].name) : std::string();
}

// Gives one entry more than there are characters, so each caret position has an x offset: letters
// 7 and 5 wide give 0, 7, 12. Each character is measured alone.
std::vector<std::int32_t> offsets(std::string_view typed, const gfx::Art& art) {
  std::vector<std::int32_t> out{0};
  for (const char c : typed) out.push_back(out.back() + tagged::text_width(art, text_of(std::string_view(&c, 1))));
  return out;
}

Legend Legend::open(const gfx::Art& art, Arrows arrows, const sim::world::World& w, Variant variant,
                    std::uint8_t gang, std::int32_t screen_w, std::int32_t screen_h) {
  Legend l;
  const std::size_t n = type_count(w);
  std::vector<std::string> names(n);
  for (std::size_t i = 0; i < n; ++i) names[i] = type_name(w, i);
  l.order.resize(n);
  for (std::size_t i = 0; i < n; ++i) l.order[i] = std::uint32_t(i);
  // Sorts the type numbers by name without regard to ASCII case. The names are fetched once
  // beforehand because every pair is compared. find_typed() needs its rows in name order for its
  // halving search.
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (strcmpi(names[l.order[j]], names[l.order[i]]) < 0) std::swap(l.order[i], l.order[j]);
  l.counts.assign(n, 0);
  l.variant = variant;
  // 255 stands for no gang; totals() and held_of() answer zeros for it.
  l.gang = variant == Variant::Controlled ? gang : 255;
  // The size given here is provisional: recount() sets the real one once the rows are known.
  l.geom = wd::Geom::make(400, 70, 128, 128, screen_w, screen_h);
  l.recount(art, arrows, w);
  return l;
}

// Rebuilds the counts, the listed types, the rows and the window size together. Changing one
// without the others would break the match between a row and its type. recount_keep() is the form
// that puts the selection back afterwards.
void Legend::recount(const gfx::Art& art, Arrows arrows, const sim::world::World& w) {
  const std::size_t n = type_count(w);
  const auto& e = w.game.economy;
  const std::size_t legal = e.businesses.size();
  counts.assign(n, 0);
  listed.clear();
  if (variant == Variant::Types) {
    // The count sits above the low six bits, so a stored 200 shows as 3.
    for (std::size_t i = 0; i < legal && i < n; ++i) counts[i] = std::int32_t(e.businesses[i].held) >> 6;
    const std::uint8_t v = w.player_gang;
    std::int32_t vacant = 0;
    for (std::size_t b = 0; b < w.game.city.blocks.size(); ++b) {
      const auto& tiles = w.game.city.blocks[b].tiles;
      for (std::size_t t = 0; t < tiles.size(); ++t) {
        if (tiles[t].kind == 1) {
          ++vacant;
        } else if (tiles[t].kind == 2) {
          // An illegal business the player's gang does not know of is counted as vacant, so the
          // list does not give it away. A gang slot of 8 or more knows of none.
          if (const auto il = illegal_of(tiles[t]))
            if (v >= 8 || !sim::map::gang_bits::knows(w, std::uint32_t(b), std::uint32_t(t), il->known, v)) ++vacant;
        }
      }
    }
    // This replaces any count the loop over legal types gave the same entry, so it has to come
    // after that loop.
    if (std::size_t p = e.group_starts[1]; p < n) counts[p] = vacant;
    const std::int64_t mw = sim::world::tiles_across(std::int64_t{w.city_width()}), mh = sim::world::tiles_across(std::int64_t{w.city_height()});
    for (const auto& slot : w.gang_slots)
      for (const auto& pos : slot.tiles.tiles_1fc) {
        if (pos.x >= mw || pos.y >= mh) continue;
        const auto* block = w.game.city.blocks.get(std::size_t(sim::world::block_of(pos.y)) * std::size_t(w.city_width()) + sim::world::block_of(pos.x));
        const std::size_t t = std::size_t(sim::world::tile_in_block(pos.x, pos.y));
        if (!block || t >= block->tiles.size()) continue;
        const auto il = illegal_of(block->tiles[t]);
        if (!il) continue;
        bool knows = false;
        // The first four gangs each have a bit in the tile's knowledge byte, so gang 2 tests the
        // bit worth 4. Gangs 4 to 7 are looked up by position instead. Either way, only businesses
        // the player knows of add to the count.
        if (v < 4) knows = (il->known >> v & 1) != 0;
        else if (v < 8) knows = sim::map::gang_bits::knows_at(w, std::int16_t(pos.x), std::int16_t(pos.y), v);
        if (knows && legal + il->type < n) ++counts[legal + il->type];
      }
    listed = order;
  } else {
    for (const std::uint32_t i : order) {
      const auto [owned, controlled] = held_of(w, i, gang);
      // With 5 owned and 3 controlled, the three modes show 5, 3 and 2.
      counts[i] = modes[0] == SELECTED   ? owned
                  : modes[1] == SELECTED ? controlled
                  : modes[2] == SELECTED ? owned - controlled
                                         : 0;
      // The first mode also keeps a type that is controlled but not owned, which then shows a
      // count of 0. The third keeps only types with more owned than controlled, so its counts are
      // above zero.
      const bool keep = modes[0] == SELECTED   ? owned != 0 || controlled != 0
                        : modes[1] == SELECTED ? controlled != 0
                        : modes[2] == SELECTED ? controlled < owned
                                               : false;
      if (keep) listed.push_back(i);
    }
  }
  if (variant == Variant::Controlled) {
    // These are the gang's overall totals, not sums of the rows. update() compares later totals
    // with them to decide whether the list is out of date.
    const auto [owned, controlled] = totals(w, gang);
    last_controlled = controlled;
    last_gap = owned - controlled;
  } else {
    last_controlled = last_gap = 0;
  }
  std::vector<std::string> rows;
  for (const std::uint32_t i : listed)
    rows.push_back(text_of(type_name(w, i)) + std::string(10, '\x01') + std::to_string(counts[i]));
  // An empty list still shows one row of text while the listed types stay empty. That is why
  // selected_type() checks against the listed types and not the rows.
  if (rows.empty()) rows.emplace_back(none_text());
  list.set_rows(art, std::move(rows));
  const auto m = list.measures(art, arrows);
  // The wider of list and search field decides, rounded up to a multiple of 4: 201 becomes 204.
  geom.w = (std::max(list.width + m.arrow_w + 6, edit_w(art) + 6) + 3) & ~std::int32_t{3};
  geom.h = strip_h(art) + 29 + m.row_h * std::int32_t(list.shown);
}

void Legend::recount_keep(const gfx::Art& art, Arrows arrows, const sim::world::World& w) {
  // The type is taken before the recount because its row may move. The first row whose name begins
  // with the old name is selected again; if there is none, the selection stays as recount() left
  // it.
  const auto before = selected_type();
  recount(art, arrows, w);
  if (!before) return;
  const std::string name = type_name(w, *before);
  for (std::size_t r = 0; r < listed.size(); ++r)
    if (starts_with(type_name(w, listed[r]), name)) {
      list.selected = r;
      list.top = fit_top(r, list.rows.size(), list.shown);
      return;
    }
}

// Keeps the mode buttons in line with the gang's totals. The second mode needs something
// controlled and the third needs owned and controlled to differ; a selected mode that loses its
// ground falls back to the first. If the controlled total drops from 3 to 0 in the second mode,
// the first becomes selected and the list is rebuilt.
void Legend::update(const gfx::Art& art, Arrows arrows, const sim::world::World& w) {
  if (variant != Variant::Controlled) return;
  const auto [owned, controlled] = totals(w, gang);
  if (controlled != 0) {
    if (modes[1] == DISABLED) modes[1] = AVAILABLE;
    if (modes[1] == SELECTED && controlled != last_controlled) recount(art, arrows, w);
  } else {
    if (modes[1] == SELECTED) {
      modes[0] = SELECTED;
      modes[1] = DISABLED;
      recount(art, arrows, w);
    }
    modes[1] = DISABLED;
  }
  if (owned == controlled) {
    if (modes[2] == SELECTED) {
      modes[0] = SELECTED;
      modes[2] = DISABLED;
      recount(art, arrows, w);
    }
    modes[2] = DISABLED;
  } else {
    if (modes[2] == DISABLED) modes[2] = AVAILABLE;
    if (modes[2] == SELECTED && owned - controlled != last_gap) recount_keep(art, arrows, w);
  }
  // This test comes last on purpose: a fallback above has already recounted and stored the new
  // totals, so the list is not rebuilt twice in one call.
  if (modes[0] == SELECTED && (controlled != last_controlled || owned - controlled != last_gap))
    recount_keep(art, arrows, w);
}

std::optional<std::uint32_t> Legend::selected_type() const {
  if (list.selected >= listed.size()) return std::nullopt;
  return listed[list.selected];
}

// Gives 0 both for the first mode and when no mode is selected.
std::int32_t Legend::mode() const {
  for (std::int32_t m = 0; m < 3; ++m)
    if (modes[std::size_t(m)] == SELECTED) return m;
  return 0;
}

// Thirteen pairs of a space and a W make 26 characters, the most key() lets the field hold.
std::int32_t Legend::edit_w(const gfx::Art& art) {
  std::string text;
  for (int i = 0; i < 13; ++i) text += " W";
  return tagged::text_width(art, text);
}

std::int32_t Legend::strip_h(const gfx::Art& art) const {
  if (variant != Variant::Controlled) return 0;
  return art.window_icons.size() > STRIP_SPRITE ? std::int32_t{art.window_icons[STRIP_SPRITE].height} : 24;
}

// Drawing, hit testing, pressing and hovering all take the list's top from here, so what is seen
// and what is clicked stay together.
std::int32_t Legend::list_top(const gfx::Art& art) const { return wd::Borders::of(art).title + strip_h(art) + 20; }

void Legend::draw(gfx::Frame& f, const gfx::Art& art, Arrows arrows, std::uint64_t now) const {
  const gfx::Clip saved = f.clip;
  const wd::Borders b = wd::Borders::of(art);
  const std::int32_t x = geom.x, y = geom.y, w = geom.w, h = geom.h, s = strip_h(art);
  ui::winframe::draw(f, art.colours, art.sprites, x, y, w, h, 2);
  if (variant == Variant::Controlled) {
    f.fill(x + b.left, y + b.title + s, w, h - s, art.colours[BACKGROUND]);
    ui::winframe::draw_strip(f, art.colours, art.window_icons, 8, x, y, w, strip_held ? 1 : 0,
                             std::int32_t(strip_part));
    // Narrows only the right side, so icons cannot spill past a narrow window while the other
    // sides of the caller's clip still hold.
    f.clip_px(f.clip.x0, f.clip.y0, std::min(f.clip.x1, f.layout_clip(0, 0, std::int64_t{x} + w + 4, 0).x1), f.clip.y1);
    auto icon = [&](std::size_t i, std::int32_t ix) {
      if (i < art.window_icons.size()) f.sprite(art.colours, art.window_icons[i], ix, y + 21);
    };
    for (std::size_t m = 0; m < 3; ++m)
      if (modes[m] == SELECTED) icon(72 + m, x + 4 + 24 * std::int32_t(m));
    // The first mode has no disabled picture because update() disables only the other two.
    if (modes[1] == DISABLED) icon(76, x + 28);
    if (modes[2] == DISABLED) icon(77, x + 52);
    f.clip = saved;
  } else {
    f.fill(x + b.left, y + b.title, w, h, art.colours[BACKGROUND]);
  }
  const std::int32_t e = edit_w(art), g = field_h(art);
  const std::int32_t bx = x + b.left, by = y + b.title + s;
  f.fill(bx, by, e + 6, g + 6, art.colours[BOX]);
  f.fill(bx + 3, by + 3, e, g, art.colours[FIELD]);
  {
    f.set_clip(bx + 3, by + 3, std::int64_t{bx} + 3 + e, std::int64_t{by} + 3 + g);
    glyphs(f, art, text_of(typed), art.colours[TEXT], bx + 3, by + 3);
    f.clip = saved;
  }
  // The caret shows for 500 units of the clock and hides for the next 500. Presses in the field
  // and keys reset the start time, so it is visible right after input: 1200 after the reset is
  // period 2, which shows it. A clock behind the start time also shows it.
  const std::uint64_t periods = now >= caret_time ? (now - caret_time) / 500 : 0;
  if (focus && periods % 2 == 0) {
    const auto at = offsets(typed, art);
    const std::int32_t cx = caret == 0 ? bx + 3 : bx + at[std::min(caret, at.size() - 1)] + 1;
    f.fill(cx, by + 3, 2, g, art.colours[TEXT]);
  }
  list.draw_at(f, art, arrows, x + b.left, y + list_top(art));
  f.clip = saved;
}

std::optional<std::uint32_t> Legend::own_zone(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  const wd::Borders b = wd::Borders::of(art);
  std::uint32_t z = 0;
  if (variant == Variant::Types) {
    z = wd::hit_test(geom.place(), b, 2, px, py);
  } else {
    z = wd::hit_test_strip(geom.place(), b, 2, strip_w(art), strip_h(art), px, py);
    // A disabled mode button reports as plain strip: the click still belongs to the window, but
    // press() cannot select the mode and tooltip() gives no tip.
    if ((z == MODE_BUTTON + 1 && modes[1] == DISABLED) || (z == MODE_BUTTON + 2 && modes[2] == DISABLED))
      z = wd::STRIP_REST;
  }
  if (z == 0) return std::nullopt;
  return z;
}

std::optional<std::uint32_t> Legend::zone(const gfx::Art& art, Arrows arrows, std::int32_t px,
                                          std::int32_t py) const {
  const wd::Borders b = wd::Borders::of(art);
  const std::int32_t lx = geom.x + b.left, ly = geom.y + list_top(art);
  const auto m = list.measures(art, arrows);
  // A collapsed list takes clicks only on its single row; an open one takes them over all its
  // shown rows. The list is tested before the search field and the frame, so it wins where they
  // overlap.
  const std::int32_t lh = (list.open ? m.row_h * std::int32_t(list.shown) : m.row_h) + 6;
  if (px >= lx && py >= ly && px < lx + list.width + m.arrow_w + 6 && py < ly + lh)
    return LIST + list.zone(art, arrows, px - lx - 3, py - ly - 3);
  const std::int32_t sy = geom.y + b.title + strip_h(art);
  if (px >= lx && px < lx + edit_w(art) + 6 && py >= sy && py < sy + field_h(art) + 6) return SEARCH;
  return own_zone(art, px, py);
}

// A press off the list first folds an open list, whatever else it does. Presses outside the window
// and on the title bar come back as not taken, leaving them to the caller.
std::int32_t Legend::press(const gfx::Art& art, Arrows arrows, const sim::world::World& w, std::int32_t px,
                           std::int32_t py, std::uint64_t now) {
  const auto part = zone(art, arrows, px, py);
  if (!part) {
    if (list.open) list.close();
    return NOT_TAKEN;
  }
  const bool on_list = *part >= LIST && *part < SEARCH;
  if (!on_list && list.open) list.close();
  if (on_list) {
    list.press_at(art, arrows, geom.y + list_top(art), *part - LIST, py);
    return TAKEN;
  }
  if (*part == wd::CLOSE) return CLOSE;
  if (*part == wd::TITLE) return NOT_TAKEN;
  if (*part == SEARCH) {
    focus = true;
    caret_time = now;
    const auto at = offsets(typed, art);
    const std::int32_t d = px - (geom.x + wd::Borders::of(art).left + 3);
    std::size_t c = 0;
    if (at[0] < d) {
      // The search stops at the end of the offsets.
      c = std::min<std::size_t>(TYPED_MAX, at.size());
      // Finds the first caret position at or right of the click. With offsets 0, 7, 12 a click at
      // 9 gives position 2; a click at or left of 0 keeps position 0.
      for (std::size_t i = 1; i <= 25 && i < at.size(); ++i)
        if (at[i] >= d) {
          c = i;
          break;
        }
    }
    // Keeps the caret within the text, which key() relies on when it inserts or erases there.
    caret = std::min(c, typed.size());
    return TAKEN;
  }
  if (*part >= MODE_BUTTON && *part <= MODE_BUTTON + 2) {
    strip_held = true;
    strip_part = *part;
    const std::size_t m = *part - MODE_BUTTON;
    // Pressing the selected mode again changes nothing, though the button still counts as held.
    // Otherwise the old choice goes back to available while disabled modes stay disabled, so one
    // mode at most is selected.
    if (modes[m] == AVAILABLE) {
      for (auto& other : modes)
        if (other == SELECTED) other = AVAILABLE;
      modes[m] = SELECTED;
      recount(art, arrows, w);
    }
  }
  return TAKEN;
}

void Legend::held(const gfx::Art& art, Arrows arrows, std::int32_t py) { list.held_at(art, arrows, py); }

void Legend::hover(const gfx::Art& art, Arrows arrows, std::int32_t px, std::int32_t py) {
  list.hover_at(art, arrows, geom.x + wd::Borders::of(art).left, geom.y + list_top(art), px, py);
}

void Legend::release(const gfx::Art& art, Arrows arrows, std::int32_t py) {
  list.release(art, arrows, py);
  list.held = false;
  strip_held = false;
  strip_part = 0;
}

// Keys count only while the search field has focus, and each one restarts the caret's blink. The
// caret stays between 0 and the text's length in every branch. Only changes to the text start a
// search; moving the caret does not.
void Legend::key(const sim::world::World& w, std::uint32_t code, std::uint64_t now) {
  if (!focus) return;
  caret_time = now;
  bool search = false;
  switch (code) {
    case 8:
      if (caret > 0) {
        typed.erase(caret - 1, 1);
        --caret;
        search = true;
      }
      break;
    case 10:
    case 13:
      focus = false;
      break;
    case 128:
      caret = 0;
      break;
    case 131:
      if (caret > 0) --caret;
      break;
    case 132:
      if (caret <= 25 && caret < typed.size()) ++caret;
      break;
    case 133:
      caret = typed.size();
      break;
    case 137:
      if (caret < typed.size()) {
        typed.erase(caret, 1);
        search = true;
      }
      break;
    default: {
      if (code < 32 || code > 255) return;
      // The first letter, or one after a space, is raised and the rest are lowered, so typing
      // "bar" gives "Bar". find_typed() compares bytes exactly, so this casing decides what it can
      // match.
      const bool word_start = caret == 0 || typed[caret - 1] == ' ';
      const std::uint8_t c = cased(std::uint8_t(code), word_start);
      if (!allowed(c)) return;
      // Holds the text to 26 characters. A further character is dropped, but the search still runs
      // on the text as it stands.
      if (typed.size() <= 25) {
        typed.insert(typed.begin() + std::ptrdiff_t(caret), char(c));
        ++caret;
      }
      search = true;
    }
  }
  if (search) find_typed(w, std::string(typed));
}

// Selects the first listed type whose name begins with the text, halving the name-ordered list.
// Trailing spaces are ignored, though one character is always kept. Empty text, an empty list or
// no match leaves the selection alone.
void Legend::find_typed(const sim::world::World& w, std::string_view text) {
  if (text.empty()) return;
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  if (listed.empty()) return;
  std::int64_t lo = 0, hi = std::int64_t(listed.size()) - 1;
  std::optional<std::size_t> hit;
  while (lo <= hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    const std::string name = type_name(w, listed[std::size_t(mid)]);
    std::int32_t cmp = 0;
    for (std::size_t k = 0; k < text.size() && cmp == 0; ++k) {
      const std::int32_t a = static_cast<unsigned char>(text[k]);
      // Only as many bytes as were typed are compared, so a beginning counts as a match. A name
      // that ends sooner reads as 0 there and ranks below the text.
      const std::int32_t n = k < name.size() ? static_cast<unsigned char>(name[k]) : 0;
      cmp = a - n;
    }
    if (cmp > 0) lo = mid + 1;
    else if (cmp < 0) hi = mid - 1;
    else {
      hit = std::size_t(mid);
      break;
    }
  }
  if (!hit) return;
  // The halving may land in the middle of several matches. For "Ba" with Bakery, Bank and Bar in a
  // row, a hit on Bank steps back to Bakery.
  std::size_t r = *hit;
  while (r > 0 && starts_with(type_name(w, listed[r - 1]), text)) --r;
  list.selected = r;
  list.top = fit_top(r, list.rows.size(), list.shown);
}

std::optional<Tip> Legend::tooltip(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  const auto z = own_zone(art, px, py);
  if (!z || *z < MODE_BUTTON || *z > MODE_BUTTON + 2) return std::nullopt;
  const std::int32_t m = std::int32_t(*z - MODE_BUTTON);
  const wd::Borders b = wd::Borders::of(art);
  // The third button has m = 2, so it gives tip 83, placed 48 pixels right of the window's inner
  // edge.
  return Tip{81 + m, geom.x + b.left + 24 * m, geom.y + b.title + strip_h(art) + 15};
}

std::string Legend::summary(const sim::world::World& w) const {
  const auto type = selected_type();
  const std::string name = type ? text_of(type_name(w, *type)) : std::string();
  return base::cat("legend ", variant_name(variant), " gang ", std::int32_t{gang}, ": frame ", geom.x, ",", geom.y,
                   " client ", geom.w, "x", geom.h, ", ", listed.size(), " rows, list ",
                   list.open ? "expanded" : "collapsed", " (top ", list.top, ", shown ", list.shown, ", sel ",
                   list.selected, "), selected type ", type ? std::int64_t{*type} : std::int64_t{-1}, " ",
                   base::debug_str(name), ", mode ", mode(), ", modes [", std::int32_t{modes[0]}, ", ",
                   std::int32_t{modes[1]}, ", ", std::int32_t{modes[2]}, "], edit ", base::debug_str(text_of(typed)),
                   focus ? " (focus)" : "");
}

// Returns true only when this call opened a window, including one that replaces the other variant.
bool sync(std::optional<Legend>& slot, const gfx::Art& art, Arrows arrows, session::Session& s,
          std::uint32_t flags, bool plan_shown, std::int32_t screen_w, std::int32_t screen_h,
          std::optional<std::uint32_t>& pending) {
  std::optional<Variant> wanted;
  if (plan_shown) {
    // With both flags set, the gang's list wins over the list of types.
    if (flags & 0x20) wanted = Variant::Controlled;
    else if (flags & 0x100) wanted = Variant::Types;
  }
  if (!wanted) {
    // A waiting type is dropped along with a window that closes, but with no window open it is
    // kept for the next opening.
    if (slot) {
      slot.reset();
      pending.reset();
    }
    return false;
  }
  const sim::world::World& w = s.world;
  bool opened = false;
  if (!slot || slot->variant != *wanted) {
    const std::size_t gangs = w.gang_count();
    // The player's gang is held to the last slot that exists, or 0 when there are none.
    const std::uint8_t gang = std::uint8_t(std::min<std::size_t>(w.player_gang, gangs > 0 ? gangs - 1 : 0));
    slot = Legend::open(art, arrows, w, *wanted, gang, screen_w, screen_h);
    opened = true;
    // The waiting type is selected if the new list holds it and ignored if not. Either way the
    // opening uses it up, so it cannot override a later choice.
    if (pending) {
      const auto it = std::find(slot->listed.begin(), slot->listed.end(), *pending);
      if (it != slot->listed.end()) {
        const auto row = std::size_t(it - slot->listed.begin());
        slot->list.selected = row;
        slot->list.top = fit_top(row, slot->list.rows.size(), slot->list.shown);
      }
    }
    pending.reset();
  }
  // Must run before the selection and mode are read, since it may rebuild the list or fall back to
  // the first mode. The plan then gets values that match the window; -1 means no type is selected.
  slot->update(art, arrows, w);
  const auto type = slot->selected_type();
  views::plan::set_filter(s.plan_switches, type ? std::int32_t(*type) : -1);
  views::plan::set_mode(s.plan_switches, std::uint8_t(slot->mode()));
  return opened;
}

}  // namespace game::windows::legend
