/*
 * Paints the menu in software, pixel by pixel, into a frame. Menu::render works from back to
 * front: background, pictures, portraits, labels, buttons, edit fields, sliders, the list and
 * finally the message, so later parts cover earlier ones. All text ends in gdi_text_w, which
 * stamps font masks in one ink; wrapping and centring rely on widths from the same fonts. Fonts,
 * masks and widths are kept per thread. Parts that narrow the frame's clip must reset it with
 * whole() before the next part draws.
 */
#include "game/menu/draw.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "game/gfx/art.hpp"
#include "game/menu/menu.hpp"
#include "game/ui/portrait.hpp"

namespace game::menu {

namespace {

Fonts make_fonts(std::int32_t weight) {
  return {platform::gdifont::GdiFont::create_weight("Arial", 100, weight),
          platform::gdifont::GdiFont::create_weight("Arial", 80, weight)};
}

// Clip limits of a rectangle, in 640 mode converted, within the frame.
gfx::Clip clip_of(const gfx::Frame& f, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  // Conversion comes before the cut to the frame, since f.width and f.height are already in the
  // frame's own pixels.
  if (f.scaled640) x0 = gfx::scale_down(x0), y0 = gfx::scale_down(y0), x1 = gfx::scale_down(x1), y1 = gfx::scale_down(y1);
  auto c32 = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  // A rectangle wholly outside the frame ends with its start beyond its end, which in_clip treats
  // as empty.
  return {c32(std::max<std::int64_t>(x0, 0)), c32(std::max<std::int64_t>(y0, 0)), c32(std::min<std::int64_t>(x1, f.width)),
          c32(std::min<std::int64_t>(y1, f.height))};
}

void whole(gfx::Frame& f) { f.clip = {0, 0, f.width, f.height}; }

// Checks the frame bounds as well as the clip, so a point that passes can be used as a pixel index
// whatever clip is set. Right and bottom limits are exclusive.
bool in_clip(const gfx::Frame& f, std::int64_t x, std::int64_t y) {
  const std::int64_t x0 = std::max(f.clip.x0, 0), y0 = std::max(f.clip.y0, 0);
  const std::int64_t x1 = std::min(f.clip.x1, f.width), y1 = std::min(f.clip.y1, f.height);
  return x >= x0 && x < x1 && y >= y0 && y < y1;
}

bool white_space(std::uint32_t c) {
  // The no-break spaces 0xA0 and 0x202F count too, so wrap may break a line at them.
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The pieces of a text between line feeds; a final line feed gives an
// empty last piece.
std::vector<std::string_view> pieces(std::string_view text) {
  // There is at least one piece, even for empty text, and "a\n" gives "a" and "". The pieces are
  // views and must not outlive the text.
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) return out;
    start = nl + 1;
  }
}

// Encodes the half-open range from a to b; it needs a <= b <= cps.size().
std::string utf8_range(const std::vector<std::uint32_t>& cps, std::size_t a, std::size_t b) {
  return utf8_of(std::span(cps).subspan(a, b - a));
}

}  // namespace

// Carets and selections in render index this vector, so they count code points and not bytes.
std::vector<std::uint32_t> code_points(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto st = base::utf8::next(s, i);
    out.push_back(st.cp);
    i += st.len;
  }
  return out;
}

std::string utf8_of(std::span<const std::uint32_t> cps) {
  std::string out;
  for (std::uint32_t c : cps) base::utf8::append(out, c);
  return out;
}

// Weight 0 leaves the choice of weight to GDI. The fonts belong to the calling thread, so
// references and pointers to them must not outlast it.
const Fonts& GDI() {
  // A cache: the same answer as computing anew, only faster.
  thread_local const Fonts f = make_fonts(0);
  return f;
}

// 700 is the GDI weight for bold.
const Fonts& GDI_BOLD() {
  // A cache: the same answer as computing anew, only faster.
  thread_local const Fonts f = make_fonts(700);
  return f;
}

