/*
 * Turns the world's weekly gang records into the graphs page. graph_data computes seven categories
 * from the raw figures that history reads, and graph_for packs them once into the flat series kept
 * in the page state. graphs_page draws the buttons, heading and gang names, then hands that series
 * to graph_draw, which paints axes, labels and bars or lines into a Chart of palette indices. The
 * page does not fill the series itself, so graph_for must have run before; with an empty series
 * the chart shows axes and no data.
 */
#include "game/organiser/pages/graphs.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/tables/ui_text.hpp"
#include "formats/utf8.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/ui/msgbox.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::pages {

namespace {

using gfx::wrap32;

// Must stay in ascending order, because graph_scale takes the first entry that is large enough.
constexpr std::array<std::int64_t, 24> STEPS = {1,      2,      5,      10,      20,      25,      50,     100,
                                                200,    500,    1000,   2000,    5000,    10000,   20000,  25000,
                                                50000,  100000, 200000, 500000,  1000000, 2000000, 5000000, 10000000};

// Adds in 64 bits and then wraps, so extreme coordinates cannot cause signed overflow.
std::int32_t at(std::int32_t base, std::int64_t d) { return wrap32(std::int64_t{base} + d); }

// Rounds towards minus infinity where C++ division rounds towards zero: -7 / 2 gives -4 here, not
// -3.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads a little-endian value byte by byte, so the offset needs no alignment; an offset too near
// the end yields 0.
std::int32_t read_i32(std::span<const std::uint8_t> t, std::size_t off) {
  if (off + 4 > t.size()) return 0;
  return static_cast<std::int32_t>(std::uint32_t{t[off]} | std::uint32_t{t[off + 1]} << 8 |
                                   std::uint32_t{t[off + 2]} << 16 | std::uint32_t{t[off + 3]} << 24);
}

// A text in one index through a scratch frame whose pixel values are the
// index; returns the width drawn.
void put_text(Chart& c, gfx::Font font, std::int32_t x, std::int32_t y, std::string_view text, std::uint8_t ink) {
  const std::int32_t tw = gfx::Frame::ctext_width(font, text);
  const std::int32_t lh = ui::msgbox::line_height(font);
  if (tw <= 0) return;
  gfx::Frame s(tw, lh);
  s.ctext(font, ink, 0, 0, text);
  // Pixels of value 0 are skipped, so the text leaves what is already on the chart visible between
  // its strokes.
  for (std::int32_t j = 0; j < lh; ++j)
    for (std::int32_t i = 0; i < tw; ++i)
      if (const std::uint32_t v = s.pixels[std::size_t(j) * std::size_t(tw) + std::size_t(i)])
        c.set(at(x, i), at(y, j), static_cast<std::uint8_t>(v));
}

// The step, not the value, chooses the unit, so one axis never mixes units. Step 5000 at row 3
// gives 15K, and step 200000 at row 7 gives 1.4M; further decimals are cut off, not rounded.
std::string value_label(std::int64_t step, std::int64_t value, std::int64_t k) {
  if (step < 1000) return base::cat(value);
  if (step < 100000) return base::cat((step / 1000) * k, "K");
  return base::cat(value / 1000000, ".", (value % 1000000) / 100000, "M");
}

// Numbers below 4 have palette entries of their own. Higher ones recolour entry 188, and if that
// changes nothing a fixed colour is used, so the key does not look like gang 0's: number 5 then
// takes HIGH[1].
std::uint32_t key_rgb(const gfx::Colours& t, std::uint8_t number) {
  static constexpr std::array<std::uint8_t, 4> LOW = {188, 8, 227, 209};
  static constexpr std::array<std::uint32_t, 4> HIGH = {0x9040D0, 0xFF6A00, 0x00B8C8, 0xF0F0F0};
  if (number < 4) return t[LOW[number]];
  const std::uint32_t base = t[188];
  const std::uint32_t r = gfx::gang_colour::recolour_rgb(base, number);
  return r == base ? HIGH[(number - 4) & 3] : r;
}

}  // namespace

