/*
 * Keeps a scrolling list of the local gang's people and draws it as a window with two views, one
 * of names and one with status lines. rebuild turns the gang's child lists into rows, then fixes
 * the scroll and the window's size; update compares the order numbers kept with the rows to the
 * world's and calls rebuild when they differ. Drawing and hit testing share those sizes, the row
 * height and the arrow sizes, so a change of geometry must reach both. click starts a press, drag
 * continues it and release ends it. Both sprite sheets are shared by all windows and filled by
 * init; without them fixed sizes are used.
 */
#include "game/windows/tagged.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "base/fatal.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/text.hpp"
#include "game/ui/msgbox.hpp"
#include "game/ui/windrag.hpp"
#include "game/ui/winframe.hpp"
#include "game/views/street/balloons.hpp"
#include "game/windows/status.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/people/person/place_map.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::windows::tagged {

namespace {

// Lives until the program ends, so a span from buttons() taken after init stays valid. Before init
// it is an empty sheet, which callers must allow for.
gfx::Sprites& button_cell() {
  static gfx::Sprites s;
  return s;
}

gfx::Sprites& arrow_cell() {
  static gfx::Sprites s;
  return s;
}

void read_sheet(const formats::GameDir& dir, const char* name, gfx::Sprites& into) {
  // When no sheet comes back the cell stays empty; sizes then take their fallbacks and draw skips
  // the missing sprites.
  if (auto sheet = formats::parse_optional(dir, name, formats::FileKind::picture, formats::spr::parse))
    into = std::move(*sheet);
}

}  // namespace

void init(const formats::GameDir& dir) {
  static std::once_flag once;
  // Later calls do nothing, even with another directory. This also keeps the sheets from being
  // replaced under spans already handed out.
  std::call_once(once, [&] {
    read_sheet(dir, "Graphics/TagButtons.spr", button_cell());
    read_sheet(dir, "Graphics/Arrows.spr", arrow_cell());
  });
}

std::span<const formats::spr::Sprite> buttons() { return button_cell(); }

std::span<const formats::spr::Sprite> arrows() { return arrow_cell(); }

std::pair<std::int32_t, std::int32_t> bar_size(std::span<const formats::spr::Sprite> a) {
  // The width comes from the first sprite and the height from the second, each falling back to 12
  // by itself.
  return {a.empty() ? 12 : std::int32_t{a[0].width}, a.size() < 2 ? 12 : std::int32_t{a[1].height}};
}

std::vector<Placed> layout(const gfx::Art& art, std::string_view text) {
  const gfx::Font font = art.current_font();
  std::vector<Placed> out;
  std::int32_t x = 0, column = 0;
  for (const gfx::Char& c : gfx::decode(text)) {
    std::int32_t w = 0;
    if (c.code == 1) {
      // Code 1 is a column stop: each one moves the stop 16 on from the line's start, and x
      // advances if it is behind. After 40 pixels of text the first two stops (16, 32) add
      // nothing, the third adds 8 to reach 48.
      column += 16;
      w = std::max(column - x, 0);
    } else if (c.code == 9) {
      // A tab goes to the next x that is 15 more than a multiple of 16: from 0 to 15, from 20 to
      // 31, and from 15, where the step is 0, a full 16 to 31.
      const std::int32_t step = 15 - (((x % 16) + 16) % 16);
      w = step == 0 ? 16 : step;
    } else if (c.code == 32) {
      w = 4;
    } else {
      w = gfx::Frame::ctext_width(font, text.substr(c.begin, c.end - c.begin));
    }
    out.push_back({c.code, x, w});
    x += w;
  }
  return out;
}

std::int32_t text_width(const gfx::Art& art, std::string_view text) {
  const auto placed = layout(art, text);
  // The end of the last character is the width, so trailing blanks and column stops count too.
  return placed.empty() ? 0 : placed.back().x + placed.back().width;
}

