/*
 * Runs the message log window: it lays out the strip, text area and button bar, pages through one
 * category's messages and lets the player jump to a message's place or delete it. The window works
 * on a copy of the player's log list, and the log's per-category changed flags tell it when to
 * copy again. `make` places an empty window, `show` must then choose a category, and `update`
 * keeps the copy current. Alert and filter switches live in separate settings that are packed
 * into, and read from, one word of the world.
 */
#include "game/windows/message_log.hpp"

#include <algorithm>
#include <mutex>

#include "formats/spr.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/text.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/ui/winframe.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/message_log.hpp"
#include "sim/news/message_text.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/world/world.hpp"

namespace game::windows::msglog {

namespace {

namespace wd = ui::windrag;
// Clears the two low bits, rounding down to a multiple of 4: 243 becomes 240.
constexpr std::int32_t MASK4 = ~std::int32_t{3};
constexpr std::size_t COUNTER_FILL = 102, TITLE_INK = 3, TEXT_FILL = 251, TEXT_INK = 0;
// Strip, marks and tile of the window icon sheet.
constexpr std::size_t STRIP = 81, ALERT_MARK = 49, FILTER_MARK = 82, TILE = 8;
// The held and disabled looks of 408 to 413 in the button sheet.
constexpr std::array<std::size_t, 6> HELD_LOOK{4, 5, 6, 7, 2, 3};
// The first bar button, for example, uses sprite 4 while held and 4 + 6 = 10 while disabled.
constexpr std::size_t DISABLED_LOOK = 6;  // added to the held look

gfx::Sprites& button_cell() {
  static gfx::Sprites s;
  return s;
}

// Gives null when the player's gang has no log slot (8 or more), so callers must test the result
// before using it.
const sim::world::message_log::Log* player_log(const sim::world::World& world) {
  const std::uint8_t slot = world.player_gang;
  if (slot >= 8) return nullptr;
  return &world.logs.logs[slot];
}

// Joins whole and fractional position into one number with 96 steps per unit: x 3 with sx 10 gives
// 298.
std::pair<std::int32_t, std::int32_t> fine(const LogMessage& m) {
  return {std::int32_t{m.pos.x} * 96 + m.pos.sx, std::int32_t{m.pos.y} * 96 + m.pos.sy};
}

// Sprite `s` repeated from x across w pixels.
void tile_row(gfx::Frame& f, const gfx::Colours& c, const formats::spr::Sprite& s, std::int32_t x, std::int32_t y,
              std::int32_t w) {
  // A sprite without width would never advance the loop below.
  if (s.width == 0) return;
  // The last tile can reach past x + w, so callers set a clip first.
  for (std::int32_t at = x; at < x + w; at += s.width) f.sprite(c, s, at, y);
}

}  // namespace

void init(const formats::GameDir& dir) {
  static std::once_flag once;
  // The sheet is parsed once. If there is none the cell stays empty, and the layout and drawing
  // cope with missing sprites.
  std::call_once(once, [&] {
    if (auto sheet = formats::parse_optional(dir, "Graphics/MessageButtons.spr", formats::FileKind::picture,
                                             formats::spr::parse))
      button_cell() = std::move(*sheet);
  });
}

Buttons buttons() { return button_cell(); }

Measures Measures::of(const gfx::Art& art, Buttons b) {
  Measures m;
  m.borders = wd::Borders::of(art);
  if (art.window_icons.size() > STRIP) {
    m.strip_w = art.window_icons[STRIP].width;
    m.strip_h = art.window_icons[STRIP].height;
  }
  if (!art.text_font.empty()) {
    m.line_h = 1;
    for (const auto& g : art.text_font) m.line_h = std::max(m.line_h, std::int32_t{g.height} + g.y_offset);
  }
  for (std::size_t i = 0; i < m.bw.size(); ++i) {
    // Without the sprite the first width is 48, room for two 24-pixel buttons, and the others are
    // 24.
    m.bw[i] = i < b.size() ? b[i].width : i == 0 ? 48 : 24;
    m.bh[i] = i < b.size() ? b[i].height : 24;
  }
  return m;
}

std::array<std::int32_t, 6> Measures::bar_x(std::int32_t w) const {
  // Left edges in part order from FIRST to DELETE: four paging buttons from the left, then two in
  // a block of width bw[0] at the right end. With the fallback sizes and w 240 they are 0, 24, 48,
  // 72, 192 and 216.
  return {0, bw[4], bw[4] + bw[5], bw[4] + bw[5] + bw[6], w - bw[0], w - bw[0] + bw[2]};
}

std::optional<std::uint32_t> LogWin::fan_button(const Measures& m, std::int32_t px, std::int32_t py) const {
  const std::int32_t top = geom.y + m.borders.title + m.strip_h;
  if (py < top || py >= top + fan_h) return std::nullopt;
  for (std::size_t i = 0; i < fans.size(); ++i) {
    const std::int32_t bx = geom.x + m.borders.left + 24 * std::int32_t(i);
    // The part carries the colour slot rather than the cell's position, so `press` finds the right
    // filter whichever colours are present.
    if (px >= bx && px < bx + 24) return std::uint32_t{fans[i]} + FAN;
  }
  return std::nullopt;
}

std::uint32_t LogWin::zone(const Measures& m, std::int32_t px, std::int32_t py) const {
  const std::uint32_t part =
      wd::hit_test_strip(geom.place(), m.borders, wd::STYLE_ONE_BUTTON, m.strip_w, m.strip_h, px, py);
  if (part != wd::INNER) return part;
  if (auto fan = fan_button(m, px, py)) return *fan;
  const std::int32_t by = py - text_top(m), bar = bar_y(m);
  if (by < bar || by >= bar + m.bh[4]) return wd::INNER;
  const std::int32_t bx = px - (geom.x + m.borders.left);
  const auto at = m.bar_x(geom.w);
  if (bx < m.left_end()) {
    // Going from right to left, the first edge at or before bx belongs to the button: with
    // 24-pixel buttons, bx 50 skips 72 and stops at 48, the third one.
    for (std::size_t i = 4; i-- > 0;)
      if (bx >= at[i]) return FIRST + std::uint32_t(i);
    return wd::INNER;
  }
  if (bx < m.right_end(geom.w)) {
    // DELETE starts further right than GO_TO, so it has to be tested first.
    if (bx >= at[5]) return DELETE;
    if (bx >= at[4]) return GO_TO;
  }
  return wd::INNER;
}

void LogWin::reload(const sim::world::World& world) {
  const auto* log = player_log(world);
  // `entries` is a copy, so `current` may point past its end or at another message afterwards;
  // callers set it again.
  entries = log ? log->lists[category] : std::vector<LogMessage>{};
}

std::vector<std::string> LogWin::text_lines(const sim::world::World& world, const gfx::Art& art) const {
  if (current >= entries.size()) return {};
  const sim::news::Ctx ctx(world, shell::names::all());
  const std::string text = sim::news::message_log::text(entries[current], ctx);
  std::vector<std::string> out;
  for (auto& l : gfx::flow_sp(art.current_font(), text, geom.w)) out.push_back(std::move(l.text));
  return out;
}

void LogWin::render_text(const sim::world::World& world, const gfx::Art& art, const Measures& m) {
  // Both message buttons start disabled, so with no current message they stay that way.
  states[4] = states[5] = DISABLED;
  lines.clear();
  if (current >= entries.size()) return;
  lines = text_lines(world, art);
  const std::int32_t e = m.line_h * std::int32_t(lines.size());
  // The area grows to fit a longer text. A shorter text shrinks it only if it stands above its
  // minimum: with a minimum of 100, a text of 60 leaves 100 as it is, while one of 150 raises it
  // to 150.
  if (text_h < e || (e < text_h && min_text_h < text_h)) {
    text_h = e;
    // The window's height is the sum of its bands and has to follow `text_h`, or the bar would no
    // longer fit the frame.
    geom.h = e + m.strip_h + m.bh[0] + fan_h;
  }
  const auto& p = entries[current].pos;
  // GO_TO is offered only for a place inside the city's bounds; a negative coordinate leaves it
  // disabled.
  if (p.x >= 0 && p.y >= 0 && p.x <= 5 * world.city_width() && p.y <= 5 * world.city_height())
    states[4] = NORMAL;
  states[5] = NORMAL;
}

void LogWin::set_paging() {
  const bool at_first = entries.empty() || current == 0;
  // With a single message both tests hold, so all four paging buttons are disabled.
  const bool at_last = entries.empty() || current + 1 == entries.size();
  states[0] = states[1] = at_first ? DISABLED : NORMAL;
  states[2] = states[3] = at_last ? DISABLED : NORMAL;
}

LogWin LogWin::make(const sim::world::World& world, const gfx::Art& art, Buttons b, LogSettings& set,
                    std::int32_t screen_w, std::int32_t screen_h) {
  const Measures m = Measures::of(art, b);
  std::int32_t x = 0, y = 0;
  if (set.place.present) {
    x = set.place.x, y = std::max(set.place.y, 0);
  } else {
    x = screen_w - 300, y = 70;
    // The default place is stored in the settings, so the next window made with them starts from
    // there.
    set.place = {true, x, y};
  }
  LogWin w;
  if (world.gang_slots.size() > 4) w.fans = fan_colours(world);
  // On a small screen the size leaves a margin of 32: a height of 100 gives 68, and a width of 200
  // gives 168.
  const std::int32_t mh = screen_h < 115 ? screen_h - 32 : 115;
  const std::int32_t ow = screen_w < 240 ? screen_w - 32 : 240;
  // The limits reach one window width or height beyond the screen on three sides, while the top
  // stops at 0.
  w.geom.top = 0, w.geom.bottom = screen_h + mh, w.geom.left = -ow, w.geom.right = screen_w + ow;
  w.geom.x = x < 0 ? 0 : x & MASK4;
  w.geom.y = y;
  w.geom.w = ow & MASK4;
  w.text_h = w.min_text_h = mh - m.strip_h;
  w.fan_h = w.fans.empty() ? 0 : m.strip_h;
  w.geom.h = m.bh[0] + w.fan_h + mh;
  w.states.fill(DISABLED);
  return w;
}

void LogWin::show(const sim::world::World& world, const gfx::Art& art, Buttons b, std::uint32_t shown) {
  // The category indexes the log's lists later without another check, so a number above 3 is
  // refused here.
  if (shown > 3) return;
  category = shown;
  reload(world);
  // Opens on the last entry, which is why the forward buttons are disabled just below.
  current = entries.empty() ? 0 : entries.size() - 1;
  states[0] = states[1] = entries.size() < 2 ? DISABLED : NORMAL;
  states[2] = states[3] = DISABLED;
  render_text(world, art, Measures::of(art, b));
}

void LogWin::update(sim::world::World& world, const gfx::Art& art, Buttons b) {
  if (world.player_gang >= 8) return;
  auto& log = world.logs.logs[world.player_gang];
  if (!log.changed[category]) return;
  log.changed[category] = false;
  // The message is remembered by serial because its index can shift when the list is copied again.
  // If the serial is gone, the first entry is shown.
  const std::optional<std::uint32_t> shown =
      current < entries.size() ? std::optional{entries[current].serial} : std::nullopt;
  reload(world);
  current = 0;
  if (shown)
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].serial == *shown) {
        current = i;
        break;
      }
  set_paging();
  render_text(world, art, Measures::of(art, b));
}

