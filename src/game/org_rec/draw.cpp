/*
 * Draws the organiser's records on a frame and returns the rectangles that sprites, buttons and
 * group members cover. Each function picks the 640 or 800 half of a record by the frame's mode,
 * works out a position in layout units and passes it to OrgArt::draw_keyed. Amounts become glyph
 * codes first and are then centred in a box. Buttons and groups also hand their rectangles to the
 * tips, and draws can be traced to standard error.
 */
#include "game/org_rec/draw.hpp"

#include <cstdio>
#include <cstdlib>

#include "base/debug_form.hpp"
#include "base/text.hpp"
#include "game/org_rec/tips.hpp"

namespace game::org_rec {

namespace {

using gfx::wrap32;

void trace(const std::string& line) { std::fputs((line + "\n").c_str(), stderr); }

// Codes of an amount: digits as codes 0..9, the money sign 10.
std::vector<std::uint8_t> digits_of(std::uint64_t v) {
  std::vector<std::uint8_t> d;
  // The body runs once even for 0, giving the single digit 0. For 305 the list grows from 5 to 0,5
  // to 3,0,5.
  do {
    d.insert(d.begin(), static_cast<std::uint8_t>(v % 10));
    v /= 10;
  } while (v != 0);
  return d;
}

// Glyph `code` of a font picture centred in a box: the run's width counts
// every glyph's width + 2 (a missing glyph 2); a missing glyph draws nothing.
void centred(gfx::Frame& f, const org_art::OrgArt& art, const SprRec& font, std::int64_t bx, std::int64_t by,
             std::int64_t bw, std::int64_t bh, std::int64_t ox, std::int64_t oy, bool twin,
             const std::vector<std::uint8_t>& codes) {
  auto glyph = [&](std::uint8_t code) {
    // Sprite numbers are one byte and wrap: sprite 250 with code 10 gives 4.
    const auto idx = static_cast<std::uint8_t>(font.sprite + code);
    return art.find(font.file, idx);
  };
  std::int64_t total = 0;
  for (auto c : codes) {
    const auto* g = glyph(c);
    total += (g ? g->width : 0) + 2;
  }
  // total includes a gap of 2 after the last glyph, and the + 2 takes it off again. Three glyphs 8
  // wide make total 30 in a box 60 wide, so the run starts at 16 and its 28 pixels leave 16 on the
  // right.
  std::int64_t X = bx + (bw - total + 2) / 2;
  for (auto c : codes) {
    const auto* g = glyph(c);
    if (!g) continue;
    // Each glyph is centred by its own height, so glyphs of unequal height share a middle line,
    // not a base line.
    const std::int64_t Y = by + (bh - g->height) / 2;
    const auto idx = static_cast<std::uint8_t>(font.sprite + c);
    // In 640 mode X and Y are 640 pixels, which virt_640 turns into the layout units draw_keyed
    // expects; the page offset ox, oy is not added there.
    const std::int32_t px = twin ? virt_640(X) : wrap32(ox + X), py = twin ? virt_640(Y) : wrap32(oy + Y);
    art.draw_keyed(f, font.file, idx, idx, px, py, art.colours);
    X += g->width + 2;
  }
}

void amount(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& font, const Pair<Xy>& pos,
            const Pair<Xy>& size, std::int32_t ox, std::int32_t oy, const std::vector<std::uint8_t>& codes) {
  // Font, position and size must all come from the same half, since the halves use different
  // units.
  const bool twin = f.scaled640;
  const SprRec& fr = twin ? font.r640 : font.r800;
  const Xy& p = twin ? pos.r640 : pos.r800;
  const Xy& s = twin ? size.r640 : size.r800;
  centred(f, art, fr, p.x, p.y, s.x, s.y, ox, oy, twin, codes);
}

std::vector<std::uint8_t> money_codes(std::int32_t v) {
  // The money sign leads and a negative amount shows as zero: 305 gives 10,3,0,5 and -50 gives
  // 10,0.
  std::vector<std::uint8_t> codes{10};
  auto d = digits_of(v < 0 ? 0 : static_cast<std::uint64_t>(v));
  codes.insert(codes.end(), d.begin(), d.end());
  return codes;
}

}  // namespace

namespace log_draws {

bool on() {
  // Read once, on the first call; changing the variable later has no effect in this process.
  static const bool ON = std::getenv("TVN_ORG_DRAWS") != nullptr;
  return ON;
}

std::string spr_line(std::uint8_t file, std::uint8_t sprite, std::int64_t x, std::int64_t y) {
  return base::cat("SPR file ", file, " sprite ", sprite, " at ", x, ",", y);
}

std::string btn_line(const BtnRec& b, std::uint8_t state, std::int64_t x, std::int64_t y) {
  return base::cat("BTN b4 ", b.file, " sprite ", base::debug_list(std::span<const std::uint8_t>(b.sprites)),
                   " state ", state, " at ", x, ",", y);
}

std::string grp_line(const GroupHead& h, std::int64_t x, std::int64_t y, std::span<const std::uint8_t> states) {
  return base::cat("GRP file ", h.file, " bg ", h.bg, " count ", h.count, " at ", x, ",", y, " states ",
                   base::debug_list(states));
}

}  // namespace log_draws

gfx::Rect draw_spr(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& p, std::uint8_t delta,
                   std::int32_t ox, std::int32_t oy) {
  const SprRec& r = f.scaled640 ? p.r640 : p.r800;
  const auto idx = static_cast<std::uint8_t>(r.sprite + delta);
  // Logs the record's own numbers plus the offset, so in 640 mode they differ from the layout
  // position that is drawn at.
  if (log_draws::on()) trace(log_draws::spr_line(r.file, idx, std::int64_t{ox} + r.x, std::int64_t{oy} + r.y));
  auto [x, y] = p.at(f, ox, oy);
  return art.draw_keyed(f, r.file, idx, idx, x, y, art.colours);
}

// As draw_spr, but through the caller's colour table and without a trace line.
gfx::Rect draw_spr_pal(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& p, std::uint8_t delta,
                       std::int32_t ox, std::int32_t oy, const gfx::Colours& table) {
  const SprRec& r = f.scaled640 ? p.r640 : p.r800;
  const auto idx = static_cast<std::uint8_t>(r.sprite + delta);
  auto [x, y] = p.at(f, ox, oy);
  return art.draw_keyed(f, r.file, idx, idx, x, y, table);
}

gfx::Rect draw_btn(gfx::Frame& f, const org_art::OrgArt& art, const Pair<BtnRec>& p, std::uint8_t state,
                   std::int32_t ox, std::int32_t oy) {
  if (log_draws::on()) {
    const BtnRec& r = f.scaled640 ? p.r640 : p.r800;
    trace(log_draws::btn_line(r, state, std::int64_t{ox} + r.x, std::int64_t{oy} + r.y));
  }
  // The trace is all this adds; callers that want no log line use draw_btn_b4 directly.
  return draw_btn_b4(f, art, p, state, ox, oy);
}

gfx::Rect draw_btn_b4(gfx::Frame& f, const org_art::OrgArt& art, const Pair<BtnRec>& p, std::uint8_t state,
                      std::int32_t ox, std::int32_t oy) {
  const BtnRec& r = f.scaled640 ? p.r640 : p.r800;
  const std::uint8_t idx = r.sprite_for(state);
  auto [x, y] = p.at(f, ox, oy);
  const gfx::Rect rect = art.draw_keyed(f, r.file, idx, idx, x, y, art.colours);
  // Comes after the drawing because the tip needs the rectangle that draw_keyed returns.
  tip_btn(f, p, rect, ox, oy);
  return rect;
}

std::vector<gfx::Rect> draw_group(gfx::Frame& f, const org_art::OrgArt& art, const Group& g,
                                  std::span<const std::uint8_t> states, std::int32_t ox, std::int32_t oy) {
  const bool twin = f.scaled640;
  const GroupHead& h = twin ? g.h640 : g.h800;
  const std::vector<Xy>& list = twin ? g.l640 : g.l800;
  const std::int32_t bx = twin ? virt_640(h.x) : wrap32(std::int64_t{ox} + h.x);
  const std::int32_t by = twin ? virt_640(h.y) : wrap32(std::int64_t{oy} + h.y);
  if (log_draws::on()) trace(log_draws::grp_line(h, bx, by, states));
  // The background goes first so that the members are drawn over it.
  art.draw_keyed(f, h.file, h.bg, h.bg, bx, by, art.colours);
  std::vector<gfx::Rect> rects;
  rects.reserve(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    // A member with no state given counts as 0, so a short or empty list is allowed.
    const std::uint8_t state = k < states.size() ? states[k] : 0;
    const auto kk = static_cast<std::uint8_t>(k);
    // Member positions are relative to the group head.
    const std::int64_t mx = std::int64_t{h.x} + list[k].x, my = std::int64_t{h.y} + list[k].y;
    const std::int32_t px = twin ? virt_640(mx) : wrap32(ox + mx), py = twin ? virt_640(my) : wrap32(oy + my);
    // State 1 takes sprites from first1 and state 2 from first2, one per member: with first1 at
    // 10, member 3 shows sprite 13. Any other state draws nothing.
    if (state == 1 || state == 2) {
      const auto idx = static_cast<std::uint8_t>((state == 1 ? h.first1 : h.first2) + kk);
      rects.push_back(art.draw_keyed(f, h.file, idx, idx, px, py, art.colours));
      continue;
    }
    // An undrawn member still gets a rectangle, measured from its state 1 sprite, so the result
    // has one entry per member in list order.
    const auto* s = art.find(h.file, static_cast<std::uint8_t>(h.first1 + kk));
    if (!s) {
      rects.push_back({px, py, 0, 0});
    } else if (!twin) {
      rects.push_back({wrap32(std::int64_t{px} + s->x_offset), wrap32(std::int64_t{py} + s->y_offset), s->width,
                       s->height});
    } else {
      // Both edges are converted and then subtracted, the way draw_keyed measures, so drawn and
      // undrawn members agree in size.
      const std::int64_t ax = mx + s->x_offset, ay = my + s->y_offset;
      const std::int32_t x0 = virt_640(ax), y0 = virt_640(ay);
      rects.push_back({x0, y0, wrap32(std::int64_t{virt_640(ax + s->width)} - x0),
                       wrap32(std::int64_t{virt_640(ay + s->height)} - y0)});
    }
  }
  tip_group(f, art, g, rects, ox, oy);
  return rects;
}

void draw_money(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& font, const Pair<Xy>& pos,
                const Pair<Xy>& size, std::int32_t ox, std::int32_t oy, std::int32_t v) {
  amount(f, art, font, pos, size, ox, oy, money_codes(v));
}

void draw_number(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& font, const Pair<Xy>& pos,
                 const Pair<Xy>& size, std::int32_t ox, std::int32_t oy, std::int32_t v) {
  // Widened before the sign is changed, because the lowest 32-bit value has no positive
  // counterpart. Only the magnitude is drawn: -42 shows as 42.
  const std::int64_t m = v < 0 ? -std::int64_t{v} : v;
  amount(f, art, font, pos, size, ox, oy, digits_of(static_cast<std::uint64_t>(m)));
}

void draw_glyphs(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& font, const Pair<Xy>& pos,
                 const Pair<Xy>& size, std::int32_t ox, std::int32_t oy, const std::vector<std::uint8_t>& codes) {
  amount(f, art, font, pos, size, ox, oy, codes);
}

void draw_money_at(gfx::Frame& f, const org_art::OrgArt& art, const SprRec& font, std::int32_t bx, std::int32_t by,
                   std::int32_t bw, std::int32_t bh, std::int32_t ox, std::int32_t oy, std::int32_t v) {
  // twin is false whatever the frame's mode, so the box and offset are always in layout units.
  centred(f, art, font, bx, by, bw, bh, ox, oy, false, money_codes(v));
}

}  // namespace game::org_rec