namespace {

using sim::world::object::Class;
namespace rec = formats::save::objects::person;

// Colour numbers, looked up in art.colours when drawing.
constexpr std::size_t BACKGROUND = 240, LIST_FILL = 168, THUMB_INK = 102, TEXT = 136, HOVERED = 251;
constexpr std::uint32_t EMPTY_TEXT_VA = formats::exe_addr::NOTHING;
// Indexed by weapon number less one: weapon 1 gives glyph 25, weapon 9 gives 27, and weapons 5 to
// 8 show a blank.
constexpr std::array<std::uint8_t, 11> WEAPON_MARKS{25, 26, 24, 28, ' ', ' ', ' ', ' ', 27, 23, 29};

// A glyph code as the one character of UTF-8 text that names it.
std::string mark(std::uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += char(code);
  } else {
    // Two bytes are enough for codes up to 0x7FF, which covers the marks used here: 141 (0x8D)
    // becomes C2 8D and decodes back to one character.
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  }
  return out;
}

bool person_like(const sim::world::World& w, std::uint32_t id) {
  if (id >= w.objects.size()) return false;
  const auto c = static_cast<std::uint8_t>(w.obj(id).cls);
  return c >= 11 && c <= 30;
}

bool staff(const sim::world::World& w, std::uint32_t id) {
  if (id >= w.objects.size()) return false;
  const Class c = w.obj(id).cls;
  return c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant;
}

std::optional<std::uint8_t> life(const sim::world::World& w, std::uint32_t id) {
  if (id >= w.objects.size()) return std::nullopt;
  return w.obj(id).data.life_state();
}

std::string state_mark(const sim::world::World& w, std::uint32_t id) {
  // Life state 2 is what status_text calls "Dead", yet is_dead must be false here, so the two
  // tests are not interchangeable. Like the other mark functions, this gives a blank when there is
  // nothing to show.
  return !w.is_dead(id) && life(w, id) == 2 ? mark(20) : " ";
}

std::string weapon_mark(const sim::world::World& w, std::uint32_t id) {
  if (!staff(w, id)) return " ";
  const auto* h = w.obj(id).data.part<rec::Hood>();
  const std::uint8_t k = h ? h->weapon : 0;
  return k >= 1 && k <= 11 ? mark(WEAPON_MARKS[k - 1u]) : " ";
}

std::string gang_mark(const sim::world::World& w, std::uint32_t id) {
  if (!staff(w, id)) return " ";
  const auto* h = w.obj(id).data.part<rec::HoodBase>();
  // The top two bits of the low byte must be 01, that is 0x40 set and 0x80 clear. It is the flag
  // test of the marker in title, without the comparison of gangs.
  return h && ((h->flags & 0xFF) >> 6) == 1 ? mark(141) : " ";
}

std::int32_t inner(const gfx::Art& art, std::uint32_t n) { return std::int32_t(n) * Tagged::row_height(art); }

std::pair<std::int32_t, std::int32_t> button_size() {
  const auto b = buttons();
  return b.empty() ? std::pair{40, 16} : std::pair{std::int32_t{b[0].width}, std::int32_t{b[0].height}};
}

}  // namespace

std::string status_word(const sim::world::World& w, std::uint32_t person) {
  const auto map = w.place_map_shared();
  if (!map) return {};
  return person_popup::status_text(w, sim::people::person::MapPlaces(*map), person);
}

// Having no answer keeps a person out of the name rows and sends him to `others`. The number
// itself serves as a stamp by which update notices a changed order.
std::optional<std::int16_t> order_word(const sim::world::World& w, std::uint32_t id) {
  if (w.is_dead(id) || !person_like(w, id)) return std::nullopt;
  const auto* p = w.obj(id).data.part<rec::Person>();
  if (!p || !p->route) return std::nullopt;
  // The order's number, stamped into its route head.
  return p->route->head.g_79d59c;
}