// Being per thread, the cache needs no lock. Its size is held down by gdi_text_w, which empties it
// at MASKS_LIMIT.
MaskCache& MASKS() {
  // A cache: the same answer as computing anew, only faster.
  thread_local MaskCache cache;
  return cache;
}

WidthCache& WIDTHS() {
  // A cache: the same answer as computing anew, only faster.
  thread_local WidthCache cache;
  return cache;
}

namespace {

// The width of a text in a font, measured once per (size, weight, text).
std::int32_t cached_width(const platform::gdifont::GdiFont& font, bool small, bool bold, std::string_view text) {
  WidthCache& cache = WIDTHS();
  // The flags stand in for the font in the key, so callers must pass the pair that belongs to
  // `font`, or two fonts would share one width.
  MaskKey key{small, bold, std::string(text)};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const std::int32_t w = font.width(text);
  // A full cache is dropped whole rather than entry by entry; the lost widths are measured again
  // when next needed.
  if (cache.size() >= MASKS_LIMIT) cache.clear();
  cache.emplace(std::move(key), w);
  return w;
}

}  // namespace

// Gives null when the font is absent, which every caller has to check.
const platform::gdifont::GdiFont* gdi(bool small) {
  const auto& f = small ? GDI().small : GDI().large;
  return f ? &*f : nullptr;
}

const platform::gdifont::GdiFont* gdi_b(bool small) {
  const auto& f = small ? GDI_BOLD().small : GDI_BOLD().large;
  return f ? &*f : nullptr;
}

std::optional<std::int32_t> gdi_height(bool small) {
  if (const auto* f = gdi(small)) return f->height;
  return std::nullopt;
}

// Falls back from bold to normal exactly as gdi_text_w does, so the measured width belongs to the
// font that is drawn.
std::optional<std::int32_t> gdi_width_bold(bool small, std::string_view text) {
  if (const auto* f = gdi_b(small)) return cached_width(*f, small, true, text);
  if (const auto* f = gdi(small)) return cached_width(*f, small, false, text);
  return std::nullopt;
}

// Without a font every width is 0, so wrap then breaks only at line feeds for any w of 0 or more.
std::int32_t text_width(std::string_view text) {
  const auto* f = gdi(false);
  return f ? cached_width(*f, false, false, text) : 0;
}

