/*
 * Lays out and draws the newspaper in two layouts, 800 and 640 pixels wide. build_news takes the
 * session's paper or makes one, cuts its sections into columns and is run once, its result being
 * kept in the organiser's page state. news_page then draws from that copy on each call, either one
 * column of a section or the front page, and records the buttons that switch between them. Text
 * goes through SpText, which is wrapped first and drawn afterwards, so that its line count can
 * place the rule below it.
 */
#include "game/organiser/pages/news.hpp"

#include <algorithm>

#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/names.hpp"
#include "game/ui/msgbox.hpp"
#include "sim/news/build.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::pages {

namespace {

using gfx::wrap32;

constexpr std::int32_t COLUMN_H = 300;

// The section buttons' x and first sprite, display positions 0 to 5, then
// the front page.
constexpr std::array<std::int32_t, 7> TAB_X = {75, 167, 258, 351, 443, 534, 626};

// The sum is made in 64 bits and then wrapped, so that an extreme origin does not overflow a
// signed 32-bit addition.
std::int32_t at(std::int32_t base, std::int32_t d) { return wrap32(std::int64_t{base} + d); }

}  // namespace

// The index is the display position, the same one that News::columns and the section buttons use,
// so the three must stay in one order.
std::array<std::string, 6> SECTIONS() {
  using formats::tables::ui_text::exe;
  return std::array<std::string, 6>{std::string(exe(formats::exe_addr::NEWS_SECTION_0)), std::string(exe(formats::exe_addr::NEWS_SECTION_1)), "Crimes",
                                    std::string(exe(formats::exe_addr::NEWS_SECTION_3)), "Deaths",                    std::string(exe(formats::exe_addr::NEWS_SECTION_5))};
}

SpFont sp_font(const gfx::Art& art, std::uint8_t n) {
  gfx::Font font;
  std::int32_t spacing = 0;
  // A font number past the end and an empty font both lead to the fallback, whose extra pixel of
  // spacing must also be used when the text is measured.
  if (n < art.sp_fonts.size() && !art.sp_fonts[n].empty()) {
    font = art.sp_fonts[n];
  } else {
    font = art.font800.empty() ? gfx::Font(art.text_font) : gfx::Font(art.font800);
    spacing = 1;
  }
  return {font, spacing, ui::msgbox::line_height(font)};
}

SpText SpText::make(const gfx::Art& art, std::uint8_t font, std::string_view text, std::int32_t width, bool centre) {
  const SpFont sf = sp_font(art, font);
  SpText t;
  t.line_h = sf.line_h;
  // Empty text gives no lines, but line_h is already set, so callers can still multiply by it.
  if (text.empty()) return t;
  for (gfx::Wrapped& l : gfx::flow_sp(sf.font, text, width)) t.lines.emplace_back(std::move(l.text), l.extra);
  if (centre) {
    // The width is that of the whole text before wrapping. Text 413 wide in a width of 613 gets dx
    // = 200 >> 1 = 100; text wider than the block leaves dx at 0.
    const std::int32_t tw = gfx::Frame::ctext_width_sp(sf.font, sf.spacing, text);
    if (width >= tw) t.dx = wrap32(std::int64_t{width} - tw) >> 1;
  }
  return t;
}

void SpText::draw(gfx::Frame& f, const gfx::Art& art, std::uint8_t font, const gfx::Colours& table, std::int32_t x,
                  std::int32_t y) const {
  // The font number has to be the one given to make, since the line breaks and line_h were worked
  // out with it.
  const SpFont sf = sp_font(art, font);
  gfx::Scaled640 flat(f, false);
  for (std::size_t i = 0; i < lines.size(); ++i)
    f.sp_text(sf.font, sf.spacing, table, at(x, dx), wrap32(std::int64_t{y} + std::int64_t(i) * line_h),
              lines[i].first, lines[i].second);
}

std::pair<SpText, bool> sub_headline(const gfx::Art& art, std::string_view text, std::int32_t a, std::int32_t b) {
  SpText one = SpText::make(art, 2, text, std::max(a, b), true);
  if (one.lines.size() <= 1) return {std::move(one), false};
  SpText many = SpText::make(art, 2, text, b, false);
  // Zeroing the extra space per blank undoes the justification, which leaves the right edge
  // ragged.
  for (auto& l : many.lines) l.second = 0;
  many.dx = 0;
  return {std::move(many), true};
}