std::vector<std::uint32_t> gang_kids(const sim::world::World& w, std::string_view list) {
  const auto gang = sim::world::player_pointer::local_gang(w);
  if (!gang || *gang >= w.objects.size()) return {};
  const auto ids = w.obj(*gang).child_list(list);
  return {ids.begin(), ids.end()};
}

std::string name_cols(const sim::world::World& w, std::uint32_t id, bool indent) {
  const auto [first, second] = views::street::names(w, id);
  // Ten column stops end at 160, so what follows the name starts at x 160 on each row, indented or
  // not, unless the names are wider than that.
  return (indent ? "\t" : "") + first + " " + second + std::string(10, '\x01');
}

std::string indented(const sim::world::World& w, std::uint32_t id) {
  return name_cols(w, id, true) + state_mark(w, id) + weapon_mark(w, id) + gang_mark(w, id);
}

// The three vectors grow together and row i means the same entry in each; click and update rely on
// that.
void Rows::push(const sim::world::World& w, std::uint32_t id, std::string label) {
  labels.push_back(std::move(label));
  ids.push_back(id);
  words.push_back(order_word(w, id).value_or(0));
}

void Rows::hoods(const sim::world::World& w, std::uint32_t id) {
  if (id >= w.objects.size()) return;
  for (const auto h : w.obj(id).child_list(sim::world::link_names::HOODS)) {
    if (order_word(w, h)) push(w, h, indented(w, h));
    else others.push_back(h);
  }
}

std::optional<Tagged> Tagged::open(const gfx::Art& art, const sim::world::World& world) {
  // Lieutenants decide whether the window opens; a gang with just an accountant or a lawyer gets
  // none.
  if (gang_kids(world, sim::world::link_names::LIEUTENANTS_A).empty()) return std::nullopt;
  Tagged t;
  t.rebuild(art, world);
  return t;
}

std::int32_t Tagged::row_height(const gfx::Art& art) {
  const gfx::Font font = art.current_font();
  if (font.empty()) return 14;
  return std::max(ui::msgbox::line_height(font) + 2, 3);
}

// An empty list still takes one row, for its placeholder text. Keeping this at 1 or more also
// keeps the clamp in row_under valid.
std::size_t Tagged::visible() const { return rows.labels.empty() ? 1 : std::min<std::size_t>(rows.labels.size(), 6); }

void Tagged::rebuild(const gfx::Art& art, const sim::world::World& world) {
  Rows r;
  const bool names = view == NAME_VIEW;
  // A status row carries the same id as the name row above it, so a click on either picks the
  // person.
  auto status_row = [&](std::uint32_t id) { r.push(world, id, "\t" + status_word(world, id)); };
  for (const auto& [list, code] : {std::pair{sim::world::link_names::ACCOUNTANT, 21u}, std::pair{sim::world::link_names::LAWYER, 22u}})
    for (const auto id : gang_kids(world, list)) {
      if (world.is_dead(id) || !person_like(world, id) || !order_word(world, id)) {
        r.others.push_back(id);
        continue;
      }
      r.push(world, id, name_cols(world, id, false) + state_mark(world, id) + mark(code));
      if (!names) status_row(id);
    }
  for (const auto lt : gang_kids(world, sim::world::link_names::LIEUTENANTS_A)) {
    if (lt >= world.objects.size()) continue;
    // A lieutenant in another life state gets no row and no place in `others`, but the members
    // linked to him are still listed below. A missing life state counts as 0.
    if (!world.is_dead(lt) && life(world, lt).value_or(0) == 0) {
      if (!order_word(world, lt)) {
        r.others.push_back(lt);
      } else {
        r.push(world, lt, name_cols(world, lt, false) + " " + weapon_mark(world, lt) + gang_mark(world, lt));
        if (names) r.hoods(world, lt);
        else status_row(lt);
      }
    }
    for (const auto m : world.obj(lt).child_list(sim::world::link_names::TYPE1C)) {
      if (world.is_dead(m) || !person_like(world, m) || !order_word(world, m)) {
        r.others.push_back(m);
        continue;
      }
      // The name view lists the member and then his hoods; the status view gives him a single
      // status row and leaves the hoods out.
      if (names) {
        r.push(world, m, indented(world, m));
        r.hoods(world, m);
      } else {
        status_row(m);
      }
    }
  }
  rows = std::move(r);
  const std::size_t n = rows.labels.size();
  // Pulls the scroll back when the list has shrunk: with 8 rows a scroll of 5 becomes 2, and with
  // fewer than 6 it becomes 0.
  if (scroll + 6 > n) scroll = n >= 6 ? std::uint32_t(n - 6) : 0;
  std::int32_t widest = 0;
  if (rows.labels.empty()) widest = text_width(art, formats::tables::ui_text::exe(EMPTY_TEXT_VA));
  for (const auto& l : rows.labels) widest = std::max(widest, text_width(art, l));
  const auto [aw, ah] = bar_size(arrows());
  text_w = widest + 4;
  list_w = text_w + aw + 4;
  // Rounds the list's width up to a multiple of 4, so the list fits inside the window: text 150
  // and arrows 12 make a list of 166 and a window of 168.
  w = (text_w + aw + 7) & ~std::int32_t{3};
  h = button_size().second + 8 + inner(art, std::uint32_t(visible()));
}