std::uint32_t LogWin::zone(const gfx::Art& art, Buttons b, std::int32_t px, std::int32_t py) const {
  return zone(Measures::of(art, b), px, py);
}

LogWin::Press LogWin::press(const gfx::Art& art, Buttons b, LogSettings& set, std::int32_t px, std::int32_t py) {
  const std::uint32_t p = zone(art, b, px, py);
  if (p == wd::OUTSIDE) return Press::missed;
  if (p == wd::CLOSE) return Press::close;
  if (p >= ALERT && p < FILTER) {
    // Switches flip at the press itself, while bar buttons act only on release. An alert is also
    // recorded as pressed, so that the strip can draw it held.
    set.alerts[p - ALERT] ^= 1;
    pressed = true, pressed_part = p;
  } else if (p >= FILTER && p < FILTER + 6) {
    set.filters[p - FILTER] ^= 1;
  } else if (p >= FAN + 4 && p <= FAN + 7) {
    set.fan_filters[p - FAN - 4] ^= 1;
  } else if (p >= FIRST && p <= DELETE && states[p - FIRST] != DISABLED) {
    states[p - FIRST] = HELD;
    pressed = true, pressed_part = p;
  }
  return Press::taken;
}

std::optional<std::pair<std::int32_t, std::int32_t>> LogWin::release(sim::world::World& world, const gfx::Art& art,
                                                                     Buttons b, std::int32_t px, std::int32_t py) {
  LogWin& w = *this;
  const bool was = w.pressed;
  const std::uint32_t p = w.pressed_part;
  w.pressed = false;
  // Only a bar button that `press` put into the held state goes on; an alert press ends here.
  if (!was || p < FIRST || p > DELETE || w.states[p - FIRST] != HELD) return std::nullopt;
  std::uint8_t& state = w.states[p - FIRST];
  const Measures m = Measures::of(art, b);
  // Letting go elsewhere cancels the action and gives the button its normal look back.
  if (w.zone(m, px, py) != p) {
    state = NORMAL;
    return std::nullopt;
  }
  const std::size_t last = w.entries.empty() ? 0 : w.entries.size() - 1;
  switch (p) {
    case FIRST:
      w.current = 0;
      break;
    case PREVIOUS:
      w.current = w.current > 0 ? w.current - 1 : 0;
      break;
    case NEXT:
      w.current = std::min(w.current + 1, last);
      break;
    case LAST:
      w.current = last;
      break;
    case GO_TO:
      state = NORMAL;
      // The caller gets the place in 1/96 steps and does the moving.
      if (w.current < w.entries.size()) return fine(w.entries[w.current]);
      return std::nullopt;
    default: {  // DELETE
      state = NORMAL;
      if (w.current >= w.entries.size() || world.player_gang >= 8) return std::nullopt;
      auto& log = world.logs.logs[world.player_gang];
      auto& list = log.lists[w.category];
      const std::uint32_t serial = w.entries[w.current].serial;
      const std::size_t before = list.size();
      // The world's list is searched by serial, since it may have changed after `entries` was
      // copied.
      std::erase_if(list, [&](const LogMessage& e) { return e.serial == serial; });
      if (list.size() < before) log.changed[w.category] = true;
      // The copy takes over a neighbour's serial, so the next `update` lands on that neighbour.
      // With serials 5, 6, 7 and 6 deleted, the entry becomes 7 and is found at index 1; with 7
      // deleted it becomes 6, also at index 1.
      if (w.entries.size() >= 2)
        w.entries[w.current].serial =
            w.entries[w.current + 1 < w.entries.size() ? w.current + 1 : w.current - 1].serial;
      return std::nullopt;
    }
  }
  w.set_paging();
  w.render_text(world, art, m);
  if (state == HELD) state = NORMAL;
  return std::nullopt;
}

