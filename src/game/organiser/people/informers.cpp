/*
 * Works out what the chosen informer offers and draws it. snitch turns the informer's index and
 * the ticks into one Snitch with names, amounts, total price and answer text; the panel asks for
 * it at each draw, and the accept handler asks again before paying. Ticks and amounts are indexed
 * by tab value, while prices and gang names go by group, with tab_group converting between them.
 * Up to four gangs use the five fixed tick boxes, and more gangs share the same width as equal
 * columns.
 */
#include "game/organiser/people/informers.hpp"

#include <algorithm>
#include <vector>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/diplomacy.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/gangs.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/gfx/gang_colour.hpp"
#include "sim/law/informer_sale.hpp"
#include "sim/world/sex.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::people {

namespace {

using sim::world::World;
using K = Btn::Kind;

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// The first and the last name, each looked up by itself: one that cannot
// be found is empty.
std::pair<std::string, std::string> names_each(const World& w, Id id) {
  if (id >= w.objects.size()) return {};
  const auto* actor = w.obj(id).data.actor();
  if (!actor) return {};
  // The name group is the low four bits of one byte, whose place moves with the world's
  // record_shift; a record too short to hold it gives two empty names.
  const std::size_t at = std::size_t{w.record_shift} + 11;
  if (at >= actor->bits_24.v.size()) return {};
  const auto group = static_cast<std::uint8_t>(actor->bits_24.v[at] & 15);
  const auto first = shell::names::get(actor->face, group, 1, sim::world::female(w, id));
  const auto last = shell::names::get(actor->face_part, group, 2, false);
  return {std::string(first.value_or("")), std::string(last.value_or(""))};
}

// Sprite sizes in the 640 mode are converted, so that they can be added to positions in the 800
// space.
std::int32_t span_of(const gfx::Frame& f, std::int32_t v) { return f.scaled640 ? org_rec::virt_640(v) : v; }

// A box or mark picture's width and height in the 800 space; 0 when missing.
std::array<std::int32_t, 2> size_of(const gfx::Frame& f, const org_art::OrgArt& oa, const org_rec::SprPair& p,
                                    std::uint8_t delta = 0) {
  const org_rec::SprRec& r = f.scaled640 ? p.r640 : p.r800;
  const formats::spr::Sprite* sp = oa.find(r.file, static_cast<std::uint8_t>(r.sprite + delta));
  if (!sp) return {0, 0};
  return {span_of(f, sp->width), span_of(f, sp->height)};
}

// The tick boxes of more than four gangs: one column per group over the
// width of the five boxes, gangs past the fourth in box 3's picture.
void tick_columns(Organiser& o, gfx::Frame& f, const World& w, const org_art::OrgArt& oa, const org_rec::SnitchRecs& r,
                  bool gu14) {
  const auto [ox, oy] = o.origin;
  const std::size_t gangs = w.gang_count(), me = compose::player_slot(w);
  std::vector<std::uint8_t> values;
  // The columns hold tab values, which skip 4 for the gangs because 4 is the free hoods'. Six
  // gangs give 0, 1, 2, 3, 5, 6 and then 4, which puts the free hoods last.
  for (std::size_t g = 0; g < gangs; ++g) values.push_back(static_cast<std::uint8_t>(g < 4 ? g : g + 1));
  values.push_back(4);
  const std::int32_t x0 = r.row_marks[0].at(f, ox, oy)[0], xl = r.row_marks[4].at(f, ox, oy)[0];
  const std::int32_t yb = r.row_marks[0].at(f, ox, oy)[1];
  const std::int32_t wl = size_of(f, oa, r.row_marks[4])[0], hb = size_of(f, oa, r.row_marks[0])[1];
  // From the left edge of the first box to the right edge of the fifth, so the columns fill
  // exactly the width of the fixed layout.
  const std::int64_t span = std::int64_t{xl} + wl - x0;
  const auto n = static_cast<std::int64_t>(values.size());
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint8_t v = values[static_cast<std::size_t>(i)];
    // Only tab values up to 4 have a box and a mark of their own. Later gangs borrow box 3 and
    // mark 0, recoloured through the palette of their colour slot.
    const std::size_t b = v <= 4 ? v : 3, m = v <= 4 ? v : 0;
    const std::uint8_t slot = v >= 5 ? colour_slot(w, v - 1) : 0;
    const bool own = tab_group(v) == me && gu14;
    // Each edge is computed from the whole span, so one column's right edge is the next one's left
    // and rounding leaves no gap. A span of 100 over 7 columns gives edges 0, 14, 28, 42, 57, 71,
    // 85 and 100.
    const auto left = static_cast<std::int32_t>(x0 + i * span / n);
    const auto right = static_cast<std::int32_t>(x0 + (i + 1) * span / n);
    const std::int32_t centre = (left + right) / 2;
    const gfx::gang_colour::Palette pal =
        v >= 5 ? gfx::gang_colour::palette(oa.colours, slot) : gfx::gang_colour::Palette(oa.colours);
    // The pictures keep their full width and are centred, so a narrow column has to clip them or
    // they would cover its neighbours. The clip is restored before the next column, as the
    // narrowed bounds would otherwise add up.
    const gfx::Clip was = f.clip;
    // The clip is in screen pixels while the columns are in the 800 space, hence the scaling in
    // the 640 mode.
    const std::int32_t cl = f.scaled640 ? static_cast<std::int32_t>(gfx::scale_down(left)) : left;
    const std::int32_t cr = f.scaled640 ? static_cast<std::int32_t>(gfx::scale_down(right)) : right;
    f.clip.x0 = std::max(f.clip.x0, cl);
    f.clip.x1 = std::min(f.clip.x1, cr);
    const org_rec::SprRec& box = f.scaled640 ? r.row_marks[b].r640 : r.row_marks[b].r800;
    // The player's own box uses the next sprite and, below, gets no button, but only with gu14
    // set; otherwise it can be ticked like the rest.
    const auto bi = static_cast<std::uint8_t>(box.sprite + (own ? 1 : 0));
    const std::int32_t bw = size_of(f, oa, r.row_marks[b])[0];
    oa.draw_keyed(f, box.file, bi, bi, centre - bw / 2, r.row_marks[b].at(f, ox, oy)[1], pal.get());
    if (o.people.ticks[v]) {
      const org_rec::SprRec& mark = f.scaled640 ? r.ticks[m].r640 : r.ticks[m].r800;
      const std::int32_t mw = size_of(f, oa, r.ticks[m])[0];
      oa.draw_keyed(f, mark.file, mark.sprite, mark.sprite, centre - mw / 2, r.ticks[m].at(f, ox, oy)[1], pal.get());
    }
    f.clip = was;
    // The top and height come from box 0 for every column, so the press areas line up whatever
    // picture is drawn.
    const gfx::Rect rect{left, yb, right - left, hb};
    if (!own) push(o, rect, Btn::of(K::Tick, v));
    if (v >= 5) {
      const std::int32_t ax = (f.scaled640 ? static_cast<std::int32_t>(gfx::scale_down(left)) : left) + 5;
      const std::int32_t ay = (f.scaled640 ? static_cast<std::int32_t>(gfx::scale_down(yb)) : yb) - 10;
      org_rec::tip_push_text(f, rect, ax, ay, base::cat("Information on ", colour_name(slot), " Gang"));
    } else if (v < r.row_tips.size()) {
      org_rec::tip_btn(f, r.row_tips[v], rect, ox, oy);
    }
  }
}

void panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const World& w, const org_art::OrgArt& oa,
           const org_rec::DiplomacyPage& page, const org_rec::SnitchRecs& r, const Snitch& offer) {
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, oa, r.informer_back, 0, ox, oy);
  org_rec::draw_spr(f, oa, r.informer_frame, 0, ox, oy);
  const bool gu14 = o.faults.gu14;
  if (w.gang_count() <= 4) {
    const std::size_t me = compose::player_slot(w);
    // With at most four gangs, j serves as box index and tab value at once, and for 0 to 3 it is
    // the gang slot as well, so it can be compared with the player's slot directly.
    for (std::uint8_t j = 0; j < 5; ++j) {
      const bool own = j == me && gu14;
      const gfx::Rect rect = org_rec::draw_spr(f, oa, r.row_marks[j], own ? 1 : 0, ox, oy);
      if (!own) push(o, rect, Btn::of(K::Tick, j));
      if (j < r.row_tips.size()) org_rec::tip_btn(f, r.row_tips[j], rect, ox, oy);
      if (o.people.ticks[j]) org_rec::draw_spr(f, oa, r.ticks[j], 0, ox, oy);
    }
  } else {
    tick_columns(o, f, w, oa, r, gu14);
  }
  const auto [px, py] = page.portrait.at(f, ox, oy);
  organiser::portrait(o, f, w, offer.informer, px, py);
  org_rec::draw_spr(f, oa, page.portrait_frame, 0, ox, oy);
  org_rec::draw_spr(f, oa, r.report_frame, 0, ox, oy);

  auto text = [&](const org_rec::TextPair& box, std::string_view t) {
    const auto [x, y] = box.at(f, ox, oy);
    f.text_run(art, x, y, t, oa.colours[(f.scaled640 ? box.r640 : box.r800).ink]);
  };
  text(page.text1, offer.first);
  text(page.text2, offer.last);
  // The text is wrapped to the first line's 800-space width in both modes, and lines beyond the
  // report's own are dropped.
  const std::vector<std::string> lines = gfx::flow_lines(art, offer.text, r.report_lines[0].r800.w);
  for (std::size_t i = 0; i < std::min(lines.size(), r.report_lines.size()); ++i) text(r.report_lines[i], lines[i]);
}

}  // namespace