std::int32_t edit_padding() {
  // A cache: the same answer as computing anew, only faster.
  thread_local const std::int32_t p = [] {
    const auto* f = gdi(false);
    if (!f) return 0;
    const std::int32_t w = f->width("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The string has 52 letters, so w / 26 is twice the average letter width and the result is
    // about half a letter. A width of 364 gives 14, then 15, then 3 pixels.
    return (w / 26 + 1) / 4;
  }();
  return p;
}

// Sets only the pixels the mask marks and leaves the background alone. Ink and position are not
// part of the cache key, so one mask serves every colour and place.
void gdi_text_w(gfx::Frame& frame, bool small, bool bold, std::int32_t x, std::int32_t y, std::string_view text,
                std::uint32_t ink) {
  if (text.empty()) return;
  MaskCache& cache = MASKS();
  MaskKey key{small, bold, std::string(text)};
  // A shared pointer of its own keeps the mask alive while drawing, independent of the cache
  // entry.
  std::shared_ptr<const platform::gdifont::Rendered> mask;
  if (auto it = cache.find(key); it != cache.end()) {
    mask = it->second;
  } else {
    // A missing bold font is replaced by the normal one; with neither, nothing is drawn or cached.
    const platform::gdifont::GdiFont* font = bold ? gdi_b(small) : nullptr;
    if (!font) font = gdi(small);
    if (!font) return;
    mask = std::make_shared<const platform::gdifont::Rendered>(font->render(text));
    if (cache.size() >= MASKS_LIMIT) cache.clear();
    cache.emplace(std::move(key), mask);
  }
  for (std::int32_t r = 0; r < mask->height; ++r)
    for (std::int32_t c = 0; c < mask->width; ++c) {
      if (!mask->mask[std::size_t(r) * std::size_t(mask->width) + std::size_t(c)]) continue;
      // Added in 64 bits so that text placed near the integer limits is clipped instead of
      // wrapping round.
      const std::int64_t px = std::int64_t{x} + c, py = std::int64_t{y} + r;
      if (in_clip(frame, px, py)) frame.pixels[std::size_t(py) * std::size_t(frame.width) + std::size_t(px)] = ink;
    }
}

// Fills lines greedily and turns each run of white space into one space. With enough width, "a
// b\n\nc" gives "a b", "" and "c".
std::vector<std::string> wrap(std::string_view text, std::int32_t w) {
  std::vector<std::string> out;
  for (std::string_view piece : pieces(text)) {
    std::string current;
    std::size_t i = 0;
    while (i < piece.size()) {
      auto st = base::utf8::next(piece, i);
      if (white_space(st.cp)) {
        i += st.len;
        continue;
      }
      std::size_t end = i;
      while (end < piece.size()) {
        auto s2 = base::utf8::next(piece, end);
        if (white_space(s2.cp)) break;
        end += s2.len;
      }
      const std::string_view word = piece.substr(i, end - i);
      std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
      // The first word of a line is taken without measuring, so a word wider than w stays whole on
      // a line of its own.
      if (current.empty() || text_width(candidate) <= w) {
        current = std::move(candidate);
      } else {
        out.push_back(std::move(current));
        current = std::string(word);
      }
      i = end;
    }
    // Pushed even when empty, so a blank piece still takes up a line.
    out.push_back(std::move(current));
  }
  return out;
}

void text_left(gfx::Frame& frame, std::int32_t x, std::int32_t y, std::int32_t w, std::string_view text,
               std::uint32_t ink) {
  for (std::string_view line : pieces(text)) {
    // A line with tabs is laid out in columns and is not wrapped, so w has no effect on it.
    if (line.find('\t') != std::string_view::npos) {
      std::int64_t pen = x;
      std::size_t start = 0;
      for (bool first = true;; first = false) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view cell = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        // Moves to the next multiple of 48 pixels from x, always forward: offset 50 goes to 96,
        // and an offset of exactly 48 also goes to 96.
        if (!first) pen = pen + 48 - ((pen - x) % 48);
        // An empty cell, as between two tabs, draws nothing but has still moved the pen one stop.
        if (!cell.empty()) {
          gdi_text_w(frame, false, false, static_cast<std::int32_t>(pen), y, cell, ink);
          pen += text_width(cell);
        }
        if (tab == std::string_view::npos) break;
        start = tab + 1;
      }
      y += 16;
    } else {
      for (const std::string& l : wrap(line, w)) {
        gdi_text_w(frame, false, false, x, y, l, ink);
        y += 16;
      }
    }
  }
}

void text_centred(gfx::Frame& frame, std::int32_t x, std::int32_t y, std::int32_t w, std::string_view text,
                  std::uint32_t ink) {
  for (const std::string& l : wrap(text, w)) {
    // A single word wider than w makes the offset negative and sticks out on both sides.
    gdi_text_w(frame, false, false, x + (w - text_width(l)) / 2, y, l, ink);
    y += 16;
  }
}

