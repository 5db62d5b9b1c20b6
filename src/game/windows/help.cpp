/*
 * Turns a help page number into text and shows that text in a floating window. text() tries the
 * game's help index and data first and then a string inside the executable, so a caller gets an
 * empty string, not an error, when neither can be had. HelpWin::draw() lays the text out again on
 * each call and rewrites the window and close rectangles from the result, so both are meaningful
 * only after a draw.
 */
#include "game/windows/help.hpp"

#include <algorithm>

#include "formats/exe_file.hpp"
#include "formats/help.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/text.hpp"
#include "game/org_art/exe.hpp"
#include "game/ui/msgbox.hpp"
#include "game/ui/winframe.hpp"

namespace game::windows::help_win {

namespace {

constexpr std::int32_t FIRST_WIDTH = 180, STEP = 20, WIDTH_LIMIT = 2000, MAX_LINES = 6;

// Latin-1 bytes as UTF-8.
std::string latin1(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Two bytes carry the eight bits: 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The sign is tested first, so a negative number passed as unsigned never reaches the index. Each
// failure gives none, which text() answers with the fallback.
std::optional<std::string> page_text(const formats::GameDir& dir, std::uint32_t page) {
  if (static_cast<std::int32_t>(page) < 0) return std::nullopt;
  auto entries = formats::parse_optional(dir, "Help/Help.idx", formats::FileKind::table, formats::help::parse_index);
  if (!entries) return std::nullopt;
  auto dat = dir.read_optional("Help/Help.dat", formats::FileKind::table);
  if (!dat) return std::nullopt;
  return formats::help::text(*entries, *dat, page);
}

}  // namespace

std::string trimmed(std::string s) {
  const std::size_t end = s.find_last_not_of(" \t\r\n\f\v");
  s.resize(end == std::string::npos ? 0 : end + 1);
  return s;
}

std::string fallback(std::span<const std::uint8_t> exe) {
  const auto at = org_art::pe_slice(exe, FALLBACK_VA, FALLBACK_LEN);
  if (!at) return {};
  const auto zero = std::find(at->begin(), at->end(), std::uint8_t{0});
  return latin1(at->first(static_cast<std::size_t>(zero - at->begin())));
}

std::string text(const formats::GameDir& dir, std::uint32_t page) {
  if (auto t = page_text(dir, page)) return trimmed(std::move(*t));
  auto exe = formats::shared_executable(dir);
  if (!exe) return {};
  return trimmed(fallback(**exe));
}

std::optional<std::int32_t> street_help(std::int32_t id) {
  if (id == 9) return 502;
  // Each range is a shift to its page: 100 to 103 give pages 1 to 4 and 105 to 107 give 6 to 8,
  // while 104 has no page.
  if (id >= 100 && id <= 103) return id - 99;
  if (id >= 105 && id <= 107) return id - 99;
  if (id == 108 || id == 109) return id - 61;
  if (id >= 408 && id <= 412) return id - 324;
  if (id >= 413 && id <= 418) return id - 363;
  return std::nullopt;
}

Layout layout(const gfx::Art& art, std::string_view text) {
  const gfx::Font font = art.current_font();
  Layout l;
  l.u = FIRST_WIDTH;
  std::vector<gfx::Wrapped> w = gfx::flow_sp(font, text, l.u + 20);
  // Trailing empty lines still count here because they are removed only after the loop. Text that
  // never gets down to six lines stops the growth once the width has passed the limit, at 2020.
  while (w.size() > std::size_t(MAX_LINES) && l.u <= WIDTH_LIMIT) {
    l.u += STEP;
    w = gfx::flow_sp(font, text, l.u + 20);
  }
  while (!w.empty() && w.back().text.empty()) w.pop_back();
  for (auto& line : w) l.lines.push_back(std::move(line.text));
  const std::int32_t L = ui::msgbox::line_height(art.text_font);
  l.inner_w = l.u + 28;
  // An empty text still gets the height of one line.
  l.inner_h = std::max(L, L * static_cast<std::int32_t>(l.lines.size()));
  return l;
}

void HelpWin::draw(gfx::Frame& f, const gfx::Art& art) {
  const Layout l = layout(art, text);
  const std::int32_t L = ui::msgbox::line_height(art.text_font);
  if (!placed) {
    const std::int32_t a = f.width < 300 ? f.width - 32 : 300, b = f.height < 200 ? f.height - 32 : 200;
    place = {0, f.height + b, -a, f.width + a, 100, 100, 0, 0};
    placed = true;
  }
  // Only the size follows the text on later draws; the corner is left as it stands, so the window
  // does not jump back to (100, 100).
  place.w = l.inner_w;
  place.h = l.inner_h;
  const std::int32_t x = place.x, y = place.y, iw = l.inner_w, ih = l.inner_h;
  borders = ui::windrag::Borders::of(art);
  win_rect = {x, y, iw + 8, ih + 25};
  close_rect = {x + 4, y + borders.bottom, 25, 21 - borders.bottom};

  f.fill(x + 4, y + 21, iw, ih, art.colours[WINDOW_FILL]);
  ui::winframe::draw(f, art.colours, art.sprites, x, y, iw, ih, 2);

  const std::int32_t R = art.sprites.size() < 18 ? 68 : std::int32_t{art.sprites[17].width};
  const std::int32_t tx = x + R - 41;
  f.set_clip(std::max(tx, 0), y, x + iw + 4, y + 21);
  f.text_run(art, tx, y + ((21 - L) >> 1) + 2, "Help", art.colours[TITLE_INK]);

  f.set_clip(x + 4, y + 21, x + 4 + iw, y + 21 + ih);
  for (std::size_t i = 0; i < l.lines.size(); ++i)
    f.text_run(art, x + 8, y + 21 + static_cast<std::int32_t>(i) * L, l.lines[i], art.colours[TEXT_INK]);
  f.clip = {0, 0, f.width, f.height};
}

}  // namespace game::windows::help_win