std::string snitch_answer(std::string_view first, std::string_view last, const std::array<bool, 9>& ticks,
                          const std::array<std::int32_t, 9>& knowledge, std::span<const std::string> gang_names,
                          FreeTexts free) {
  // Tab value 4 must come last: its texts close the sentence themselves, so that branch adds no
  // separator.
  constexpr std::array<std::uint8_t, 9> ORDER = {0, 1, 2, 3, 5, 6, 7, 8, 4};
  std::size_t left = 0;
  for (const bool t : ticks) left += t ? 1 : 0;
  if (left == 0) return base::cat(first, " ", last, " asks which gangs you want information on.");
  std::string out = "I know ";
  for (const std::uint8_t v : ORDER) {
    if (!ticks[v]) continue;
    const std::int32_t n = knowledge[v];
    if (v == 4) {
      out += n == 1 ? std::string(free.one) : n > 1 ? base::cat(n, " available hoods.") : std::string(free.none);
      --left;
      continue;
    }
    const std::size_t g = tab_group(v);
    const std::string_view name = g < gang_names.size() ? std::string_view(gang_names[g]) : std::string_view{};
    out += n == 1 ? base::cat("1 of ", name, "'s hoods")
                  : n > 1 ? base::cat(n, " of ", name, "'s hoods") : base::cat("nothing of ", name, "'s hoods");
    out += left == 2 ? " and " : left == 1 ? "." : ", ";
    --left;
  }
  return out;
}

std::optional<Snitch> snitch(const State& st, const World& w, std::size_t gang) {
  namespace inf = sim::law::informer;
  std::vector<Id> available = inf::available(w);
  // The stored index can outlive the informer it named, so it is checked against the list as it is
  // now.
  if (!st.informer || *st.informer >= available.size()) return std::nullopt;
  Snitch s;
  s.informer = available[*st.informer];
  s.amounts = inf::knowledge(w, s.informer, gang);
  // Each ticked tab adds its own price for the amount known; unticked tabs cost nothing, though
  // their amounts stay in the offer.
  for (std::uint8_t v = 0; v < 9; ++v)
    if (st.ticks[v]) s.price += inf::price(w, s.informer, tab_group(v), gang, s.amounts[v]);
  std::tie(s.first, s.last) = names_each(w, s.informer);
  // At least four entries, so a missing gang or a boss without a name leaves an empty name in the
  // text.
  std::vector<std::string> names(std::max<std::size_t>(w.gang_count(), 4));
  for (std::size_t i = 0; i < names.size() && i < w.gang_slots.size(); ++i)
    if (const auto p = shell::names::parts(w, w.gang_slots[i].gang)) names[i] = std::string(p->last);
  s.text = snitch_answer(s.first, s.last, st.ticks, s.amounts, names,
                         {formats::tables::ui_text::exe(formats::exe_addr::ONE_HOOD_IS_AVAILABLE), formats::tables::ui_text::exe(formats::exe_addr::NO_HOODS_ARE_AVAILABLE)});
  // Moved only now, because the informer was read from this list above. The sale is later given
  // this same list.
  s.people = std::move(available);
  return s;
}

void informer_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, const org_art::OrgArt& oa,
                    const org_rec::DiplomacyPage& rec, std::span<const std::uint32_t> available) {
  const World& w = s.world;
  if (rec.informer)
    if (const std::optional<Snitch> offer = snitch(o.people, w, compose::player_slot(w)))
      panel(o, f, art, w, oa, rec, *rec.informer, *offer);
  // Three tabs, disabled unless an informer stands behind them. The index is what snitch looks up
  // in its own list, so `available` must have the same order.
  std::array<std::uint8_t, 3> states = {2, 2, 2};
  for (std::size_t i = 0; i < std::min<std::size_t>(available.size(), 3); ++i)
    states[i] = o.people.informer == i ? 1 : 0;
  const auto [ox, oy] = o.origin;
  const std::vector<gfx::Rect> rects = org_rec::draw_group(f, oa, rec.informer_tabs, states, ox, oy);
  // Only normal tabs get a button, so the chosen informer's tab can't be pressed again.
  for (std::size_t i = 0; i < std::min<std::size_t>(rects.size(), 3); ++i)
    if (states[i] == 0) push(o, rects[i], Btn::of(K::Informer, static_cast<std::int64_t>(i)));
}

}  // namespace game::organiser::people