// The order is the category number used throughout: it must match the rows graph_data fills and
// the payloads of the category buttons. The first text labels the chart's axis and the second
// heads the page.
std::array<std::pair<std::string, std::string>, 7> GRAPH_CATS() {
  auto x = [](std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); };
  return std::array<std::pair<std::string, std::string>, 7>{{{x(formats::exe_addr::SHARE), x(formats::exe_addr::SHARE_OF_THE_CITY)},
                                                             {x(formats::exe_addr::DOLLARS), "Assets"},
                                                             {x(formats::exe_addr::BLOCKS), x(formats::exe_addr::TERRITORY_HELD)},
                                                             {x(formats::exe_addr::GANG_MEMBERS), x(formats::exe_addr::GANG_MEMBERS)},
                                                             {x(formats::exe_addr::POWER), x(formats::exe_addr::STRENGTH_OF_THE_GANGS)},
                                                             {"Crimes", "Crimes"},
                                                             {x(formats::exe_addr::BUSINESSES_OWNED), x(formats::exe_addr::BUSINESSES_OWNED)}}};
}

std::vector<std::array<std::int32_t, 6>> history(const sim::world::World& w, std::size_t week) {
  const std::size_t n = w.gang_bytes();
  // A week's block has room for four or eight gangs of 24 bytes each, whatever the exact count.
  // With 4 columns, figure 3 of gang 1 in week 2 lies at 2 * 96 + 24 + 12 = 228.
  const std::size_t block = n < 5 ? 96 : 192;
  const std::span<const std::uint8_t> table = w.game.report.gang_history;
  std::vector<std::array<std::int32_t, 6>> rows(n);
  for (std::size_t g = 0; g < n; ++g)
    for (std::size_t k = 0; k < 6; ++k) rows[g][k] = read_i32(table, week * block + 24 * g + 4 * k);
  return rows;
}

std::array<confirm::GraphRows, 7> graph_data(const sim::world::World& w) {
  const std::size_t weeks = std::min<std::size_t>(w.game.report.tail_a, 8);
  const std::size_t n = w.gang_bytes();
  std::array<confirm::GraphRows, 7> out;
  for (auto& c : out) c.assign(n, {});
  for (std::size_t wk = 0; wk < weeks; ++wk) {
    const auto rows = history(w, wk);
    std::vector<std::int64_t> score(n), share(n, 0);
    std::int64_t total = 0;
    for (std::size_t g = 0; g < n; ++g) {
      const auto& r = rows[g];
      // A gang's weight is its assets in thousands, capped at 20000, plus its members and a third
      // of its blocks.
      score[g] = (r[0] > 19'999'999 ? 20000 : std::int64_t{r[0]} / 1000) + r[2] + std::int64_t{r[1]} / 3;
      total += score[g];
    }
    // A zero total leaves all shares at 0 and avoids a division by zero. It also covers a world
    // without gang columns, where the loop below would never end.
    if (total != 0) {
      for (std::size_t g = 0; g < n; ++g) share[g] = score[g] * 100 / total;
      // Whole-number division loses the remainders, so single points are handed out from the first
      // gang on until the shares sum to 100. Three equal scores give 33 each, a sum of 99, and the
      // first gang ends with 34.
      for (;;) {
        std::int64_t sum = 0;
        for (const std::int64_t v : share) sum += v;
        const std::int64_t d = 100 - sum;
        if (d == 0) break;
        const std::int64_t sign = d > 0 ? 1 : -1;
        const std::size_t m = std::min<std::size_t>(n, static_cast<std::size_t>(d > 0 ? d : -d));
        for (std::size_t g = 0; g < m; ++g) share[g] += sign;
      }
    }
    for (std::size_t g = 0; g < n; ++g) {
      const auto& r = rows[g];
      out[0][g].push_back(share[g]);
      out[1][g].push_back(r[0]);
      out[2][g].push_back(r[1]);
      out[3][g].push_back(r[2]);
      // The figure is held in 256ths and becomes a percentage: 128 gives 50 and 256 gives 100.
      out[4][g].push_back((std::int64_t{r[3]} * 100) >> 8);
      out[5][g].push_back(r[4]);
      out[6][g].push_back(r[5]);
    }
  }
  return out;
}