std::optional<Tip> LogWin::tooltip(const gfx::Art& art, Buttons b, std::int32_t px, std::int32_t py) {
  LogWin& w = *this;
  const Measures m = Measures::of(art, b);
  const std::uint32_t p = w.zone(m, px, py);
  w.hovered = p;
  const std::int32_t x = w.geom.x + m.borders.left, y = w.geom.y + m.borders.title;
  if (p >= ALERT && p < FILTER + 6) {
    const std::int32_t n = p < FILTER ? std::int32_t(p) - 11 : std::int32_t(p) + 436;
    // Strip cells are 24 pixels wide and counted from part 100, so part 102 puts its tip 48 pixels
    // in.
    return Tip{n, x + 24 * (std::int32_t(p) - 100), y + m.strip_h + 15};
  }
  if (p >= FIRST && p <= DELETE) {
    constexpr std::array<std::int32_t, 6> numbers{71, 73, 74, 72, 75, 76};
    return Tip{numbers[p - FIRST], x + m.bar_x(w.geom.w)[p - FIRST],
               y + 15 + m.strip_h + w.fan_h + w.bar_y(m) + m.bh[4]};
  }
  return std::nullopt;
}

void LogWin::draw(gfx::Frame& f, const gfx::Art& art, Buttons b, const LogSettings& set) const {
  const LogWin& w = *this;
  const Measures m = Measures::of(art, b);
  const std::int32_t x = w.geom.x, y = w.geom.y, ix = x + m.borders.left;
  const auto& icons = art.window_icons;
  ui::winframe::draw(f, art.colours, art.sprites, x, y, w.geom.w, w.geom.h, 2);
  const auto names = sim::news::paper_names();
  const std::string title = w.entries.empty() || w.category >= names.size() ? " " : names[w.category];
  ui::winframe::draw_title(f, art, x, y, w.geom.w, 2, title, TITLE_INK, 0);
  const bool alert_held = w.pressed && w.pressed_part >= ALERT && w.pressed_part < FILTER;
  ui::winframe::draw_strip(f, art.colours, icons, STRIP + 1, x, y, w.geom.w, alert_held ? 1 : 0,
                           std::int32_t(w.pressed_part));

  const gfx::Clip saved = f.clip;
  f.set_clip(ix, y + m.borders.title, ix + w.geom.w, y + m.borders.title + w.geom.h);
  const std::int32_t top = w.text_top(m), bar = top + w.bar_y(m);
  const auto at = m.bar_x(w.geom.w);
  if (icons.size() > TILE) tile_row(f, art.colours, icons[TILE], ix, bar, w.geom.w);
  const std::int32_t field_x = ix + m.left_end(), field_w = at[4] - m.left_end();
  f.fill(field_x, bar, field_w, m.bh[4], art.colours[COUNTER_FILL]);
  // The index is shown from 1, as in "3 / 12"; an empty list reads "0 / 0".
  const std::string counter =
      std::to_string(w.entries.empty() ? 0 : w.current + 1) + " / " + std::to_string(w.entries.size());
  const std::int32_t cw = gfx::Frame::ctext_width(art.current_font(), counter);
  f.text_run(art, field_x + (field_w - cw) / 2, bar + (m.bh[4] - m.line_h) / 2, counter, art.colours[TITLE_INK]);

  f.fill(ix, top, w.geom.w, w.text_h, art.colours[TEXT_FILL]);
  const gfx::Clip inner = f.clip;
  // A narrower clip keeps text lines from running over the button bar; the window's clip returns
  // after the loop.
  f.set_clip(ix, top, ix + w.geom.w, top + w.text_h);
  for (std::size_t i = 0; i < w.lines.size(); ++i)
    f.text_run(art, ix, top + m.line_h * std::int32_t(i), w.lines[i], art.colours[TEXT_INK]);
  f.clip = inner;

  // Alerts are marked when switched off, whereas the filters below are marked when switched on.
  for (std::size_t k = 0; k < 4; ++k)
    if (set.alerts[k] == 0 && ALERT_MARK + k < icons.size())
      f.sprite(art.colours, icons[ALERT_MARK + k], x + 24 * std::int32_t(k) + 4, y + 21);
  for (std::size_t j = 0; j < 6; ++j)
    if (set.filters[j] == 1 && FILTER_MARK + j < icons.size())
      f.sprite(art.colours, icons[FILTER_MARK + j], x + 24 * std::int32_t(4 + j) + 4, y + 21);

  if (!w.fans.empty()) {
    const std::int32_t fy = y + m.borders.title + m.strip_h;
    if (icons.size() > TILE) tile_row(f, art.colours, icons[TILE], ix, fy, w.geom.w);
    for (std::size_t i = 0; i < w.fans.size(); ++i) {
      const std::uint8_t slot = w.fans[i];
      gfx::Colours ink = art.colours;
      // Colour 0 is left as it is; the rest are tinted for the gang's slot.
      for (std::size_t c = 1; c < ink.size(); ++c) ink[c] = gfx::gang_colour::recolour_rgb(art.colours[c], slot);
      const std::int32_t bx = ix + 24 * std::int32_t(i);
      const gfx::Clip around = f.clip;
      f.set_clip(std::max(bx, ix), fy, std::min(bx + 24, ix + w.geom.w), fy + w.fan_h);
      const bool on = slot >= 4 && set.fan_filters[slot - 4];
      if (on && FILTER_MARK < icons.size()) f.sprite(ink, icons[FILTER_MARK], bx, fy);
      // The off look is cut from the strip sprite: shifted 96 pixels left under a 24-pixel clip,
      // its fifth cell shows, the same cell where the first filter sits.
      if (!on && STRIP < icons.size()) f.sprite(ink, icons[STRIP], bx - 96, fy);
      f.clip = around;
    }
  }

  if (b.size() == 1) {
    f.sprite(art.colours, b[0], ix + at[4], bar);
  } else if (b.size() > 1) {
    f.sprite(art.colours, b[1], ix, bar);
    f.sprite(art.colours, b[0], ix + at[4], bar);
  }
  for (std::size_t i = 0; i < 6; ++i) {
    // The bar sprites drawn above already show the normal look, so only held and disabled buttons
    // are painted over.
    if (w.states[i] == NORMAL) continue;
    const std::size_t look = HELD_LOOK[i] + (w.states[i] == DISABLED ? DISABLED_LOOK : 0);
    if (look < b.size()) f.sprite(art.colours, b[look], ix + at[i], bar);
  }
  f.clip = saved;
}

