// The pictures of the designed organiser's sheets.
#include <algorithm>

#include "synth/fonts.hpp"
#include "synth/org_design.hpp"

namespace synth::org_design {

namespace {

// One byte per pixel, row after row from the top, and at least 1 x 1 even when asked for nothing.
// Index 0 is the clear colour, so a canvas filled with 0 shows only what is drawn on it.
struct Canvas {
  unsigned w, h;
  std::vector<std::uint8_t> px;
  Canvas(unsigned w_, unsigned h_, std::uint8_t fill) : w(std::max(w_, 1u)), h(std::max(h_, 1u)), px(std::size_t{w} * h, fill) {}
  void set(int x, int y, std::uint8_t v) {
    // Points outside are dropped, so callers need not clip. The signs are tested before the casts,
    // as a negative number would turn into a large unsigned one.
    if (x >= 0 && y >= 0 && static_cast<unsigned>(x) < w && static_cast<unsigned>(y) < h) px[std::size_t(y) * w + unsigned(x)] = v;
  }
  void fill(int x, int y, int fw, int fh, std::uint8_t v) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i) set(i, j, v);
  }
};

// For sizes, which stay at least 1 in the small set; the int version below is for places, which
// may become 0.
unsigned fit(unsigned v, bool small) { return small ? std::max(1u, v * 4 / 5) : v; }
int fit(int v, bool small) { return small ? v * 4 / 5 : v; }

fonts::Style style(unsigned size, bool bold, std::uint8_t ink, bool small) {
  // Small text stops at 8 pixels: 12 gives 9 and 11 gives 8, but 9 would give 7 and is raised.
  const unsigned px = small ? std::max(8u, size * 4 / 5) : size;
  return {bold ? fonts::Face::SansBold : fonts::Face::Sans, px, {ink}};
}

int text_width(const fonts::Style& s, const std::string& t) { return fonts::width(s, t).value_or(0); }

void write(Canvas& c, const fonts::Style& s, int x, int y, const std::string& t) {
  (void)fonts::draw(c.px, c.w, c.h, s, x, y, t);
}

// Lines of a label split at '\n', centred in the box.
void centred(Canvas& c, const fonts::Style& s, int x, int y, int w, int h, const std::string& label, int shift) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = label.find('\n', from)) != std::string::npos; from = at + 1) lines.push_back(label.substr(from, at - from));
  lines.push_back(label.substr(from));
  // One pixel is added to each line, so two lines of 9 pixel text take 20 and fill a button 20
  // high exactly.
  const int lh = static_cast<int>(s.pixels) + 1;
  int ty = y + (h - lh * static_cast<int>(lines.size())) / 2 + shift;
  for (const std::string& l : lines) {
    write(c, s, x + (w - text_width(s, l)) / 2 + shift, ty, l);
    ty += lh;
  }
}

// A raised button of `ramp` in its state: 0 plain, 1 lit and pressed, 2 greyed.
void button(Canvas& c, int x, int y, int w, int h, Ramp ramp, std::uint8_t state, const std::string& label,
            unsigned size, bool small) {
  const bool grey = state == 2, lit = state == 1;
  const Ramp r = grey ? PAPER : ramp;
  const std::uint8_t face = shade(r, grey ? 22 : lit ? 27 : 21);
  c.fill(x, y, w, h, face);
  const std::uint8_t light = shade(r, grey ? 26 : 30), dark = shade(r, grey ? 14 : 8);
  // Lit swaps the light and dark edges, which makes the button look pushed in. The columns are
  // drawn after the rows and so decide the corners.
  for (int i = 0; i < w; ++i) c.set(x + i, y, lit ? dark : light), c.set(x + i, y + h - 1, lit ? light : dark);
  for (int j = 0; j < h; ++j) c.set(x, y + j, lit ? dark : light), c.set(x + w - 1, y + j, lit ? light : dark);
  // A softer second shadow just above the bottom edge; on a lit button it takes the face colour
  // and does not show.
  if (!grey && h > 4 && w > 4)
    for (int i = 1; i + 1 < w; ++i) c.set(x + i, y + h - 2, lit ? face : shade(r, 14));
  if (!label.empty())
    centred(c, style(size, true, grey ? shade(GREY, 15) : shade(GREY, 2), small), x, y, w, h, label, lit ? 1 : 0);
}

}  // namespace