void graph_for(State& p, const session::Session& s) {
  // Later calls keep the packed series as it is until graph_ready is cleared, even if the world
  // has moved on.
  if (p.graph_ready) return;
  p.graph_ready = true;
  // One entry for the week count, then 7 categories of 8 weeks for each gang column and one extra
  // row: 4 columns need 56 * 4 + 57 = 281. graph_draw recovers the column count from this length,
  // so both must change together.
  const std::size_t len = 56 * s.world.gang_bytes() + 57;
  if (p.graph_state.size() == len)
    std::ranges::fill(p.graph_state, 0);
  else
    p.graph_state.assign(len, 0);
  confirm::graph_pack(p.graph_state, graph_data(s.world), static_cast<std::int32_t>(s.world.game.report.tail_a),
                      s.player());
}

// Reads outside the chart give 0, and set ignores writes there, so callers may draw partly off the
// edge.
std::uint8_t Chart::at(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  return px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
}

void Chart::set(std::int32_t x, std::int32_t y, std::uint8_t v) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = v;
}

void graph_line(Chart& c, std::uint8_t colour, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                std::int32_t thickness) {
  // Paints one column of the line, growing upwards from y, so the given y is its lowest pixel.
  auto run = [&](std::int64_t x, std::int64_t y) {
    if (x < 0 || x >= c.w) return;
    for (std::int64_t k = 0; k < thickness; ++k)
      if (y - k >= 0 && y - k < c.h) c.set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y - k), colour);
  };
  // Straight segments leave out their end point and expect the smaller coordinate first; a
  // reversed pair draws nothing. A vertical one is one pixel wide whatever the thickness.
  if (x0 == x1) {
    for (std::int64_t y = std::max<std::int64_t>(y0, 0); y < std::min<std::int64_t>(y1, c.h); ++y)
      c.set(x0, static_cast<std::int32_t>(y), colour);
    return;
  }
  if (y0 == y1) {
    for (std::int64_t x = std::max<std::int64_t>(x0, 0); x < std::min<std::int64_t>(x1, c.w); ++x) run(x, y0);
    return;
  }
  // Sloped segments run from left to right, so only y needs a direction.
  if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
  const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0, m = dy < 0 ? -dy : dy;
  const std::int64_t step = dy < 0 ? -1 : 1;
  std::int64_t e = 0, x = x0, y = y0;
  // Steep lines advance y each step and x when the accumulated error reaches the height; stepping
  // along x instead would leave gaps. The end point is painted too.
  if (m > dx) {
    while (y != y1) {
      run(x, y);
      e += dx;
      if (e >= m) e -= m, ++x;
      y += step;
    }
    run(x, y);
    return;
  }
  // Shallow lines advance x each step and stop before the end column. From (0,0) to (4,2) the
  // columns 0 to 3 get y values 0, 0, 1, 1.
  for (std::int64_t i = 0; i < dx; ++i) {
    run(x0 + i, y);
    e += m;
    if (e >= dx) e -= dx, y += step;
  }
}

std::int64_t graph_scale(std::span<const std::int64_t> values, std::size_t cat) {
  std::int64_t lo = 0, hi = -2'146'483'648;
  if (!values.empty()) {
    std::int64_t mn = 2'146'483'647, mx = -2'146'483'648;
    for (const std::int64_t v : values) mn = std::min(mn, v), mx = std::max(mx, v);
    // The range includes 0, so the scale starts from the base line even when all values are far
    // above it.
    lo = std::min<std::int64_t>(mn, 0);
    hi = mx;
  }
  const std::int64_t r = hi == lo ? 1 : hi - lo;
  // Divides the range over 21 rows, rounding up: a highest value of 100 needs 120 / 21 = 5 per
  // row, and step 5 is chosen. No values at all make the need negative, which selects the first
  // step.
  const std::int64_t need = r > 0 ? (r + 20) / 21 : -((-r) / 21);
  // Category 6 starts at the third entry, so its step is at least 5.
  for (std::size_t i = cat == 6 ? 2 : 0; i < STEPS.size(); ++i)
    if (STEPS[i] >= need) return STEPS[i];
  return 2'146'483'647;
}