std::uint32_t LogSettings::blinking(std::uint64_t now) const {
  std::uint32_t out = 0;
  for (std::size_t k = 0; k < 4; ++k)
    if (now < blink_until[k]) out |= 1u << (8 * k);
  return out;
}

void LogSettings::load_flags(const sim::world::World& w) {
  // Bit 0 is the first alert, bits 1 to 6 are the filters, and bytes 1 to 3 are the other alerts,
  // on when not zero. So 0x10005 switches on alerts 0 and 2 and filter 1. A missing word counts as
  // 0.
  const std::uint32_t word = w.msg_filter.value_or(0);
  alerts[0] = word & 1;
  for (std::size_t k = 0; k < 6; ++k) filters[k] = (word >> (k + 1)) & 1;
  for (std::size_t k = 1; k < 4; ++k) alerts[k] = ((word >> (8 * k)) & 0xFF) != 0;
  for (std::size_t i = 0; i < 4; ++i) fan_filters[i] = sim::news::message_log::fan_filter(w, std::uint8_t(4 + i));
}

void LogSettings::store_flags(sim::world::World& w) const {
  // Bit 7 belongs to none of these switches and is carried over from the old word.
  std::uint32_t word = w.msg_filter ? (*w.msg_filter & 0x80u) : 0;
  word |= alerts[0] & 1u;
  for (std::size_t k = 0; k < 6; ++k) word |= std::uint32_t(filters[k] & 1) << (k + 1);
  for (std::size_t k = 1; k < 4; ++k) word |= std::uint32_t(alerts[k] != 0) << (8 * k);
  w.msg_filter = word;
  for (std::size_t i = 0; i < 4; ++i)
    sim::news::message_log::set_fan_filter(w, std::uint8_t(4 + i), fan_filters[i] != 0);
}

