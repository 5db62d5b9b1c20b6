/*
 * Draws, measures and wraps text in sprite fonts. decode turns the bytes into character codes with
 * their byte ranges, and Pen walks those codes for drawing and measuring alike, so control codes
 * move both in the same way. The Frame calls hand Pen a function that draws the glyph, while
 * measure hands it one that does nothing. flow_sp runs the same walk to choose line breaks, then
 * uses the byte ranges to cut the lines from the original text.
 */
#include "game/gfx/text.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "game/gfx/art.hpp"

namespace game::gfx {

namespace {

// The pen of one text walk: control codes, spaces and glyph advances.
struct Pen {
  std::int64_t pen = 0;
  // Column position of code 1, kept apart from pen: it moves by 16 per code 1 and by nothing else.
  std::int64_t counter = 0;
  // Set by code 2 and kept between steps, so the following code is swallowed whatever it is.
  bool skip = false;

  // Advances over one code; calls draw(glyph, pen) before a glyph's advance.
  template <class Draw>
  void step(std::uint32_t code, Font font, std::int64_t spacing, std::int64_t extra, Draw&& draw) {
    if (skip) {
      skip = false;
      return;
    }
    switch (code) {
      case 1:
        counter += 16;
        // Never moves the pen back. With the pen at 5 the first code 1 moves it to 16; with the
        // pen at 40 it stays there, plus extra.
        pen = std::max(pen, counter) + extra;
        return;
      case 2:
        skip = true;
        return;
      case 9: {
        // The pen lands on the last pixel of a 16 pixel column: 0 goes to 15, 20 to 31, and 15,
        // already there, to 31. The double remainder keeps m in 0 to 15 for a negative pen as
        // well.
        std::int64_t m = ((pen % 16) + 16) % 16;
        std::int64_t step = 15 - m;
        pen += (step == 0 ? 16 : step) + extra;
        return;
      }
      case 32:
        // A fixed width without the glyph spacing; a glyph the font holds for code 32 is not used.
        pen += 4 + extra;
        return;
      default:
        // Codes beyond the font's end draw nothing and take no width.
        if (code < font.size()) {
          const auto& g = font[code];
          draw(g, pen);
          pen += g.width + spacing;
        }
    }
  }
};

constexpr auto no_draw = [](const formats::spr::Sprite&, std::int64_t) {};

std::int64_t measure(Font font, std::int64_t spacing, std::string_view text) {
  Pen p;
  for (const Char& c : decode(text)) p.step(c.code, font, spacing, 0, no_draw);
  return p.pen;
}

}  // namespace

std::vector<Char> decode(std::string_view text) {
  std::vector<Char> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const base::utf8::Step st = base::utf8::next(text, i);
    // Codes from 256 up become 63, the question mark. The byte range still covers the original
    // character, so cutting the text by it loses nothing.
    out.push_back({st.cp >= 256 ? 63u : st.cp, i, i + st.len});
    i += st.len;
  }
  return out;
}

// The result only views this Art's sheet, so it must not outlive the Art or a change to that
// sheet.
Font Art::current_font() const { return use_font800 && !font800.empty() ? Font(font800) : Font(text_font); }

std::uint32_t Art::plain_ink() const { return ink ? *ink : colours[1]; }

// Uses the glyph's y_offset but not its x_offset, as ctext does.
void Frame::glyph(std::uint32_t colour, const formats::spr::Sprite& g, std::int32_t x, std::int32_t y) {
  mono(colour, g.pixels, g.width, g.height, x, std::int64_t{y} + g.y_offset);
}

// Returns the x where following text would start, including the spacing after the last glyph.
std::int32_t Frame::ctext(Font font, std::uint32_t colour, std::int32_t x, std::int32_t y, std::string_view text) {
  Pen p;
  for (const Char& c : decode(text))
    p.step(c.code, font, 1, 0, [&](const formats::spr::Sprite& g, std::int64_t pen) {
      mono(colour, g.pixels, g.width, g.height, x + pen, std::int64_t{y} + g.y_offset);
    });
  return wrap32(x + p.pen);
}

std::int32_t Frame::text_run(const Art& art, std::int32_t x, std::int32_t y, std::string_view text) {
  return text_run(art, x, y, text, art.plain_ink());
}

std::int32_t Frame::text_run(const Art& art, std::int32_t x, std::int32_t y, std::string_view text,
                             std::uint32_t ink) {
  if (scaled640) {
    const auto sx = static_cast<std::int32_t>(scale_down(x)), sy = static_cast<std::int32_t>(scale_down(y));
    std::int32_t end;
    {
      // The position is already scaled, so the flag goes off for the inner call; otherwise it
      // would scale again and recurse without end. The flag is back before the return.
      Scaled640 off(*this, false);
      end = text_run(art, sx, sy, text, ink);
    }
    // Only the advance is scaled back, so x loses nothing to rounding. From x = 100, drawn at 80
    // and ending at 120, the result is 150.
    return wrap32(x + scale_up(std::int64_t{end} - sx));
  }
  return ctext(art.current_font(), ink, x, y, text);
}

std::int32_t Frame::text(const Art& art, std::int32_t x, std::int32_t y, std::string_view t) {
  return text_run(art, x, y, t);
}