Chart graph_draw(const GraphInput& in, gfx::Font font, std::int32_t W, std::int32_t H) {
  Chart c;
  c.w = std::max(W, 0);
  c.h = std::max(H, 0);
  c.px.assign(std::size_t(c.w) * std::size_t(c.h), 0);
  const std::int64_t lh = ui::msgbox::line_height(font);
  // The left margin holds the upright axis label, one line high, and a value of four digits.
  const std::int64_t L = gfx::Frame::ctext_width(font, "9999") + lh;
  const std::int64_t P = W - L - 5, cw = P >> 3;
  // The base line leaves three text lines below it for the week numbers and the word under them; R
  // is the height of one of the 21 rows.
  const std::int64_t Y0 = H - 3 * lh - 4, R = (H - 3 * lh - 5) / 21;
  const auto series = in.series;
  // Undoes the length formula of graph_for: 281 entries give 280 / 56 - 1 = 4 gang columns.
  const std::int64_t n = series.empty() ? 0 : std::max<std::int64_t>((std::int64_t(series.size()) - 1) / 56 - 1, 0);
  const std::int64_t weeks = series.empty() ? 0 : std::clamp<std::int64_t>(series[0], 0, 8);
  const std::int64_t own_bar = ((P >> 5) - 1) * 4;
  // Up to four gangs, bars have a fixed width; beyond that they shrink to fit a week's column.
  // With P = 520 a column is 65 wide, so four bars take 15 each and eight take 7.
  const std::int64_t all_bar = n > 4 ? cw / n - 1 : (P >> 5) - 1;
  const std::int64_t bar = in.all ? all_bar : own_bar;
  const std::size_t cat = std::min<std::size_t>(in.cat, 6);
  // Start of the category's block: the gang rows come first, and the row after them is the
  // player's own.
  const std::int64_t b = 1 + std::int64_t(cat) * (std::max<std::int64_t>(n, 1) * 8 + 8);
  auto entry = [&](std::int64_t i) -> std::int64_t {
    return i >= 0 && i < std::int64_t(series.size()) ? series[std::size_t(i)] : 0;
  };

  // The shown series and their inks.
  struct Line {
    std::vector<std::int64_t> v;
    std::uint8_t ink;
  };
  std::vector<Line> lines;
  auto add = [&](std::int64_t first, std::uint8_t ink) {
    Line l{{}, ink};
    for (std::int64_t w = 0; w < weeks; ++w) l.v.push_back(entry(first + w));
    lines.push_back(std::move(l));
  };
  if (in.all)
    for (std::int64_t g = 0; g < n; ++g) add(b + 8 * g, std::size_t(g) < in.inks.size() ? in.inks[std::size_t(g)] : 0);
  else
    add(b + 8 * n, in.player_ink);
  std::vector<std::int64_t> all;
  for (const Line& l : lines) all.insert(all.end(), l.v.begin(), l.v.end());
  // Only the shown lines set the scale, so it can change when switching between all gangs and the
  // player's own.
  const std::int64_t step = graph_scale(all, cat);
  // Seven fraction bits keep precision before the division by the step: value 7 at step 5 and R =
  // 12 gives 179 * 12 / 128, so 16 pixels.
  auto height = [&](std::int64_t v) { return floor_div(v * 128 / step * R, 128); };

  const std::int32_t Li = wrap32(L), Y0i = wrap32(Y0);
  put_text(c, font, wrap32(L + 5 + ((W - L - 9) >> 1)), wrap32(H - lh - 1), "Week", 1);
  // The last label is the current week, but never below 8: week 12 shows 5 to 12, and week 3 shows
  // 1 to 8.
  const std::int64_t m = std::max<std::int64_t>(in.week, 8);
  for (std::int64_t k = 0; k < 8; ++k) {
    const std::string t = base::cat(m - 7 + k);
    const std::int64_t tw = gfx::Frame::ctext_width(font, t);
    // Bars have the number centred in the week's column, lines have it centred under the data
    // point.
    const std::int64_t x = in.bars ? L + 5 + k * cw + ((cw - tw) >> 1) : L + 5 + k * cw - (tw >> 1) - 1;
    put_text(c, font, wrap32(x), wrap32(H - 3 * lh - 2), t, 1);
  }
  // Categories 0 and 4 are percentages, so labels stop at 100; with step 10 the rows above the
  // eleventh label stay bare.
  const std::int64_t top = cat == 0 || cat == 4 ? 100 : 99'999'999;
  for (std::int64_t k = 0; k <= 20; ++k) {
    const std::int64_t value = step * k;
    if (step < 1000 && value > top) break;
    const std::string t = value_label(step, value, k);
    const std::int64_t y = Y0 - k * R;
    put_text(c, font, wrap32(L + 2 - gfx::Frame::ctext_width(font, t)), wrap32(y - (lh >> 1)), t, 1);
    graph_line(c, 1, wrap32(L + 2), wrap32(y), wrap32(L + 3), wrap32(y), 1);
  }
  const std::string axis = GRAPH_CATS()[cat].first;
  if (const std::int32_t t = gfx::Frame::ctext_width(font, axis); t >= 1) {
    Chart s;
    s.w = t;
    s.h = wrap32(lh);
    s.px.assign(std::size_t(s.w) * std::size_t(s.h), 0);
    put_text(s, font, 0, 0, axis, 1);
    const std::int64_t s0 = (H - 3 * lh - 5 - t) >> 1;
    // Turns the label a quarter so that it reads upwards: the text's rows become columns and its
    // first pixel column lands at the bottom.
    for (std::int32_t j = 0; j < s.h; ++j)
      for (std::int32_t i = 0; i < s.w; ++i)
        if (const std::uint8_t v = s.at(i, j)) c.set(j, wrap32(s0 + t - 1 - i), v);
  }
  // With bars the ticks separate the weeks, so none is needed at the axis; with lines each tick
  // marks a data point.
  for (std::int64_t k = in.bars ? 1 : 0; k < 8; ++k) {
    const std::int32_t x = wrap32(L + 4 + k * cw);
    graph_line(c, 1, x, Y0i, x, wrap32(Y0 + (in.bars ? 3 : 2)), 1);
  }
  graph_line(c, 1, Li + 4, Y0i, W - 1, Y0i, 1);
  graph_line(c, 1, Li + 4, 0, Li + 4, Y0i, 1);

  if (in.bars) {
    for (std::int64_t w = 0; w < weeks; ++w)
      for (std::size_t si = 0; si < lines.size(); ++si) {
        const std::int64_t h = height(lines[si].v[std::size_t(w)]);
        // Zero and negative values get no bar.
        if (h <= 0) continue;
        const std::int64_t x = L + 5 + w * cw + std::int64_t(si) * all_bar;
        // Starting no higher than row 0 keeps a very tall bar from looping over rows outside the
        // chart.
        for (std::int64_t y = std::max<std::int64_t>(Y0 - h, 0); y < Y0 && y < H; ++y)
          for (std::int64_t dx = 0; dx < bar; ++dx) c.set(wrap32(x + dx), wrap32(y), lines[si].ink);
      }
  } else if (weeks >= 2) {
    // Each segment joins a week to the one before, so at least two weeks are needed. Later gangs
    // are painted over earlier ones where they cross.
    for (std::int64_t w = 1; w < weeks; ++w)
      for (const Line& l : lines)
        graph_line(c, l.ink, wrap32(L + 5 + (w - 1) * cw), wrap32(Y0 - height(l.v[std::size_t(w - 1)])),
                   wrap32(L + 5 + w * cw), wrap32(Y0 - height(l.v[std::size_t(w)])), 3);
  }
  return c;
}