bool Tagged::update(const gfx::Art& art, const sim::world::World& world) {
  bool stale = false;
  for (std::size_t i = 0; i < rows.ids.size() && i < rows.words.size() && !stale; ++i) {
    const auto id = rows.ids[i];
    const auto word = order_word(world, id);
    // A shown person makes the list stale when he is gone, reaches life state 3, loses his order
    // or has one with another number.
    stale = world.is_dead(id) || life(world, id) == 3 || !word || *word != rows.words[i];
  }
  for (std::size_t i = 0; i < rows.others.size() && !stale; ++i) {
    const auto id = rows.others[i];
    // The reverse case: someone left out is now fit for a row. The presence of an order is tested,
    // not its value, so number 0 counts.
    stale = !world.is_dead(id) && life(world, id).value_or(0) == 0 && order_word(world, id);
  }
  if (stale) rebuild(art, world);
  return stale;
}

Tagged::Thumb Tagged::thumb(const gfx::Art& art) const {
  const auto [aw, ah] = bar_size(arrows());
  const std::int64_t n = std::max<std::int64_t>(std::int64_t(rows.labels.size()), 1), m = std::int64_t(visible());
  Thumb t;
  t.track = inner(art, std::uint32_t(m)) - 2 * ah;
  // Pixels per row in 256ths. With 12 rows of height 14 and arrows of 12, the track is 84 - 24 =
  // 60 and the step 1280, so the thumb is 30 long and stands at 15 for scroll 3.
  const std::int64_t step = std::int64_t{t.track} * 256 / n;
  t.length = std::int32_t(m * step / 256);
  // At the last scroll position the top is taken from the track's end, so the roundings above
  // cannot leave a gap under the thumb.
  t.top = std::int64_t(scroll) + m == n ? t.track - t.length : std::int32_t(step * std::int64_t(scroll) / 256);
  return t;
}

// Expects a point that in_list has accepted, since it checks neither the right edge nor the ends.
// With the numbers in thumb, offsets 12 to 26 page up, 27 to 57 are the thumb and 58 to 72 page
// down.
std::uint8_t Tagged::bar_at(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  if (px - x - 6 < text_w) return NO_PART;
  const auto [aw, ah] = bar_size(arrows());
  const std::int32_t dy = py - (y + 23);
  if (dy < ah) return UP;
  if (dy > inner(art, std::uint32_t(visible())) - ah) return DOWN;
  const Thumb t = thumb(art);
  const std::int32_t b = ah + t.top;
  if (dy < b) return PAGE_UP;
  if (dy > b + t.length) return PAGE_DOWN;
  return THUMB;
}

