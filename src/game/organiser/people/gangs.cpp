/*
 * Draws the gangs page: the tab column, the map switch, and the panel of the chosen gang or
 * informer. `gangs_rec` runs the frame: it settles the selection, derives the tab states, draws
 * the tabs and pushes their buttons, then hands over to the panels. Three numberings meet here and
 * must not be mixed: a tab's position in the column, its value as kept in `gangs_tab`, and the
 * gang's slot in the world. Value 4 stands for the free hoods at any number of gangs, so values
 * above it lie one past their gang slot.
 */
#include "game/organiser/people/gangs.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.hpp"
#include "formats/utf8.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/diplomacy.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/informers.hpp"
#include "game/organiser/people/known.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/gfx/gang_colour.hpp"
#include "sim/law/informer_sale.hpp"
#include "sim/law/informer_visits.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

// Turns a tab value into the group that `gang_members` walks: 2 stays 2, the free hoods' 4 becomes
// 8, and 5 becomes gang slot 4.
std::uint8_t tab_group(std::uint8_t value) {
  return value == 4 ? 8 : value > 4 ? static_cast<std::uint8_t>(value - 1) : value;
}

// There are at least four gang tabs, even with fewer gangs, plus one for the free hoods: six gangs
// give 7 positions.
std::size_t tab_positions(const sim::world::World& w) { return std::max<std::size_t>(w.gang_count(), 4) + 1; }

// The free hoods' tab is the last one but keeps value 4. With 7 positions, 0 to 3 map to
// themselves, 4 and 5 become 5 and 6, and 6 becomes 4; with 5 positions nothing moves.
std::uint8_t tab_value(std::size_t count, std::size_t p) {
  if (p < 4 || count <= 5) return static_cast<std::uint8_t>(p);
  return p == count - 1 ? 4 : static_cast<std::uint8_t>(p + 1);
}

// State 0 is a plain tab, 1 the selected one and 2 a gang that is absent or no longer alive. The
// selection is written last and so overrides a 2, and the free hoods' tab is never 2.
std::vector<std::uint8_t> tab_states(const sim::world::World& w, std::uint8_t selection, bool informer_chosen) {
  const std::size_t count = tab_positions(w), gangs = w.gang_count();
  std::vector<std::uint8_t> states(count, 0);
  // The bound is tested first, as `alive` must not be read for a tab without a gang.
  auto out = [&](std::size_t g) { return g >= gangs || w.week_state.alive[g] == 0; };
  for (std::size_t p = 0; p < 4; ++p) states[p] = out(p) ? 2 : 0;
  if (count > 5)
    for (std::size_t p = 4; p + 1 < count; ++p) states[p] = out(p) ? 2 : 0;
  // With an informer chosen no tab is shown as selected.
  if (informer_chosen) return states;
  for (std::size_t p = 0; p < count; ++p)
    if (tab_value(count, p) == selection) {
      states[p] = 1;
      break;
    }
  return states;
}

std::vector<Id> gang_members(const sim::world::World& w, std::uint8_t group) {
  struct Named {
    Id id;
    std::string_view last, first;
  };
  std::vector<Named> all;
  for (const Id p : sim::law::informer::gang_walk(w, group)) {
    const auto* obj = w.objects.get(p);
    if (!obj) continue;
    const auto cls = static_cast<unsigned>(obj->cls);
    // Keeps classes 20 to 25 only; other objects met on the walk are left out.
    if (cls < 20 || cls > 25) continue;
    const auto names = shell::names::first_last(w, p);
    all.push_back({p, names ? names->second : std::string_view{}, names ? names->first : std::string_view{}});
  }
  // Sorts by last name, then first name, with nameless people in front because their names are
  // empty. Being stable, it leaves namesakes in the order of the walk.
  std::stable_sort(all.begin(), all.end(), [](const Named& a, const Named& b) {
    return std::pair(a.last, a.first) < std::pair(b.last, b.first);
  });
  std::vector<Id> out;
  for (const Named& n : all)
    if (out.empty() || out.back() != n.id) out.push_back(n.id);
  return out;
}