std::int32_t Frame::sp_text(Font font, std::int32_t spacing, const Colours& table, std::int32_t x, std::int32_t y,
                            std::string_view text, std::int32_t extra) {
  if (scaled640) {
    const auto sx = static_cast<std::int32_t>(scale_down(x)), sy = static_cast<std::int32_t>(scale_down(y));
    std::int32_t end;
    {
      Scaled640 off(*this, false);
      // spacing and extra are passed on unscaled, so they count frame pixels in 640 mode.
      end = sp_text(font, spacing, table, sx, sy, text, extra);
    }
    return wrap32(x + scale_up(std::int64_t{end} - sx));
  }
  Pen p;
  for (const Char& c : decode(text))
    p.step(c.code, font, spacing, extra, [&](const formats::spr::Sprite& g, std::int64_t pen) {
      indexed(table, g.pixels, g.width, g.height, x + pen, std::int64_t{y} + g.y_offset, true, false);
    });
  return wrap32(x + p.pen);
}

std::int32_t Frame::text_width(const Art& art, std::string_view text) { return ctext_width(art.current_font(), text); }

// Spacing 1 matches ctext, so the width agrees with what it draws.
std::int32_t Frame::ctext_width(Font font, std::string_view text) { return wrap32(measure(font, 1, text)); }

std::int32_t Frame::ctext_width_sp(Font font, std::int32_t spacing, std::string_view text) {
  return wrap32(measure(font, spacing, text));
}

// Fills lines greedily up to width. Besides its text a line carries the extra pixels per gap that
// spread it towards the full width.
std::vector<Wrapped> flow_sp(Font font, std::string_view text, std::int32_t width) {
  const std::vector<Char> cs = decode(text);
  const std::size_t n = cs.size();
  const std::int64_t W = width;
  std::vector<Wrapped> out;

  // Width of cs[start, to) kept as a running walk from `start`.
  struct Measure {
    const std::vector<Char>& cs;
    Font font;
    std::size_t from = 0, at = 0;
    Pen pen;
    std::int64_t upto(std::size_t start, std::size_t to) {
      // Walks on from the last position while the line start is unchanged; a new start or a step
      // back begins again with a fresh Pen.
      if (start != from || to < at) {
        from = at = start;
        pen = Pen{};
      }
      for (; at < to; ++at) pen.step(cs[at].code, font, 1, 0, no_draw);
      return pen.pen;
    }
  } m{cs, font, 0, 0, Pen{}};

  auto emit = [&](std::size_t a, std::size_t b, std::int64_t extra) {
    // Callers may pass positions past the end, since a break at the end of the text sets next to n
    // + 1.
    a = std::min(a, n);
    b = std::max(a, std::min(b, n));
    const std::size_t lo = a < n ? cs[a].begin : text.size();
    const std::size_t hi = b < n ? cs[b].begin : text.size();
    out.push_back({std::string(text.substr(lo, hi - lo)), wrap32(extra)});
  };

  // start is the line's first code, i the scan position and brk the code after the last break that
  // fitted. gaps counts the breaks that fitted, and fit is the width up to the last of them.
  std::size_t start = 0, i = 0, brk = 0;
  std::int64_t gaps = 0, fit = 0;
  bool flag = false;
  auto reset = [&] {
    gaps = 0;
    flag = false;
  };

  // Runs once more at i == n, so the end of the text is tested for fit like a break.
  while (i <= n) {
    std::size_t end, next;
    bool end_candidate = false;
    if (i == n) {
      end = n;
      next = n + 1;
      end_candidate = true;
    } else {
      const std::uint32_t c = cs[i].code;
      if (c == 0 || c == 1 || c == 9 || c == 32) {
        end = i;
        next = i + 1;
        end_candidate = c == 0;
      } else if (c == 2) {
        end = std::min(i + 2, n);
        next = i + 2;
      } else if (c == 10) {
        const std::int64_t w = m.upto(start, i);
        // The line is too wide, so it breaks earlier and the scan resumes there; the newline is
        // met again later.
        if (w >= W && flag && brk > start) {
          emit(start, brk - 1, 0);
          start = i = brk;
        } else {
          std::int64_t v = gaps > 0 ? (W - w) / gaps : 0;
          // A short line is not stretched: with 80 pixels left and 4 gaps v would be 20, so it
          // becomes 0.
          if (v >= 17) v = 0;
          emit(start, i, v);
          start = i = i + 1;
        }
        reset();
        continue;
      } else {
        ++i;
        continue;
      }
    }
    const std::int64_t w = m.upto(start, end);
    if (w <= W) {
      ++gaps;
      flag = true;
      brk = next;
      fit = w;
      i = next;
    } else if (flag && brk > start) {
      // flag implies at least one gap, so the division is defined. With W = 100, fit = 88 and 3
      // gaps, extra is 4.
      emit(start, brk - 1, (W - fit) / gaps);
      start = i = brk;
      reset();
    } else if (end_candidate) {
      // Too wide with no earlier break: code 0 and the text's end do not cut here, and the scan
      // goes on with the same start.
      reset();
      i = next;
    } else {
      // A single word wider than the line gets a line of its own, uncut.
      emit(start, end, 0);
      start = std::min(next, n);
      i = next;
      reset();
    }
  }
  // The rest goes out unstretched, so even an empty text gives one line.
  emit(start, n, 0);
  return out;
}

std::vector<std::string> flow_lines(const Art& art, std::string_view text, std::int32_t width) {
  std::vector<std::string> lines;
  // Drops the gap widening, so these lines are meant for drawing without extra.
  for (auto& l : flow_sp(art.current_font(), text, width)) lines.push_back(std::move(l.text));
  return lines;
}

}  // namespace game::gfx