// Sizes and places are scaled before drawing, so the small set is drawn anew with its own text
// size and not shrunk from the large one. The result's size is read back from the canvas, which
// may have raised a 0 to 1.
Picture draw(const Look& l, bool small) {
  using K = Look::Kind;
  const unsigned w = fit(unsigned{l.w}, small), h = fit(unsigned{l.h}, small);
  Picture p;
  p.dx = static_cast<std::int16_t>(fit(int{l.dx}, small));
  p.dy = static_cast<std::int16_t>(fit(int{l.dy}, small));
  switch (l.kind) {
    case K::Blank:
      return p;
    case K::Panel: {
      Canvas c(w, h, l.light == 0 ? 0 : shade(l.ramp, l.light));
      if (l.light != 0) {
        // The edges are 3 shades lighter and 10 darker than the panel, kept within the ramp: a
        // light of 29 gets 31, where shade() stops, and 19.
        const std::uint8_t hi = shade(l.ramp, l.light + 3), lo = shade(l.ramp, l.light > 10 ? l.light - 10 : 0);
        for (unsigned i = 0; i < w; ++i) c.set(int(i), 0, hi), c.set(int(i), int(h) - 1, lo);
        for (unsigned j = 0; j < h; ++j) c.set(0, int(j), hi), c.set(int(w) - 1, int(j), lo);
      }
      // Members are drawn by the same button() as their separate lit and greyed pictures, so all
      // three looks agree in size and label.
      for (const Look::Inset& b : l.insets)
        button(c, fit(b.x, small), fit(b.y, small), int(fit(unsigned{b.w}, small)), int(fit(unsigned{b.h}, small)), b.ramp,
               0, b.label, l.label_size, small);
      if (!l.label.empty())
        centred(c, style(l.label_size, true, INK, small), 0, 0, int(w), int(h), l.label, 0);
      for (const Word& word : l.words)
        write(c, style(word.size, word.bold, word.ink, small), fit(word.x, small), fit(word.y, small), word.text);
      p.w = static_cast<std::uint16_t>(c.w), p.h = static_cast<std::uint16_t>(c.h), p.pixels = std::move(c.px);
      return p;
    }
    case K::Button: {
      Canvas c(w, h, 0);
      button(c, 0, 0, int(w), int(h), l.ramp, l.state, l.label, l.label_size, small);
      p.w = static_cast<std::uint16_t>(c.w), p.h = static_cast<std::uint16_t>(c.h), p.pixels = std::move(c.px);
      return p;
    }
    case K::Ring: {
      Canvas c(w, h, 0);
      const std::uint8_t v = shade(l.ramp, l.light);
      // The thickness arrives in `state`, with 0 standing for 2. A thickness of 2 becomes 1 in the
      // small set.
      const int t = std::max(1, fit(int{l.state == 0 ? 2 : l.state}, small));
      for (int k = 0; k < t; ++k)
        for (unsigned i = 0; i < w; ++i)
          c.set(int(i), k, v), c.set(int(i), int(h) - 1 - k, v);
      for (int k = 0; k < t; ++k)
        for (unsigned j = 0; j < h; ++j) c.set(k, int(j), v), c.set(int(w) - 1 - k, int(j), v);
      for (const Word& word : l.words)
        write(c, style(word.size, word.bold, word.ink, small), fit(word.x, small), fit(word.y, small), word.text);
      p.w = static_cast<std::uint16_t>(c.w), p.h = static_cast<std::uint16_t>(c.h), p.pixels = std::move(c.px);
      return p;
    }
    case K::Glyph: {
      const fonts::Style s = style(l.label_size, true, shade(l.ramp, l.light), small);
      // The size comes from the text, and the look's own w and h are ignored. A label size of 12
      // gives a height of 14, or 9 + 2 = 11 when small.
      const int tw = std::max(1, text_width(s, l.label) - 1);
      const unsigned gh = s.pixels + 2;
      Canvas c(unsigned(tw), gh, 0);
      write(c, s, 0, 0, l.label);
      p.w = static_cast<std::uint16_t>(c.w), p.h = static_cast<std::uint16_t>(c.h), p.pixels = std::move(c.px);
      return p;
    }
    case K::Pip: {
      Canvas c(w, h, 0);
      const std::uint8_t v = shade(l.ramp, 10), edge = shade(l.ramp, 4);
      const int fw = l.state == 1 ? int(w) / 2 : int(w);
      // A pip 10 wide has 8 columns inside its border, and half fills 5 - 1 = 4 of them. A full
      // one fills 9, the last of which the border then covers.
      c.fill(1, 1, fw - 1, int(h) - 2, v);
      for (unsigned i = 0; i < w; ++i) c.set(int(i), 0, edge), c.set(int(i), int(h) - 1, edge);
      for (unsigned j = 0; j < h; ++j) c.set(0, int(j), edge), c.set(int(w) - 1, int(j), edge);
      p.w = static_cast<std::uint16_t>(c.w), p.h = static_cast<std::uint16_t>(c.h), p.pixels = std::move(c.px);
      return p;
    }
    case K::Meter: {
      Canvas c(w, h, shade(PAPER, 24));
      const std::uint8_t edge = shade(GREY, 6);
      // Multiplies before dividing, so that low states still show: at 100 wide there are 98 inner
      // columns, of which state 1 fills 8, state 6 fills 49 and state 12 all.
      const int filled = static_cast<int>((w - 2) * l.state / 12);
      c.fill(1, 1, filled, int(h) - 2, shade(l.ramp, 12));
      for (unsigned i = 0; i < w; ++i) c.set(int(i), 0, edge), c.set(int(i), int(h) - 1, edge);
      for (unsigned j = 0; j < h; ++j) c.set(0, int(j), edge), c.set(int(w) - 1, int(j), edge);
      p.w = static_cast<std::uint16_t>(c.w), p.h = static_cast<std::uint16_t>(c.h), p.pixels = std::move(c.px);
      return p;
    }
    case K::Tick: {
      Canvas c(w, h, 0);
      const std::uint8_t v = shade(l.ramp, 6);
      for (int k = 0; k < int(w); ++k) {
        // The stroke falls one pixel per column for the first third, then climbs by h / w per
        // column. At 12 x 12 it starts at y 6, is lowest at 10 in column 4 and ends at 3.
        const int y = k < int(w) / 3 ? int(h) / 2 + k : int(h) / 2 + int(w) / 3 - (k - int(w) / 3) * int(h) / int(w);
        c.fill(k, y - 1, 1, 3, v);
      }
      p.w = static_cast<std::uint16_t>(c.w), p.h = static_cast<std::uint16_t>(c.h), p.pixels = std::move(c.px);
      return p;
    }
  }
  return p;
}

}  // namespace synth::org_design