void Tagged::bar_step(const gfx::Art& art, std::uint8_t part, std::int32_t py) {
  const std::uint32_t n = std::max<std::uint32_t>(std::uint32_t(rows.labels.size()), 1);
  // `last` is the greatest scroll that still fills the window: 8 rows with 6 visible give 2. The
  // steps stop at 0 and at `last`, because an unsigned scroll would wrap below zero.
  const std::uint32_t m = std::uint32_t(visible()), last = n > m ? n - m : 0;
  switch (part) {
    case UP: scroll = scroll > 0 ? scroll - 1 : 0; break;
    case DOWN: scroll = std::min(scroll + 1, last); break;
    case PAGE_UP: scroll = scroll < m ? 0 : scroll - m; break;
    case PAGE_DOWN: scroll = std::min(scroll + m, last); break;
    case THUMB:
      // The grab point and the thumb's top are stored once per press; drag measures from them, so
      // rounding does not build up as the pointer moves.
      if (!thumb_drag) {
        thumb_drag = true;
        drag_y = py;
        drag_top = thumb(art).top;
      }
      break;
    default: break;
  }
}

namespace {

// In the list column, above the rows' end.
bool in_list(const Tagged& t, const gfx::Art& art, std::int32_t px, std::int32_t py) {
  // The inner area starts 4 right of and 21 below the window's corner. The 25 is that 21 plus the
  // 4 pixels of padding around the rows, matching the fill in draw.
  return px >= t.x + 4 && py >= t.y + 21 && px < t.x + 4 + t.list_w &&
         py < t.y + inner(art, std::uint32_t(t.visible())) + 25;
}

// The view button (0 first, 1 second) under a point of the inner area.
std::optional<std::uint32_t> button_at(const Tagged& t, std::int32_t px, std::int32_t py) {
  const auto [bw, bh] = button_size();
  // Each button is centred in its half of the inner area: width 168 and buttons of 40 put them at
  // 22 and 106. tooltip and draw repeat this sum and must agree with it.
  const std::int32_t bx = (t.w / 2 - bw) / 2, by = t.h - bh - 2;
  const std::int32_t dx = px - (t.x + 4), dy = py - (t.y + 21);
  if (dy < by || dy > t.h - 2) return std::nullopt;
  if (dx >= bx && dx <= bx + bw) return 0;
  if (dx >= bx + t.w / 2 && dx <= bx + t.w / 2 + bw) return 1;
  return std::nullopt;
}

std::uint32_t row_under(const Tagged& t, const gfx::Art& art, std::int32_t py) {
  if (t.rows.labels.empty()) return 0;
  const std::int32_t r = std::int32_t(std::floor(double(py - t.y - 23) / Tagged::row_height(art)));
  // Points in the padding count as the nearest row. The result counts from the top of the visible
  // part, so click adds the scroll to it.
  return std::uint32_t(std::clamp(r, 0, std::int32_t(t.visible()) - 1));
}

// The action is in bits 0 to 7, the view in 8 to 15 and the person's id from 32 up. The id is
// widened before its shift, which a 32-bit value could not take.
std::uint64_t result(std::uint8_t action, std::uint8_t view, std::uint32_t id = 0) {
  return std::uint64_t{action} | std::uint64_t{view} << 8 | std::uint64_t{id} << 32;
}

}  // namespace