std::string fit_text(const gfx::Art& art, std::string_view text, std::int32_t width) {
  std::string t(text);
  const gfx::Font font = art.current_font();
  while (!t.empty() && gfx::Frame::ctext_width(font, t) > width) {
    // Steps back over UTF-8 continuation bytes so that a whole character is removed and never half
    // of one. Each pass shortens the text, so the loop ends even if nothing fits.
    std::size_t end = t.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) --end;
    t.resize(end);
  }
  return t;
}

void graphs_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa) {
    f.text_run(art, o.page_box[0], o.page_box[1], "The graphs need the organiser art.");
    return;
  }
  State& p = o.pages;
  const auto [X, Y] = o.origin;
  const sim::world::World& w = s.world;
  oa->draw_keyed(f, 21, 0, 0, at(X, 54), at(Y, 47), oa->colours);
  // Fewer than two recorded weeks give no line to draw; the lines button then takes its third
  // picture and the bars button shows as chosen.
  const bool few = p.graph_state.empty() || p.graph_state[0] < 2;
  using K = PgBtn::Kind;
  auto btn = [&](std::uint16_t first, std::int32_t x, std::uint8_t state, PgBtn v) {
    o.rec_btn(f, *oa, 20, {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2)}, first,
              x, 481, state, v);
  };
  for (std::uint16_t c = 0; c < 7; ++c)
    btn(static_cast<std::uint16_t>(3 * c), 159 + 44 * c, p.graph_cat == c ? 1 : 0, PgBtn{K::GraphCat, c});
  btn(21, 472, few ? 2 : (p.graph_bars ? 0 : 1), PgBtn{K::GraphBar, 0});
  btn(24, 516, p.graph_bars || few ? 1 : 0, PgBtn{K::GraphBar, 1});
  btn(27, 560, p.graph_all ? 0 : 1, PgBtn{K::GraphAll, 0});
  btn(30, 604, p.graph_all ? 1 : 0, PgBtn{K::GraphAll, 1});

  const std::string heading = GRAPH_CATS()[std::min<std::size_t>(p.graph_cat, 6)].second;
  f.text_run(art, at(X, 146 + (511 - gfx::Frame::text_width(art, heading)) / 2), at(Y, 70), heading);

  const std::size_t gangs = w.gang_count();
  for (std::uint32_t i = 0; i < gangs; ++i) {
    const auto& g = sim::week::gang_data(w, i);
    const auto end = std::ranges::find(g.shown_name, std::uint8_t{0});
    const std::string name =
        formats::utf8::from_latin1(std::span<const std::uint8_t>(g.shown_name.data(), std::size_t(end - g.shown_name.begin())));
    // From five gangs on, each of the four fields holds two boxes of 80 pixels, with even gang
    // indices on the left: index 5 lands at 152 + 2 * 167 = 486. Names are cut to 76 pixels to
    // stay inside their box.
    if (gangs >= 5) {
      const std::uint8_t k = std::min<std::uint8_t>(g.gang_index, 7);
      const std::int32_t bx = at(X, (k % 2 == 0 ? 70 : 152) + (k / 2) * 167), by = at(Y, 538);
      const std::uint32_t slot = w.gang_slot_index(i);
      std::uint8_t number = slot < w.gang_colours.size() ? w.gang_colours[slot] : 0;
      number &= w.gang_bytes() == 4 ? 3 : 7;
      f.fill(bx, by, 80, 27, key_rgb(oa->colours, number));
      const std::string cut = fit_text(art, name, 76);
      f.text_run(art, at(bx, (80 - gfx::Frame::text_width(art, cut)) / 2), at(Y, 546), cut);
    } else {
      static constexpr std::array<std::int32_t, 4> FIELD = {74, 241, 408, 575};
      const std::int32_t fx = FIELD[std::min<std::size_t>(g.gang_index, 3)];
      f.text_run(art, at(X, fx + (153 - gfx::Frame::text_width(art, name)) / 2), at(Y, 546), name);
    }
  }

  GraphInput in;
  // One ink is pushed for each gang column, used or not, so that the positions match the rows of
  // the series.
  for (std::uint32_t g = 0; g < w.gang_bytes(); ++g) in.inks.push_back(g < gangs ? gang_ink_index(w, g, o.scaled) : 0);
  // This is a view of the page state's series, not a copy, so the series must not be resized
  // before the chart is drawn.
  in.series = p.graph_state;
  in.cat = p.graph_cat;
  in.bars = p.graph_bars;
  in.all = p.graph_all;
  in.week = static_cast<std::int32_t>(w.week);
  in.player_ink = gang_ink_index(w, s.player(), o.scaled);
  const bool small = f.scaled640;
  // On the small screen the chart is built at its final size and placed at fixed coordinates,
  // independent of the organiser's origin.
  const std::int32_t cx = small ? 80 : at(X, 100), cy = small ? 86 : at(Y, 107);
  const Chart chart = graph_draw(in, art.tooltip_font, small ? 480 : 600, small ? 266 : 329);
  gfx::Scaled640 flat(f, false);
  f.indexed(oa->colours, chart.px, chart.w, chart.h, cx, cy, true, false);
}

}  // namespace game::organiser::pages