std::uint32_t local_alerts(const session::Session& session) {
  const auto* log = player_log(session.world);
  if (!log) return 0;
  std::uint32_t out = 0;
  for (std::size_t k = 0; k < 4; ++k)
    if (log->changed[k]) out |= 1u << (8 * k);
  return out;
}

std::optional<std::pair<std::int32_t, std::int32_t>> newest_place(const session::Session& session,
                                                                  std::uint32_t category) {
  const auto* log = player_log(session.world);
  if (!log || category > 3 || log->lists[category].empty()) return std::nullopt;
  return fine(log->lists[category].back());
}

std::vector<std::uint8_t> fan_colours(const sim::world::World& w) {
  // With four slots or fewer the mask limits colours to 0 to 3, so the result is empty. Otherwise
  // three bits count: a colour of 13 becomes 5 and is kept.
  const std::uint8_t mask = w.gang_slots.size() <= 4 ? 3 : 7;
  std::vector<std::uint8_t> out;
  for (std::size_t g = 0; g < w.gang_count(); ++g) {
    const std::uint8_t c = w.gang_colours[g] & mask;
    if (c >= 4 && c <= 7) out.push_back(c);
  }
  // `unique` removes only neighbouring duplicates, so the sort has to come first; it also fixes
  // the order of the cells.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace game::windows::msglog