std::uint64_t Tagged::click(const gfx::Art& art, const sim::world::World& world, std::int32_t px,
                            std::int32_t py) {
  // The frame adds 4 on the left, right and bottom and 21 on top to the inner size, hence 8 and
  // 25.
  if (px < x || px >= x + w + 8 || py < y || py >= y + h + 25) return result(MISSED, view);
  const std::int32_t bottom = art.sprites.size() >= 8 ? std::int32_t{art.sprites[7].height} : 4;
  if (py < y + 21 && px >= x + 4 && px < x + 29 && py >= y + bottom) return result(CLOSE, view);
  if (const auto b = button_at(*this, px, py)) {
    const std::uint8_t wanted = *b == 0 ? NAME_VIEW : STATUS_VIEW;
    if (wanted == view) return result(TAKEN, view);
    view = wanted;
    // The two views have different numbers of rows, so an old scroll would point at other people.
    // The view must be set before rebuild, which reads it.
    scroll = 0;
    rebuild(art, world);
    return result(VIEW, view);
  }
  if (!in_list(*this, art, px, py)) return result(TAKEN, view);
  // Set for a press on a row too, so a pointer that slides from there onto the bar starts to
  // scroll in drag.
  bar_held = true;
  bar_part = pressed = bar_at(art, px, py);
  if (bar_part != NO_PART) {
    bar_step(art, bar_part, py);
    return result(TAKEN, view);
  }
  const std::size_t index = scroll + row_under(*this, art, py);
  // The test also covers an empty list, where the placeholder row has no id and the click is
  // merely taken.
  if (index < rows.ids.size()) return result(PERSON, view, rows.ids[index]);
  return result(TAKEN, view);
}

std::uint8_t Tagged::hover(const gfx::Art& art, std::int32_t px, std::int32_t py) {
  if (in_list(*this, art, px, py)) {
    hovered = true;
    hovered_row = row_under(*this, art, py);
    bar_part = bar_at(art, px, py);
  } else {
    hovered = false;
    bar_part = NO_PART;
  }
  return bar_part;
}

void Tagged::drag(const gfx::Art& art, std::int32_t px, std::int32_t py) {
  // Moves count just between a press in the list and its release.
  if (!bar_held || pressed == RELEASED) return;
  if (px < x + 4 || px >= x + 4 + list_w || py < y + 21) {
    // `pressed` is kept while the pointer is outside, so coming back to the same part does not
    // make a second step.
    bar_part = NO_PART;
    return;
  }
  if (py >= y + inner(art, std::uint32_t(visible())) + 25) {
    bar_part = NO_PART;
    return;
  }
  bar_part = bar_at(art, px, py);
  // A step is made on entering a part, so moving about within an arrow scrolls no further than the
  // first step.
  if (bar_part != pressed) {
    pressed = bar_part;
    if (bar_part != NO_PART) bar_step(art, bar_part, py);
  }
  if (bar_part == THUMB && thumb_drag) {
    const std::int64_t n = std::max<std::int64_t>(std::int64_t(rows.labels.size()), 1);
    const std::int64_t d = std::int64_t{thumb(art).track} * 256 / n;
    if (d > 0) {
      // Turns the thumb's new top back into a row, the inverse of thumb. With a step of 1280, a
      // grab at top 15 moved 10 pixels down gives 25 * 256 / 1280 = 5. The test for d above
      // prevents a division by zero.
      const std::int64_t s = (std::int64_t{py} + drag_top - drag_y) * 256 / d;
      scroll = std::uint32_t(std::clamp<std::int64_t>(s, 0, std::max<std::int64_t>(n - std::int64_t(visible()), 0)));
    }
  }
}

void Tagged::release(const gfx::Art& art, std::int32_t px, std::int32_t py) {
  // The last movement must be applied before the flags are cleared, since drag returns at once
  // when nothing is held.
  drag(art, px, py);
  thumb_drag = false;
  bar_held = false;
  pressed = RELEASED;
}

std::uint32_t Tagged::zone(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  // The list is answered first with this window's own numbers, 9 for the text and 403 for the
  // scroll bar; the view buttons are 408 and 409. Other points keep the number from hit_test.
  if (in_list(*this, art, px, py)) return px - x - 6 < text_w ? 9 : 403;
  const std::uint32_t z = ui::windrag::hit_test({x, y, w, h}, ui::windrag::Borders::of(art), 2, px, py);
  if (z != ui::windrag::INNER) return z;
  if (const auto b = button_at(*this, px, py)) return 408 + *b;
  return z;
}

