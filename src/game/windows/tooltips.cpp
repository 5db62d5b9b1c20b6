/*
 * Turns the current request into a box on display, then paints it. Each frame a request is stored,
 * and `update` compares it with the last accepted one and, when no wait holds it back, copies its
 * text and place to the shown state. `draw` lays the shown text out afresh on each call. The
 * layout widens the box step by step, over words measured once where widths simply add up,
 * otherwise by wrapping the whole text again at each width.
 */
#include "game/windows/tooltips.hpp"

#include <algorithm>

namespace game::windows::tooltip {

namespace {

// The pieces of `s` between the separators; n separators give n + 1 pieces.
std::vector<std::string_view> split(std::string_view s, char sep) {
  // Empty pieces are kept, so "a  b" split at spaces gives "a", "" and "b", and the result is
  // never empty. The pieces are views into `s`, which must outlive them.
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    if (at == std::string_view::npos) {
      out.push_back(s.substr(from));
      return out;
    }
    out.push_back(s.substr(from, at - from));
    from = at + 1;
  }
}

// A word of a paragraph and its width.
struct Word {
  std::string_view text;
  std::int32_t w = 0;
};
using Para = std::vector<Word>;

// Widths add up over words and single spaces (4 pixels each) when no
// control code moves the pen by its place and no sum can pass 31 bits: each
// byte adds at most 65,536.
bool additive(std::string_view text) {
  // The longest text let through has 32,767 bytes, and 32,767 * 65,536 = 2,147,418,112 still fits
  // in 31 bits; one byte more would not.
  return text.size() < 32768 && text.find_first_of("\x01\x02\t") == std::string_view::npos;
}

std::vector<Para> measured(gfx::Font font, std::string_view text) {
  std::vector<Para> paras;
  for (std::string_view para : split(text, '\n')) {
    Para& p = paras.emplace_back();
    for (std::string_view word : split(para, ' ')) p.push_back({word, gfx::Frame::ctext_width(font, word)});
  }
  return paras;
}

// The greedy wrap of `wrap` over measured words: line(para, first, last)
// for each line, words first to last; a false answer stops the walk.
template <class Line>
void greedy(const std::vector<Para>& paras, std::int32_t width, Line&& line) {
  for (const Para& p : paras) {
    std::size_t first = 0;
    // `p[0]` exists because `split` gives at least one piece. `empty` mirrors `line.empty()` in
    // `wrap`: a line holding just an empty word is replaced by the next word, so spaces at a
    // line's start vanish.
    std::int32_t lw = p[0].w;
    bool empty = p[0].text.empty();
    for (std::size_t k = 1; k < p.size(); ++k) {
      if (empty) {
        first = k, lw = p[k].w, empty = p[k].text.empty();
        continue;
      }
      // At width 54 a line of 30 takes a word of 20 (30 + 4 + 20 = 54) but not one of 21. A line's
      // first word is not tested, so an overlong word gets a line of its own.
      if (lw + 4 + p[k].w > width) {
        if (!line(p, first, k - 1)) return;
        first = k, lw = p[k].w, empty = p[k].text.empty();
      } else {
        lw += 4 + p[k].w;
      }
    }
    if (!line(p, first, p.size() - 1)) return;
  }
}

// More than two lines at `width`.
bool over_two(const std::vector<Para>& paras, std::int32_t width) {
  int n = 0;
  // The false answer at the third line ends the walk, so a long text is not wrapped to its end for
  // each width tried.
  greedy(paras, width, [&](const Para&, std::size_t, std::size_t) { return ++n <= 2; });
  return n > 2;
}

std::vector<std::string> lines_of(const std::vector<Para>& paras, std::int32_t width) {
  std::vector<std::string> lines;
  greedy(paras, width, [&](const Para& p, std::size_t first, std::size_t last) {
    std::string& l = lines.emplace_back(p[first].text);
    for (std::size_t k = first + 1; k <= last; ++k) {
      l += ' ';
      l += p[k].text;
    }
    return true;
  });
  return lines;
}

}  // namespace