// Draws a raised box in the scroll bar's fixed column, x 560 to 575. Kind 1 has an arrow up, kind
// 0 an arrow down, and kind 2 is the plain thumb.
void sb_button(gfx::Frame& f, std::int32_t y, std::int32_t h, std::uint8_t kind) {
  f.fill(560, y, 16, h, 0xC0C0C0);
  f.fill(560, y + h - 1, 16, 1, 0);
  f.fill(575, y, 1, h, 0);
  f.fill(561, y + 1, 14, 1, 0xFFFFFF);
  f.fill(561, y + 1, 1, h - 2, 0xFFFFFF);
  f.fill(561, y + h - 2, 14, 1, 0x808080);
  f.fill(574, y + 1, 1, h - 2, 0x808080);
  if (kind == 2) return;
  const std::int32_t a = y + ((h - 4) >> 1);
  for (std::int32_t r = 0; r < 4; ++r) {
    // The rows are 1, 3, 5 and 7 pixels wide for the upward arrow and the reverse for the downward
    // one, centred on x 567.
    const std::int32_t half = kind == 1 ? r : 3 - r;
    f.fill(567 - half, a + r, 2 * half + 1, 1, 0);
  }
}

void Menu::invert_px(gfx::Frame& frame, std::int32_t x, std::int32_t y) const {
  if (!in_clip(frame, x, y)) return;
  std::uint32_t& c = frame.pixels[std::size_t(y) * std::size_t(frame.width) + std::size_t(x)];
  // With an all-black palette the mirrored index would give black everywhere, so the colour bits
  // are flipped instead.
  if (std::all_of(palette.begin(), palette.end(), [](std::uint32_t p) { return p == 0; })) {
    c = ~c & 0xFFFFFF;
    return;
  }
  // Otherwise the inverse is the palette entry mirrored from the other end: nearest index 10 gives
  // entry 245.
  c = palette[255 - nearest_index(palette, c)];
}