std::uint8_t colour_slot(const sim::world::World& w, std::size_t gang) {
  // Slot 0 is the answer for a missing gang, and also a real colour. The tests must come before
  // `gang_data`, which is asked only for a gang that is held.
  if (gang >= w.gang_slots.size() || !compose::holds_gang(w, static_cast<std::uint32_t>(gang))) return 0;
  return gfx::gang_colour::slot(w, sim::week::gang_data(w, static_cast<std::uint32_t>(gang)).gang_index);
}

std::string_view colour_name(std::uint8_t slot) {
  static constexpr std::array<std::string_view, 8> NAMES = {"Red",    "Green",  "Blue", "Gold",
                                                            "Purple", "Copper", "Cyan", "White"};
  // The mask keeps the index within the eight names: slot 9 reads as 1, "Green".
  return NAMES[slot & 7];
}

namespace {

using sim::world::World;
using K = Btn::Kind;

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

std::int32_t down(std::int64_t v) { return gfx::wrap32(gfx::scale_down(v)); }

// A text box's text in the art colour its colour byte names.
void box_text(gfx::Frame& f, const gfx::Art& art, const org_art::OrgArt& oa, std::int32_t ox, std::int32_t oy,
              const org_rec::TextPair& box, std::string_view text) {
  const auto [x, y] = box.at(f, ox, oy);
  f.text_run(art, x, y, text, oa.colours[(f.scaled640 ? box.r640 : box.r800).ink]);
}

// The tab column with more than four gangs: one band per tab, each cut from
// the group's art (gangs past the fourth from the first gang's, recoloured).
std::vector<gfx::Rect> tab_bands(gfx::Frame& f, const org_art::OrgArt& oa, const org_rec::Group& g, const World& w,
                                 std::span<const std::uint8_t> states, std::int32_t ox, std::int32_t oy) {
  const bool twin = f.scaled640;
  const org_rec::GroupHead& h = twin ? g.h640 : g.h800;
  const std::vector<org_rec::Xy>& list = twin ? g.l640 : g.l800;
  // In the 640 layout the record's position is scaled and the page origin ignored; in the 800
  // layout the origin is added.
  auto at = [&](std::int64_t v, std::int32_t origin) {
    return twin ? org_rec::virt_640(v) : gfx::wrap32(origin + v);
  };
  const std::int32_t tx = at(h.x, ox), ty = at(h.y, oy);
  std::vector<std::array<std::int32_t, 2>> pts;
  for (const org_rec::Xy& p : list) pts.push_back({at(std::int64_t{h.x} + p.x, ox), at(std::int64_t{h.y} + p.y, oy)});
  const std::size_t n = pts.size();
  // The distance between two tabs in the art, taken from the first two points, with 64 assumed
  // when there are fewer.
  const std::int32_t pitch = n >= 2 ? pts[1][1] - pts[0][1] : 64;
  const std::int32_t y0 = n >= 1 ? pts[0][1] : ty, yl = n >= 1 ? pts[n - 1][1] : ty;
  const formats::spr::Sprite* sp = oa.find(h.file, h.bg);
  const std::int32_t wd = sp ? (twin ? org_rec::virt_640(sp->width) : sp->width) : 46;
  // The full height of the column, one pitch past the last tab's top. Five tabs from 100 to 356
  // with pitch 64 give 256 + 64 = 320, which the bands then share.
  const std::int64_t hh = std::int64_t{yl} - y0 + pitch;
  const std::size_t gangs = w.gang_count(), bands = gangs + 1;
  std::vector<std::uint8_t> slots(gangs);
  for (std::size_t k = 0; k < gangs; ++k) slots[k] = colour_slot(w, k);

  std::vector<gfx::Rect> rects;
  for (std::size_t k = 0; k < bands; ++k) {
    // Top and bottom use the same formula with `k` and `k + 1`, so rounding leaves no gap or
    // overlap. Seven bands over 320 pixels from 100 start at 100, 145 and 191, and the last ends
    // at exactly 420.
    const auto top = static_cast<std::int32_t>(y0 + hh * static_cast<std::int64_t>(k) / static_cast<std::int64_t>(bands));
    const auto bottom =
        static_cast<std::int32_t>(y0 + hh * static_cast<std::int64_t>(k + 1) / static_cast<std::int64_t>(bands));
    const std::int32_t bh = bottom - top;
    const bool last = k + 1 == bands;
    // Picks the tab art to cut from: the first four gangs have their own, the last band uses the
    // last tab's, and the gangs between borrow the first tab's, recoloured by the palette below.
    const std::size_t v = k < 4 ? k : last ? (n == 0 ? 0 : n - 1) : 0;
    const gfx::gang_colour::Palette pal = !last && k >= 4 ? gfx::gang_colour::palette(oa.colours, slots[k])
                                                         : gfx::gang_colour::Palette(oa.colours);
    const std::array<std::int32_t, 2> pv = v < n ? pts[v] : std::array<std::int32_t, 2>{tx, ty};
    // Shifts the art so that the middle of its tab lies in the middle of the band. For a band from
    // 145 to 191 and art at 164 with pitch 64, the shift is 145 - 9 - 164 = -28; the art then
    // covers 136 to 200 and the clip cuts 9 pixels off each end.
    const std::int32_t dy = top - (pitch - bh) / 2 - pv[1];
    // The clip is narrowed to this band, since the whole column's background is drawn for each
    // one, and is put back before the next.
    const gfx::Clip was = f.clip;
    f.set_clip(tx, top, std::int64_t{tx} + wd, bottom);
    oa.draw_keyed(f, h.file, h.bg, h.bg, tx, ty + dy, pal.get());
    const std::uint8_t st = k < states.size() ? states[k] : 0;
    if (st == 1 || st == 2) {
      const auto idx = static_cast<std::uint8_t>((st == 1 ? h.first1 : h.first2) + v);
      oa.draw_keyed(f, h.file, idx, idx, pv[0], pv[1] + dy, pal.get());
    }
    // Colour slot 7, "White", also gets a small white square with a black edge near the band's
    // right side.
    if (!last && slots[k] == 7) {
      f.fill(tx + wd - 8, top + 3, 6, 6, 0x000000);
      f.fill(tx + wd - 7, top + 4, 4, 4, 0xFFFFFF);
    }
    f.clip = was;
    rects.push_back({tx, top, wd, bh});
  }
  return rects;
}

void tab_tips(const gfx::Frame& f, const org_rec::Group& g, const World& w, std::span<const gfx::Rect> rects) {
  const org_rec::GroupHead& h = f.scaled640 ? g.h640 : g.h800;
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const gfx::Rect& r = rects[k];
    // The tip's anchor is in unscaled coordinates, so in the 640 layout the band's position is
    // scaled back down before the offset is added.
    const std::int32_t ax = (f.scaled640 ? down(r.x) : r.x) + 5, ay = (f.scaled640 ? down(r.y) : r.y) - 10;
    const bool last = k + 1 == rects.size();
    // These tabs have numbered texts in the record, counted up from `h.tip`; a base of 0 means no
    // tip. The gangs between have none, so theirs is made from the colour, for instance "Purple
    // Gang" for slot 4.
    if (k < 4 || last) {
      const std::size_t i = last ? (g.l800.empty() ? 0 : g.l800.size() - 1) : k;
      if (h.tip == 0) continue;
      const auto tip = static_cast<std::uint16_t>(h.tip + i);
      const auto help = static_cast<std::uint16_t>(h.help != 0 ? h.help + i : 0);
      org_rec::tip_push(f, {r.x, r.y, r.w, r.h, ax, ay, tip, help});
    } else {
      org_rec::tip_push_text(f, r, ax, ay, base::cat(colour_name(colour_slot(w, k)), " Gang"));
    }
  }
}