std::vector<std::string> wrap(gfx::Font font, std::string_view text, std::int32_t width) {
  std::vector<std::string> lines;
  for (std::string_view para : split(text, '\n')) {
    std::string line;
    for (std::string_view word : split(para, ' ')) {
      if (line.empty()) {
        line = word;
        continue;
      }
      // The whole candidate is measured, not just the new word, because a control code's advance
      // can depend on where the pen stands.
      std::string candidate = line;
      candidate += ' ';
      candidate += word;
      if (gfx::Frame::ctext_width(font, candidate) > width) {
        lines.push_back(std::move(line));
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::int32_t line_height(gfx::Font font) {
  std::int32_t h = 1;
  for (const auto& g : font) h = std::max<std::int32_t>(h, std::int32_t{g.height} + g.y_offset);
  return h;
}

Layout layout(gfx::Font font, std::string_view text) {
  // The wrap width is `b` + 10. Without spaces it starts at the text's own width: 60 pixels give
  // `b` = 50 and a box 64 wide.
  std::int32_t b = text.find(' ') != std::string_view::npos ? 44 : gfx::Frame::ctext_width(font, text) - 10;
  std::vector<std::string> lines;
  if (additive(text)) {
    // The same search over widths measured once.
    const std::vector<Para> paras = measured(font, text);
    while (b <= SEARCH_LIMIT && over_two(paras, b + 10)) b += 10;
    lines = lines_of(paras, b + 10);
  } else {
    for (;;) {
      lines = wrap(font, text, b + 10);
      // Two line feeds make three paragraphs, which no width brings down to two lines; the limit
      // ends the search and the lines are taken as they are.
      if (b > SEARCH_LIMIT || lines.size() <= 2) break;
      b += 10;
    }
  }
  // Counted before `lines` is moved into the result.
  const auto n = static_cast<std::int32_t>(lines.size());
  return {std::move(lines), b + 14, line_height(font) * n + 4};
}

std::int32_t kept(std::int32_t at, std::int32_t size, std::int32_t frame_size) {
  // In a frame of 640, a box of 50 asked for at 630 moves to 590, while one of 700 starts at 0 and
  // runs off the far side.
  return std::max(0, std::min(at, frame_size - size));
}

Tooltips Tooltips::load(const formats::GameDir& dir) {
  Tooltips t;
  using formats::FileKind;
  if (auto entries = formats::parse_optional(dir, "Help/Tooltips.idx", FileKind::table, formats::help::parse_index))
    t.index = std::move(*entries);
  if (auto dat = dir.read_optional("Help/Tooltips.dat", FileKind::table)) t.data = std::move(*dat);
  if (auto glyphs = formats::parse_optional(dir, "Graphics/TooltipFont.spr", FileKind::picture, formats::spr::parse))
    t.font = std::move(*glyphs);
  return t;
}

void Tooltips::request(std::uint16_t n, std::int32_t x, std::int32_t y) {
  req_id = n;
  req_text.reset();
  req_x = x;
  req_y = y;
}

void Tooltips::request_text(std::string t, std::int32_t x, std::int32_t y) {
  req_id = 0;
  req_text = std::move(t);
  req_x = x;
  req_y = y;
}

void Tooltips::update(std::uint64_t now) {
  // The position is not compared, so a box stays put while the pointer moves within one target.
  // Clearing `pending` lets the next change start a wait of its own.
  if (req_id == acc_id && req_text == acc_text) {
    if (now >= due) pending = false;
    return;
  }
  // A change at 5000 is accepted from 6000 on, with whatever request is current then; further
  // changes do not restart the wait. With a box on display or in the quiet time, `due` has passed
  // and the change is taken at once.
  if (!shown_text && !pending && quiet_until < now) {
    pending = true;
    due = now + DELAY;
    return;
  }
  if (now < due) return;
  pending = false;
  acc_id = req_id;
  acc_text = req_text;
  box_x = req_x;
  box_y = req_y;
  if (req_id != 0) {
    shown_text = text(req_id);
    if (shown_text && shown_text->empty()) shown_text.reset();
  } else {
    // This branch also takes the request for nothing, whose missing text removes the box.
    quiet_until = now + QUIET;
    shown_text = req_text;
  }
}

std::optional<std::string> Tooltips::text(std::uint16_t n) const { return formats::help::text(index, data, n); }

void Tooltips::draw(gfx::Frame& f, const gfx::Colours& colours) const {
  if (font.empty() || !shown_text) return;
  const Layout l = layout(font, *shown_text);
  const std::int32_t x = kept(box_x, l.w, f.width), y = kept(box_y, l.h, f.height);
  f.fill(x, y, l.w, l.h, colours[BOX_FILL]);
  f.fill(x, y, l.w, 1, colours[LIGHT_EDGE]);
  f.fill(x, y + l.h - 1, l.w, 1, colours[DARK_EDGE]);
  // The sides leave out the first and last rows, so the corners keep the colours of the top and
  // bottom edges.
  f.fill(x, y + 1, 1, l.h - 2, colours[DARK_EDGE]);
  f.fill(x + l.w - 1, y + 1, 1, l.h - 2, colours[LIGHT_EDGE]);
  const std::int32_t V = line_height(font);
  for (std::size_t i = 0; i < l.lines.size(); ++i)
    f.ctext(font, colours[TEXT_INK], x + 2, y + 2 + static_cast<std::int32_t>(i) * V, l.lines[i]);
}

}  // namespace game::windows::tooltip