void news_rule(gfx::Frame& f, const org_art::OrgArt& art, std::int32_t x, std::int32_t y, std::int32_t c,
               std::int32_t e, std::int32_t h) {
  // In the 640 layout the height is scaled by 5/4 and rounded up, and x, y and c are not used:
  // with e = 204 and h = 25 the rule lies at (229 * 5 + 3) >> 2 = 287. The 800 layout adds c and h
  // to the origin unscaled.
  if (f.scaled640)
    art.draw_keyed(f, 19, 7, 7, 130, wrap32((std::int64_t{h} + e) * 5 + 3) >> 2, art.colours);
  else
    art.draw_keyed(f, 19, 7, 7, at(x, 128), wrap32(std::int64_t{y} + c + h), art.colours);
}

std::vector<std::string> cut_columns(const gfx::Art& art, std::span<const std::string> articles, std::int32_t width) {
  const SpFont sf = sp_font(art, 2);
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < articles.size()) {
    // The first article is taken without being measured, so the outer loop always moves on, even
    // past one that is too tall.
    std::string column = articles[i++];
    while (i < articles.size()) {
      std::string joined = column + "\n\n" + articles[i];
      // The joined text is wrapped afresh for each candidate, blank line included. With 12-pixel
      // lines, 25 lines make 300 and still fit, while 26 make 312 and start a new column.
      const std::int64_t h = std::int64_t(gfx::flow_sp(sf.font, joined, width).size()) * sf.line_h;
      if (h > COLUMN_H) break;
      column = std::move(joined);
      ++i;
    }
    out.push_back(std::move(column));
  }
  return out;
}

News build_news(session::Session& s, const gfx::Art& art, bool scaled) {
  News n;
  if (s.newspaper) {
    n.paper = *s.newspaper;
  } else {
    const shell::crt::State& st = *s.world.crt_streams;
    // While depth is above 0 the current state is in crt_word, otherwise in the stream's main
    // word.
    const std::uint32_t word = st.depth > 0 ? s.world.crt_word : st.main;
    // This is the step of the Microsoft C run-time rand, worked out on a copy so that the stored
    // state does not advance. A word of 1 gives 2745024 >> 16 = 41.
    const std::uint32_t seed = ((word * 214013u + 2531011u) >> 16) & 0x7FFF;
    n.paper = sim::news::build_with(s.world, shell::names::all(), seed, s.week_options.ge1);
  }
  // news_page wraps the body at these same widths. If they differed, a column could come out
  // taller on the page than it was measured here.
  const std::int32_t width = scaled ? 402 : 501;
  for (std::size_t d = 0; d < 6; ++d)
    n.columns[d] = cut_columns(art, n.paper.section(sim::news::DISPLAY_ORDER[d]), width);
  return n;
}