// Changes the frame but not the menu. The streams are handed on to build_face while portraits are
// being drawn.
void Menu::render(gfx::Frame& f, const gfx::Art&, sim::world::CrtStreams& streams) const {
  whole(f);
  f.fill(0, 0, f.width, f.height, 0);
  if (background) {
    // Only the overlap of picture and frame is copied; a frame larger than the picture stays black
    // at the right and bottom.
    const std::int64_t rows = std::min<std::int64_t>(f.height, background->height);
    const std::int64_t cols = std::min<std::int64_t>(f.width, background->width);
    // Local copies: the frame's stores could otherwise alias the palette,
    // which the loop would then read again for every pixel.
    const gfx::Colours colours = palette;
    const std::uint8_t* from = background->pixels.data();
    std::uint32_t* to = f.pixels.data();
    // The two strides differ when the widths do, so each pointer advances by its own row length.
    const auto from_stride = static_cast<std::size_t>(background->width);
    const auto to_stride = static_cast<std::size_t>(f.width);
    for (std::int64_t r = 0; r < rows; ++r, from += from_stride, to += to_stride)
      for (std::int64_t c = 0; c < cols; ++c) to[c] = colours[from[c]];
  }
  for (const Pic& p : pics) {
    const auto& set = p.flags ? flag_sprites : button_sprites;
    // A sprite index outside the chosen set skips the picture instead of reading past the end.
    if (p.sprite < set.size()) f.sprite(palette, set[p.sprite], p.x, p.y);
  }
  if (!portraits.empty() && ui::portrait::menu_heads())
    for (const Face& face : portraits)
      if (auto pic = ui::portrait::build_face(face.face, face.kind, face.extra, streams)) ui::portrait::blit(f, palette, *pic, face.x, face.y);
  for (const Label& l : labels) {
    if (l.left) text_left(f, l.x, l.y, l.w, l.text, l.ink);
    else text_centred(f, l.x, l.y, l.w, l.text, l.ink);
  }
  if (title) gdi_text_w(f, false, true, 10, 10, *title, 0xFFFFFF);

  // The three frame shades are taken as the nearest palette entries, so buttons keep to the
  // colours of the loaded palette.
  const std::uint32_t light = palette[nearest_index(palette, 0xE6E6E6)];
  const std::uint32_t mid = palette[nearest_index(palette, 0xDCDCDC)];
  const std::uint32_t dark = palette[nearest_index(palette, 0x0A0A0A)];
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Button& b = buttons[i];
    const std::int32_t x = b.x, y = b.y, w = b.w, h = b.h;
    const bool is_pressed = pressed == i;
    // A pressed button shows its lit sprite even while disabled.
    const bool lit = b.enabled || is_pressed;
    const std::size_t sprite = lit ? b.sprite_on : b.sprite_off;
    const formats::spr::Sprite* s = sprite < button_sprites.size() ? &button_sprites[sprite] : nullptr;
    const std::uint32_t face = b.look == 2 ? palette[nearest_index(palette, b.swatch)] : mid;
    auto blit = [&](std::int32_t sx, std::int32_t sy) {
      if (s) f.sprite(palette, *s, sx, sy);
    };
    // The flat inner border, one pixel wide, for pressed buttons and for disabled ones of look 0.
    auto ring = [&] {
      f.fill(x + 1, y + 1, w - 2, 1, mid);
      f.fill(x + 1, y + h - 2, w - 2, 1, mid);
      f.fill(x + 1, y + 1, 1, h - 2, mid);
      f.fill(x + w - 2, y + 1, 1, h - 2, mid);
    };
    f.fill(x, y, w, 1, dark);
    f.fill(x, y + h - 1, w, 1, dark);
    f.fill(x, y, 1, h, dark);
    f.fill(x + w - 1, y, 1, h, dark);
    if (is_pressed) {
      ring();
      // Pressed content starts 2 pixels in, against 1 for a raised sprite, so the picture shifts
      // down and right with the press.
      if (b.look == 2) f.fill(x + 2, y + 2, w - 4, h - 4, face);
      else blit(x + 2, y + 2);
    } else if (b.enabled || b.look != 0) {
      // The raised look: dark right and bottom edges, light top and left ones, and a mid-tone line
      // inside the dark pair. Disabled buttons with a non-zero look keep this shape but get a
      // plain face without a sprite.
      f.fill(x + w - 2, y + 1, 1, h - 2, dark);
      f.fill(x + 1, y + h - 2, w - 2, 1, dark);
      f.fill(x + 1, y + 1, w - 3, 1, light);
      f.fill(x + 1, y + 2, 1, h - 4, light);
      f.fill(x + 2, y + h - 3, w - 5, 1, mid);
      f.fill(x + w - 3, y + 2, 1, h - 4, mid);
      if (b.enabled) {
        if (b.look == 2) f.fill(x + 2, y + 2, w - 5, h - 5, face);
        else blit(x + 1, y + 1);
      } else {
        f.fill(x + 2, y + 2, w - 5, h - 5, face);
      }
    } else {
      ring();
      blit(x + 2, y + 2);
    }
    // The focus mark is a thin rectangle 5 pixels inside the button, drawn before the text so that
    // the text stays on top.
    if (focus == i) {
      f.fill(x + 5, y + 5, w - 10, 1, dark);
      f.fill(x + 5, y + h - 6, w - 10, 1, dark);
      f.fill(x + 5, y + 5, 1, h - 10, dark);
      f.fill(x + w - 6, y + 5, 1, h - 10, dark);
    }
    if (!b.text.empty()) {
      const bool small = h <= 16;
      const std::int32_t tw = gdi_width_bold(small, b.text).value_or(0);
      const std::int32_t fh = gdi_height(small).value_or(16);
      // An unpressed label sits one pixel up and left, so pressing the button moves it together
      // with the sprite.
      const std::int32_t d = is_pressed ? 0 : -1;
      // Long labels are cut at the button's edge. The sum is formed in 64 bits because x + w could
      // overflow.
      f.clip = clip_of(f, x, y, std::int64_t{x} + w, std::int64_t{y} + h);
      gdi_text_w(f, small, true, x + d + ((w - tw) >> 1), y + d + ((h - fh) >> 1), b.text, 0);
      whole(f);
    }
  }

  const std::int32_t pad = edit_padding();
  const std::int32_t fh = gdi_height(false).value_or(16);
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const Edit& e = edits[i];
    // Kinds from 6 up are white on black; lower kinds are grey on white.
    const bool text = e.kind >= 6;
    const std::uint32_t bg = text ? 0 : 0xFFFFFF;
    f.fill(e.x, e.y, e.w, e.h, bg);
    const auto cps = code_points(edit_text(i));
    const bool focused = edit_focus == i;
    std::size_t lo = 0, hi = 0;
    // Caret and anchor may stand in either order and are cut to the text length. Without focus
    // both ends stay 0, so no selection is drawn.
    if (focused) lo = std::min(cps.size(), std::min(caret, anchor)), hi = std::min(cps.size(), std::max(caret, anchor));
    f.clip = clip_of(f, e.x, e.y, std::int64_t{e.x} + e.w, std::int64_t{e.y} + e.h);
    std::int32_t px = e.x + pad;
    // Splits the text before, inside and after the selection: five letters with anchor 1 and caret
    // 4 give cuts 0, 1, 4, 5. Segment 1 is the highlighted one, and empty segments are skipped.
    const std::size_t cuts[4] = {0, lo, hi, cps.size()};
    for (std::size_t k = 0; k < 3; ++k) {
      if (cuts[k] >= cuts[k + 1]) continue;
      const std::string seg = utf8_range(cps, cuts[k], cuts[k + 1]);
      const std::int32_t sw = text_width(seg);
      const bool middle = k == 1;
      f.fill(px, e.y, sw, fh, middle ? 0x000080 : bg);
      gdi_text_w(f, false, false, px, e.y, seg, middle || text ? 0xFFFFFF : 0x808080);
      px += sw;
    }
    if (focused) {
      const std::int32_t cx = e.x + pad + text_width(utf8_range(cps, 0, std::min(caret, cps.size())));
      // The caret is a column of inverted pixels, so it shows on the highlight as well as on the
      // plain background. It has to come after the text it inverts.
      for (std::int32_t r = e.y; r < e.y + fh; ++r) invert_px(f, cx, r);
    }
    whole(f);
  }

  for (const Slider& s : sliders) {
    const std::int32_t x = s.x, y = s.y, w = s.w, h = s.h;
    f.fill(x, y, w, h, 0xC8C8C8);
    auto boxed = [&](std::int32_t bx) {
      f.fill(bx, y, h, h, 0xC0C0C0);
      f.fill(bx, y, h, 1, 0x404040);
      f.fill(bx, y + h - 1, h, 1, 0x404040);
      f.fill(bx, y, 1, h, 0x404040);
      f.fill(bx + h - 1, y, 1, h, 0x404040);
    };
    boxed(x);
    boxed(x + w - h);
    // Below a height of 4 the arrows would have no columns, since h / 4 is 0.
    if (h > 3) {
      const std::uint32_t arrow = s.enabled ? 0 : 0x808080;
      const std::int32_t q = h / 4, m = h / 2, e = h >> 3;
      // Both arrows grow from their tips towards the middle of the slider. With h 16 the tips are
      // at x + 6 and x + w - 6, and the four columns are 1, 3, 5 and 7 pixels high.
      std::int32_t lx = x + m - e, rx = x + w + e - m, ty = y + m, hgt = 1;
      for (std::int32_t k = 0; k < q; ++k) {
        f.fill(lx, ty, 1, hgt, arrow);
        f.fill(rx, ty, 1, hgt, arrow);
        ++lx, --rx, --ty, hgt += 2;
      }
    }
    if (s.enabled) {
      const SliderRange r = slider_range(s.kind);
      const std::int64_t range = r.hi - r.lo;
      // The thumb's travel is the width less both end boxes and the thumb itself, at least 1. For
      // w 208 and h 16 that is 160.
      const std::int64_t t = std::max<std::int64_t>(std::int64_t{w} - 3 * h, 1);
      // The setting is brought to slider units and held within the range, so an outlying value
      // rests at an end. This needs r.hi >= r.lo.
      const std::int64_t v = std::clamp<std::int64_t>(setup_value(s.kind) / r.factor - r.lo, 0, range);
      // Halfway through a range of 10 with travel 160 puts the thumb at x + 16 + 80. An empty
      // range would divide by zero, so it parks the thumb at the left.
      const auto tx = static_cast<std::int32_t>(x + h + (range ? v * t / range : 0));
      boxed(tx);
    }
  }

  if (page == Page::Scenarios || page == Page::Load || page == Page::Tutorials) {
    const std::size_t n = list.size();
    // From 12 entries on, the list gives up 16 pixels so that it ends at x 560, where the scroll
    // bar begins.
    const std::int32_t lw = n < 12 ? 512 : 496;
    f.fill(64, 38, lw, 176, 0);
    f.clip = clip_of(f, 64, 38, 64 + lw, 214);
    // The box is 11 rows high. A twelfth row would start at y 214, exactly where the clip ends, so
    // it does not show.
    for (std::size_t i = 0; i < 12 && list_top + i < n; ++i) {
      const std::size_t row = list_top + i;
      const std::int32_t y = 38 + 16 * static_cast<std::int32_t>(i);
      if (list_sel == row) f.fill(64, y, lw, 16, 0x000080);
      gdi_text_w(f, false, false, 65, y, list[row], 0xFFFFFF);
      if (list_focus && list_sel == row) {
        for (std::int32_t c = 64; c <= 63 + lw; ++c) {
          // Inverting every other pixel gives a dotted focus frame, with opposite sides using
          // opposite parity.
          if (c % 2 == 0) invert_px(f, c, y);
          else invert_px(f, c, y + 15);
        }
        for (std::int32_t r = y + 1; r <= y + 14; ++r) {
          if (r % 2 == 0) invert_px(f, 64, r);
          else invert_px(f, 63 + lw, r);
        }
      }
    }
    whole(f);
    if (n > 11) {
      sb_button(f, 38, 16, 1);
      sb_button(f, 198, 16, 0);
      for (std::int32_t r = 54; r <= 197; ++r)
        for (std::int32_t k = 0; k < 8; ++k) {
          // Alternating the two colours by row and column makes the checkered track between the
          // arrow buttons.
          const bool even = r % 2 == 0;
          f.fill(560 + 2 * k, r, 1, 1, even ? 0xFFFFFF : 0xC0C0C0);
          f.fill(561 + 2 * k, r, 1, 1, even ? 0xC0C0C0 : 0xFFFFFF);
        }
      // The thumb takes the visible share of the track, 144 * 11 / n: 22 entries give 72 pixels.
      // The minimum of 8 keeps it visible in very long lists.
      const std::int32_t th = std::max<std::int32_t>(1584 / static_cast<std::int32_t>(n), 8);
      const std::int32_t ty =
          54 + static_cast<std::int32_t>(std::int64_t(list_top) * (144 - th) / std::max<std::int64_t>(std::int64_t(n) - 11, 1));
      sb_button(f, ty, th, 2);
    }
    if (list_sel) {
      const std::size_t sel = *list_sel;
      // The selection indexes the list, so it is checked against the table the description comes
      // from before it is used.
      if (page == Page::Scenarios && sel < scenarios.size()) text_left(f, 64, 226, 512, scenarios[sel].second, 0xFFFFFF);
      if (page == Page::Tutorials && sel < tutorials.size()) text_left(f, 64, 226, 512, tutorials[sel].text, 0xFFFFFF);
      if (page == Page::Load && save_text) text_left(f, 64, 226, 512, *save_text, 0xFFFFFF);
    }
  }

  // Drawn last and centred across the whole frame, so nothing on the page can cover it.
  if (!message.empty()) text_centred(f, 0, 420, f.width, message, 0xFFFFFF);
}

}  // namespace game::menu
