/*
 * Lists mods and their settings as one flat run of rows and keeps which row is chosen. key() and
 * click() move the cursor and return a Result. Mod states are only read here, so the caller must
 * carry out a toggle or a setting change itself, with the help of row() and step(). place(),
 * click() and draw() share one layout, and a change to it must reach all three.
 */
#include "mods/screen.hpp"

#include <algorithm>
#include <charconv>

#include "base/text.hpp"
#include "mods/draw.hpp"

namespace mods::screen {

namespace {
constexpr std::int32_t ROW_H = 14, PAD = 8, WIDTH = 420;
constexpr std::uint32_t PAPER = 0xE8DCB8, EDGE = 0x604020, INK = 0x302010, CHOSEN = 0xF0D070;
}  // namespace

void Screen::open() {
  shown_ = true;
  cursor_ = 0;
}

// A mod with two settings followed by a mod with none gives the rows (0), (0, 0), (0, 1) and (1).
std::vector<Row> Screen::rows(std::span<const Line> lines) {
  std::vector<Row> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.push_back({i, std::nullopt});
    for (std::size_t k = 0; k < lines[i].settings.size(); ++k) out.push_back({i, k});
  }
  return out;
}

std::optional<Row> Screen::row(std::span<const Line> lines) const {
  const std::vector<Row> r = rows(lines);
  if (r.empty()) return std::nullopt;
  // The list may be shorter than when the cursor was set: with cursor 7 and 5 rows, row 4 is
  // taken.
  return r[std::min(cursor_, r.size() - 1)];
}

std::string Screen::step(const Setting& s, std::string_view value, std::int32_t d) {
  if (!s.choices.empty()) {
    auto it = std::find(s.choices.begin(), s.choices.end(), value);
    const std::int64_t n = static_cast<std::int64_t>(s.choices.size());
    // A value that is not among the choices goes to the first one, without the step.
    std::int64_t i = it == s.choices.end() ? 0 : (it - s.choices.begin()) + d;
    // % keeps the sign of i, so n is added before the second %: left from 0 of 3 gives (-1 + 3) %
    // 3 = 2.
    i = ((i % n) + n) % n;
    return s.choices[static_cast<std::size_t>(i)];
  }
  std::int32_t v = 0;
  if (!s.accepts(value)) std::from_chars(s.fallback.data(), s.fallback.data() + s.fallback.size(), v);
  else std::from_chars(value.data(), value.data() + value.size(), v);
  // Numbers stop at lo and hi instead of wrapping round, and 64 bits keep v + d from overflowing.
  return base::cat(std::clamp<std::int64_t>(std::int64_t{v} + d, s.lo, s.hi));
}

Result Screen::key(std::uint32_t k, std::span<const Line> lines) {
  if (!shown_) return Result::none;
  const std::size_t n = rows(lines).size();
  switch (k) {
    case 0x1B:
    case KEY:
      shown_ = false;
      return Result::closed;
    case 0x26:
      if (cursor_ > 0) --cursor_;
      return Result::none;
    case 0x28:
      if (cursor_ + 1 < n) ++cursor_;
      return Result::none;
    case 0x20:
    case 0x0D: {
      const std::optional<Row> r = row(lines);
      return r && !r->setting ? Result::toggle : Result::none;
    }
    // Both keys give the same result, so the caller takes the direction from the key code.
    case 0x25:
    case 0x27: {
      const std::optional<Row> r = row(lines);
      return r && r->setting ? Result::setting : Result::none;
    }
    default:
      return Result::none;
  }
}

game::gfx::Rect Screen::place(std::int32_t w, std::int32_t h, std::size_t n) const {
  // Ten rows need 10 * 14 + 3 * 8 + 14 = 178 pixels; rows beyond 40 add no height.
  const std::int32_t ph = static_cast<std::int32_t>(std::min<std::size_t>(n, 40)) * ROW_H + 3 * PAD + ROW_H;
  return {std::max((w - WIDTH) / 2, 0), std::max((h - ph) / 2, 0), std::min(WIDTH, w), std::min(ph, h)};
}

Result Screen::click(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::span<const Line> lines) {
  if (!shown_) return Result::none;
  const std::vector<Row> r = rows(lines);
  const game::gfx::Rect p = place(w, h, r.size());
  const std::int64_t top = std::int64_t{p.y} + 2 * PAD + ROW_H;
  if (x < p.x || x >= std::int64_t{p.x} + p.w || y < top) return Result::none;
  // The y < top test must come first: division rounds toward zero and would count a point just
  // above the rows as row 0.
  const std::int64_t i = (y - top) / ROW_H;
  if (i >= static_cast<std::int64_t>(r.size())) return Result::none;
  cursor_ = static_cast<std::size_t>(i);
  return r[cursor_].setting ? Result::setting : Result::toggle;
}

void Screen::draw(game::gfx::Frame& frame, const game::gfx::Art* art, std::span<const Line> lines) const {
  if (!shown_) return;
  const std::vector<Row> r = rows(lines);
  DrawContext dc(frame, art, place(frame.width, frame.height, r.size()));
  dc.fill(0, 0, dc.width(), dc.height(), PAPER);
  dc.rect(0, 0, dc.width(), dc.height(), EDGE);
  dc.text(PAD, PAD, "Mods (F12 closes)", INK);
  for (std::size_t i = 0; i < r.size(); ++i) {
    const std::int32_t y = 2 * PAD + ROW_H + static_cast<std::int32_t>(i) * ROW_H;
    if (i == std::min(cursor_, r.size() - 1)) dc.fill(2, y, dc.width() - 4, ROW_H, CHOSEN);
    const Line& l = lines[r[i].mod];
    if (!r[i].setting) {
      dc.text(PAD, y + 2, l.state->id, INK);
      dc.text(PAD + 90, y + 2, l.title, INK);
      dc.text(dc.width() - PAD - 50, y + 2, l.mark.empty() ? "on" : l.mark, INK);
      continue;
    }
    const Setting& s = l.settings[*r[i].setting];
    const auto v = l.state->settings.find(s.name);
    dc.text(PAD + 24, y + 2, s.name, INK);
    dc.text(PAD + 160, y + 2, v == l.state->settings.end() ? s.fallback : v->second, INK);
  }
}

}  // namespace mods::screen