void news_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa) {
    f.text_run(art, o.page_box[0], o.page_box[1], "The newspaper needs the organiser art.");
    return;
  }
  const bool small = f.scaled640;
  if (!o.pages.news) o.pages.news = build_news(s, art, small);
  const News& n = *o.pages.news;
  const auto [X, Y] = o.origin;
  const gfx::Colours& ink = oa->colours;
  auto spr = [&](std::uint8_t sheet, std::uint16_t i, std::int32_t x, std::int32_t y) {
    oa->draw_keyed(f, sheet, i, i, at(X, x), at(Y, y), ink);
  };
  // A text position: the 800 one from the origin, or the 640 one as given.
  auto pos = [&](std::int32_t x8, std::int32_t y8, std::int32_t x6, std::int32_t y6) {
    return small ? std::pair{x6, y6} : std::pair{at(X, x8), at(Y, y8)};
  };
  spr(19, 12, 0, 43);
  spr(19, 13, 745, 48);
  spr(19, 11, 57, 575);
  spr(18, 27, 747, 555);

  for (std::size_t d = 0; d < 7; ++d) {
    // Each button has three sprites in a row, so position 2 uses 6, 7 and 8. State 1 marks the
    // view now open, and state 2 a section without articles.
    const auto s0 = static_cast<std::uint16_t>(3 * d);
    std::uint8_t state = 0;
    if (d == 6)
      state = n.section_view ? 0 : 1;
    else if (n.columns[d].empty())
      state = 2;
    else if (n.section_view && n.section == d)
      state = 1;
    o.rec_btn(f, *oa, 18, {s0, static_cast<std::uint16_t>(s0 + 1), static_cast<std::uint16_t>(s0 + 2)}, s0, TAB_X[d],
              120, state, PgBtn{PgBtn::Kind::Section, static_cast<std::int64_t>(d)});
  }

  if (n.section_view) {
    const std::size_t sec = std::min<std::size_t>(n.section, 5);
    const SpText title = SpText::make(art, 1, SECTIONS()[sec], small ? 523 : 613, true);
    const auto [tx, ty] = pos(90, 60, 41, 42);
    title.draw(f, art, 1, ink, tx, ty);
    spr(19, 6, 56, 98);
    spr(19, 6, 56, 196);
    spr(19, 8, 45, 219);
    spr(19, 9, 637, 220);
    const std::vector<std::string>& cols = n.columns[sec];
    // A column past the end, as in an empty section, shows no text instead of reading outside the
    // list.
    const std::string_view text = n.column < cols.size() ? std::string_view(cols[n.column]) : std::string_view();
    const SpText body = SpText::make(art, 2, text, small ? 402 : 501, false);
    const auto [bx, by] = pos(132, 216, 106, 174);
    body.draw(f, art, 2, ink, bx, by);
    const std::int64_t k = static_cast<std::int64_t>(body.lines.size());
    // The rule follows the last line. Ten lines of 12 pixels put it at (120 * 5 >> 2) + 222 = 372
    // in the 640 layout, and at Y + 216 + 120 in the 800 one.
    if (small)
      oa->draw_keyed(f, 19, 7, 7, 130, wrap32(((k * body.line_h * 5) >> 2) + 222), ink);
    else
      oa->draw_keyed(f, 19, 7, 7, at(X, 128), wrap32(std::int64_t{Y} + 216 + k * body.line_h), ink);
    // State 2 marks the end of the list in either direction. The test adds 1 to the column instead
    // of taking 1 from the size, which would wrap round for an empty list.
    o.rec_btn(f, *oa, 18, {21, 22, 23}, 21, 637, 322, n.column == 0 ? 2 : 0, PgBtn{PgBtn::Kind::Article, -1});
    o.rec_btn(f, *oa, 18, {24, 25, 26}, 24, 637, 427, n.column + 1 < cols.size() ? 0 : 2,
              PgBtn{PgBtn::Kind::Article, 1});
    return;
  }

  // The front page.
  const std::uint8_t p = std::min<std::uint8_t>(n.paper.paper, 3);
  spr(19, p, 64, 68);
  spr(19, static_cast<std::uint16_t>(4 + p % 2), 54, 100);
  const std::span<const std::string> names = sim::news::paper_names();
  const SpText mast = SpText::make(art, 1, p < names.size() ? std::string_view(names[p]) : std::string_view("?"),
                                   small ? 470 : 586, true);
  const auto [mx, my] = pos(105, 60, 87, 42);
  mast.draw(f, art, 1, ink, mx, my);

  const bool face = n.paper.headline_portrait.has_value();
  // A portrait pushes the headline right and narrows it. In the 800 layout both change by 85, so
  // the right edge stays at 50 + 664 = 135 + 579 = 714.
  const std::int32_t tx = face ? (small ? 106 : at(X, 135)) : (small ? 41 : at(X, 50));
  const std::int32_t wh = face ? (small ? 468 : 579) : (small ? 534 : 664);
  const std::int32_t wf = small ? 534 : 664;
  if (n.paper.headline) {
    const SpText head = SpText::make(art, 0, *n.paper.headline, wh, true);
    head.draw(f, art, 0, ink, tx, small ? 155 : at(Y, 199));
  }
  std::int32_t sub_h = 0;
  if (n.paper.subhead) {
    const SpText sub = sub_headline(art, *n.paper.subhead, wh, wf).first;
    const auto k = static_cast<std::int32_t>(sub.lines.size());
    sub_h = wrap32(std::int64_t{k} * sub.line_h);
    // The side ornaments appear from two lines on and sit lower for three or more.
    if (k >= 2) {
      spr(19, 14, 44, k == 2 ? 215 : 243);
      spr(19, 15, 637, k == 2 ? 213 : 243);
    }
    sub.draw(f, art, 2, ink, tx, small ? 198 : at(Y, 249));
  }
  if (n.paper.headline_portrait)
    o.pages.news_faces.draw_news(f, ink, s.world, *n.paper.headline_portrait, at(X, 49), at(Y, 202), 0,
                                 o.small_faces);
  // The rule and the small portraits share this part of the page, so one or the other is drawn.
  if (n.paper.portraits.empty()) {
    news_rule(f, *oa, X, Y, 252, 204, sub_h);
  } else {
    // At most eight portraits go in two rows of four, 110 apart across and 140 down: number 5
    // lands at 178 + 110 = 288 and 330 + 140 = 470 from the origin.
    for (std::size_t i = 0; i < n.paper.portraits.size() && i < 8; ++i)
      o.pages.news_faces.draw_news(f, ink, s.world, n.paper.portraits[i],
                                   at(X, 178 + static_cast<std::int32_t>(i % 4) * 110),
                                   at(Y, 330 + static_cast<std::int32_t>(i / 4) * 140), 0, o.small_faces);
  }
}

}  // namespace game::organiser::pages