std::optional<Tip> Tagged::tooltip(const gfx::Art&, std::int32_t px, std::int32_t py) const {
  const auto b = button_at(*this, px, py);
  if (!b) return std::nullopt;
  const auto [bw, bh] = button_size();
  const std::int32_t bx = (w / 2 - bw) / 2 + std::int32_t(*b) * (w / 2), by = h - bh - 2;
  // The position is the button's top left corner on the screen, not the pointer's.
  return Tip{546 + std::int32_t(*b), x + 4 + bx, y + 21 + by};
}

void Tagged::draw(gfx::Frame& f, const gfx::Art& art) const {
  const gfx::Clip saved = f.clip;
  const auto [aw, ah] = bar_size(arrows());
  const std::int32_t rh = row_height(art), m = std::int32_t(visible()), bar_x = x + 6 + text_w;
  ui::winframe::draw(f, art.colours, art.sprites, x, y, w, h, 2);
  f.fill(x + 4, y + 21, w, h, art.colours[BACKGROUND]);
  f.fill(x + 4, y + 21, list_w, m * rh + 4, art.colours[LIST_FILL]);
  // Confines the rows to the text column, so glyphs do not run into the scroll bar beside it.
  f.set_clip(x + 6, y + 23, x + 6 + text_w, y + 23 + m * rh);
  const gfx::Font font = art.current_font();
  auto draw_row = [&](std::string_view text, std::int32_t i, std::uint32_t colour) {
    for (const auto& c : layout(art, text)) {
      // Column stops, tabs and blanks just take up room. A code past the font's end is not drawn,
      // though layout has already given it a width.
      if (c.code <= 1 || c.code == 9 || c.code == 32 || c.code >= font.size()) continue;
      const std::int32_t gx = x + 8 + c.x, gy = y + 23 + i * rh;
      if (f.scaled640) {
        gfx::Scaled640 off(f, false);
        f.glyph(colour, font[c.code], std::int32_t(gfx::scale_down(gx)), std::int32_t(gfx::scale_down(gy)));
      } else {
        f.glyph(colour, font[c.code], gx, gy);
      }
    }
  };
  if (rows.labels.empty()) draw_row(formats::tables::ui_text::exe(EMPTY_TEXT_VA), 0, art.colours[TEXT]);
  for (std::int32_t i = 0; i < m && scroll + std::size_t(i) < rows.labels.size(); ++i)
    draw_row(rows.labels[scroll + std::size_t(i)], i,
             art.colours[hovered && hovered_row == std::uint32_t(i) ? HOVERED : TEXT]);
  // Must come before the arrows, which start where the text column's clip ends and would be cut
  // off.
  f.clip = saved;
  const auto a = arrows();
  auto sprite = [&](std::span<const formats::spr::Sprite> sheet, std::size_t i, std::int32_t sx, std::int32_t sy) {
    if (i < sheet.size()) f.sprite(art.colours, sheet[i], sx, sy);
  };
  // hover sets bar_part without a press as well, so bar_held is needed to show an arrow as
  // pressed.
  sprite(a, bar_held && bar_part == UP ? 2 : 0, bar_x, y + 23);
  sprite(a, bar_held && bar_part == DOWN ? 3 : 1, bar_x, y + 23 + (m - 1) * rh);
  const Thumb t = thumb(art);
  f.fill(bar_x, y + 23 + ah, aw, t.track, art.colours[LIST_FILL]);
  f.fill(bar_x + 1, y + 23 + ah + t.top, aw - 2, t.length, art.colours[THUMB_INK]);
  const auto [bw, bh] = button_size();
  const std::int32_t bx = (w / 2 - bw) / 2, by = h - bh - 2;
  // The sheet holds two pictures for each button: view 0 draws sprites 1 and 2, view 1 draws
  // sprites 0 and 3.
  sprite(buttons(), std::size_t(view ^ 1), x + 4 + bx, y + 21 + by);
  sprite(buttons(), std::size_t(view | 2), x + 4 + bx + w / 2, y + 21 + by);
  f.clip = saved;
}

}  // namespace game::windows::tagged