void gang_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, const org_art::OrgArt& oa,
                const org_rec::DiplomacyPage& rec, std::uint8_t v) {
  const World& w = s.world;
  const auto [ox, oy] = o.origin;
  const bool twin = f.scaled640;
  {
    // The braces limit this setting to the one sprite. `twin` was read beforehand and so still
    // tells which layout is in use.
    gfx::Scaled640 plain(f, false);
    if (twin)
      oa.draw_keyed(f, 26, 244, 244, 45, 218, oa.colours);
    else
      oa.draw_keyed(f, 26, 244, 244, ox + 48, oy + 272, oa.colours);
  }
  constexpr std::array<std::array<std::int32_t, 3>, 3> DECOR = {{{241, 367, 430}, {247, 355, 495}, {248, 357, 504}}};
  // Full positions for the 640 layout, while the positions in `DECOR` are added to the page
  // origin.
  constexpr std::array<std::array<std::int32_t, 2>, 3> DECOR_640 = {{{459, 538}, {444, 619}, {447, 630}}};
  for (std::size_t i = 0; i < DECOR.size(); ++i) {
    const auto idx = static_cast<std::uint16_t>(DECOR[i][0]);
    const std::int32_t x = twin ? DECOR_640[i][0] : ox + DECOR[i][1], y = twin ? DECOR_640[i][1] : oy + DECOR[i][2];
    oa.draw_keyed(f, 26, idx, idx, x, y, oa.colours);
  }

  // Up to eleven members by name.
  const std::vector<Id> members = gang_members(w, tab_group(v));
  // The row comes from `r`, so a member without a name leaves his line empty and the others keep
  // their places.
  for (std::size_t r = 0; r < std::min<std::size_t>(members.size(), 11); ++r) {
    const auto names = shell::names::first_last(w, members[r]);
    if (!names) continue;
    f.text_run(art, ox + 124, oy + 364 + 21 * static_cast<std::int32_t>(r), base::cat(names->second, ", ", names->first),
               oa.colours[227]);
  }
  org_rec::draw_spr(f, oa, rec.offer_back_a, 0, ox, oy);
  org_rec::draw_spr(f, oa, rec.offer_back_b, 0, ox, oy);

  const std::size_t gangs = w.gang_count(), me = compose::player_slot(w);
  // The chosen gang; the free hoods are none.
  const std::size_t a = v == 4 ? gangs : v > 4 ? v - 1 : v;
  const bool gang = a < gangs && compose::holds_gang(w, static_cast<std::uint32_t>(a));
  for (std::uint8_t n = 0; n < 5; ++n) {
    const gfx::Rect r = org_rec::draw_btn_b4(f, oa, rec.offers[n], 0, ox, oy);
    // All five offers are drawn for any tab, but they can be clicked only for a gang that is held
    // and is not the player's own.
    if (gang && a != me) push(o, r, Btn::of(K::Offer, static_cast<std::int64_t>(a), n));
  }
  if (!gang) return;

  const auto g = static_cast<std::uint32_t>(a);
  const Id boss = w.gang_slots[g].gang;
  const auto [px, py] = rec.portrait.at(f, ox, oy);
  organiser::portrait(o, f, w, boss, px, py);
  const auto& data = sim::week::gang_data(w, g);
  // Without a name record for the boss, the names stored with the gang are used and the nickname
  // stays blank.
  if (const auto n = shell::names::parts(w, boss)) {
    box_text(f, art, oa, ox, oy, rec.text1, n->first);
    box_text(f, art, oa, ox, oy, rec.text2, base::cat("\"", n->nickname, "\""));
    box_text(f, art, oa, ox, oy, rec.text3, n->last);
  } else {
    box_text(f, art, oa, ox, oy, rec.text1, cstr0(data.first_name));
    box_text(f, art, oa, ox, oy, rec.text3, cstr0(data.second_name));
  }
  const auto end = std::find(data.shown_name.begin(), data.shown_name.end(), std::uint8_t{0});
  box_text(f, art, oa, ox, oy, rec.text4,
           formats::utf8::from_latin1(std::span<const std::uint8_t>(data.shown_name.data(),
                                                                     static_cast<std::size_t>(end - data.shown_name.begin()))));
  const auto* hb = w.obj(boss).data.part<formats::save::objects::person::HoodBase>();
  // Drawn after the portrait and before its frame, so that the overlay covers the face and the
  // frame covers both.
  if (hb && (hb->flags & 0x80) != 0) org_rec::draw_spr(f, oa, rec.leader_overlay, 0, ox, oy);
  org_rec::draw_spr(f, oa, rec.portrait_frame, 0, ox, oy);
  // Relations need two gangs: the player's own tab stops here, and so does every tab when the
  // player's gang is not held.
  if (g == me || !compose::holds_gang(w, static_cast<std::uint32_t>(me))) return;
  // The two icons look in opposite directions: the offer comes from the player's data indexed by
  // the shown gang, the stance from the shown gang's data indexed by the player.
  const std::size_t offer = org_rec::stance_icon(sim::week::gang_data(w, static_cast<std::uint32_t>(me)).diplomacy_offer[g]);
  org_rec::draw_spr(f, oa, rec.stance_icons[offer], 0, ox, oy);
  const std::size_t stance = org_rec::stance_icon(data.stance[me]);
  const org_rec::StanceRow row = org_rec::stance_row(static_cast<std::uint8_t>(g));
  // A row marked as recoloured is drawn in the gang's own palette, the others in the plain art
  // colours.
  if (!row.recoloured) {
    org_rec::draw_spr(f, oa, rec.stance_rows[row.row][stance], 0, ox, oy);
  } else {
    const gfx::gang_colour::Palette pal = gfx::gang_colour::palette(oa.colours, colour_slot(w, g));
    org_rec::draw_spr_pal(f, oa, rec.stance_rows[row.row][stance], 0, ox, oy, pal.get());
  }
}

}  // namespace

// Returns false with nothing drawn when the art or the page's record is lacking.
bool gangs_rec(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::DiplomacyPage* rec = oa ? o.installed.records().diplomacy_page() : nullptr;
  if (!rec) return false;
  const World& w = s.world;
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, *oa, rec->background, 0, ox, oy);

  const std::uint8_t v = clamped_tab(w, o.people.gangs_tab);
  const std::vector<Id> available = sim::law::informer::available(w);
  // The chosen informer is an index into a list made anew on each draw, so one past the end is
  // dropped. This must come before `tab_states`, or no tab would be marked as selected.
  if (o.people.informer && *o.people.informer >= available.size()) o.people.informer.reset();
  const std::vector<std::uint8_t> states = tab_states(w, v, o.people.informer.has_value());
  const bool bands = w.gang_count() > 4;
  const std::vector<gfx::Rect> rects =
      bands ? tab_bands(f, *oa, rec->gang_tabs, w, states, ox, oy) : org_rec::draw_group(f, *oa, rec->gang_tabs, states, ox, oy);
  // Tabs in state 2 get no button. The button carries the tab's value, not its position, as that
  // is what `gangs_tab` holds.
  for (std::size_t k = 0; k < rects.size() && k < states.size(); ++k)
    if (states[k] != 2) push(o, rects[k], Btn::of(K::GangTab, tab_value(states.size(), k)));
  if (bands) tab_tips(f, rec->gang_tabs, w, rects);

  const std::array<std::uint8_t, 1> map_state = {static_cast<std::uint8_t>(o.people.gangs_map ? 1 : 0)};
  const std::vector<gfx::Rect> map = org_rec::draw_group(f, *oa, rec->map_group, map_state, ox, oy);
  if (!map.empty()) push(o, map.front(), Btn::of(K::GangsMap));
  org_rec::draw_spr(f, *oa, rec->panel_back, 0, ox, oy);

  informer_panel(o, f, art, s, *oa, *rec, available);
  // Tested after `informer_panel` has run; the gang's panel appears only while no informer is
  // chosen.
  if (!o.people.informer) gang_panel(o, f, art, s, *oa, *rec, v);
  return true;
}

}  // namespace game::organiser::people
