/*
 * Draws an organiser frame in three steps that draw_pages runs in a fixed order. page_chrome
 * empties the hit lists and sets the layout, page_body lets the current page draw, and page_tail
 * closes what the drawn flags do not vouch for. The steps share the Organiser and the Frame's clip
 * and 640 flag, which the first step sets and the last puts back. With art the layout uses 800 by
 * 600 coordinates; without it a plain page is sized from the frame.
 */
#include "game/organiser/compositor.hpp"

#include <utility>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/base/mapwins.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/page_types.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser {

namespace {

using K = Btn::Kind;

// The two tab strips: the sheet and the strip's x in the 800 layout.
struct Strip {
  std::uint8_t sheet;
  std::int32_t x;
};
constexpr Strip STRIPS[2] = {{0, 51}, {2, 408}};

std::int32_t down(std::int64_t v) { return gfx::wrap32(gfx::scale_down(v)); }
std::int32_t up(std::int64_t v) { return gfx::wrap32(gfx::scale_up(v)); }

}  // namespace

std::optional<std::uint32_t> player_gang_slot(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  if (!compose::holds_gang(w, slot)) return std::nullopt;
  return slot;
}

std::string frame_title(const session::Session& s, std::string_view status) {
  const sim::world::World& w = s.world;
  // The stored week counts from 0, so week 0 reads as "Week 1"; the addition is made in 64 bits.
  std::string t = base::cat("Week ", std::uint64_t{w.week} + 1);
  if (const auto slot = player_gang_slot(w))
    t += base::cat(" - cash $", static_cast<std::int32_t>(sim::week::gang_data(w, *slot).cash));
  return base::cat(t, "   ", status);
}

void status_line(gfx::Frame& f, const gfx::Art& art, Page page, std::pair<std::int32_t, std::int32_t> origin,
                 std::string_view title, std::string_view status) {
  const auto [ox, oy] = origin;
  // Dark on the page's paper, as the page's own words are.
  constexpr std::uint32_t INK = 0x302010;
  f.set_clip(ox + 60, oy + 548, ox + 372, oy + 580);
  if (page == Page::Lieutenants || page == Page::Recruit) {
    f.text_run(art, ox + 66, oy + 558, title, INK);
  } else if (const std::size_t nl = status.find('\n'); nl != std::string_view::npos) {
    // The two lines sit 7 pixels above and below the single line's 558. Only the first break
    // splits; a later one stays in the second run.
    f.text_run(art, ox + 66, oy + 551, status.substr(0, nl), INK);
    f.text_run(art, ox + 66, oy + 565, status.substr(nl + 1), INK);
  } else if (!status.empty()) {
    f.text_run(art, ox + 66, oy + 558, status, INK);
  }
}

Chrome page_chrome(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  // These lists hold one frame's hit areas: the drawing fills them again, so they must be empty
  // before the first button is pushed or old boxes would pile up.
  o.buttons.clear();
  o.button_masks.clear();
  o.people_zones.clear();
  o.tab_zones.clear();
  o.group_zones.clear();
  o.tab_keys.clear();
  o.hood_rows.clear();
  o.card_rows.clear();
  o.people.act_rows.clear();
  const std::int32_t W = f.width, H = f.height;
  f.clip = {0, 0, W, H};

  // The chosen person and the shown group give way when their people have died.
  sim::world::World& w = s.world;
  people::State& ppl = o.people;
  if (ppl.chosen && w.is_dead(*ppl.chosen)) ppl.chosen.reset();
  people::lt_sync(o.people, s.world);
  if (ppl.shown && w.is_dead(*ppl.shown)) ppl.shown.reset();

  // The title is fixed before the page runs, while page_tail reads o.status afresh. A status set
  // during the page's draw reaches the bottom line in this frame but the title only in the next.
  Chrome out{frame_title(s, o.status), false};
  const bool scaled = org_art::use_640(W, H);
  o.scaled = scaled;
  o.orders.clip.use640 = scaled;
  f.scaled640 = scaled;
  const org_art::OrgArt* oa = org_art::get(scaled);
  const Page page = o.page;

  if (oa) {
    out.art = true;
    // Centres the 800 by 600 book: in that layout a 1024 by 768 frame gets the origin (112, 84).
    o.origin = scaled ? std::pair<std::int32_t, std::int32_t>{0, 0}
                      : std::pair<std::int32_t, std::int32_t>{(W - 800) / 2, (H - 600) / 2};
    const auto [ox, oy] = o.origin;
    o.page_box = {ox + 64, oy + 60, 160, ox + 440, oy + 548, ox + 740};
    {
      gfx::Scaled640 flat(f, false);
      f.fill(0, 0, W, H, 0x000000);
    }
    if (!oa->desk(f)) oa->book(f, ox, oy);
    // Relies on the order of the Page enumerators: pages up to and including Resources get these
    // extra sprites.
    if (page <= Page::Resources) {
      oa->draw(f, 1, 0, ox + 55, oy + 48);
      if (page == Page::Resources)
        oa->draw(f, 1, 1, ox + 43, oy + 69);
      else
        oa->draw(f, 3, 0, ox + 409, oy + 48);
    }

    // The tab strips. In the 640 layout positions are frame pixels: the
    // common record's, or the 800 position converted.
    const org_rec::Common* common = org_rec::common();
    for (std::size_t si = 0; si < 2; ++si) {
      const Strip& strip = STRIPS[si];
      const org_rec::Group* rec = common ? (si == 0 ? &common->page_group_a : &common->page_group_b) : nullptr;
      std::int32_t sx = gfx::wrap32(std::int64_t{ox} + strip.x), sy = oy;
      if (scaled) {
        sx = rec ? rec->h640.x : down(sx);
        sy = rec ? rec->h640.y : down(sy);
      }
      std::array<gfx::Rect, 4> rects{};
      {
        gfx::Scaled640 flat(f, false);
        oa->draw(f, strip.sheet, 0, sx, sy);
        for (std::size_t k = 0; k < 4; ++k) {
          org_rec::Xy off;
          if (rec) {
            const std::vector<org_rec::Xy>& list = scaled ? rec->l640 : rec->l800;
            if (k < list.size()) off = list[k];
          }
          const std::int32_t tx = gfx::wrap32(std::int64_t{sx} + off.x), ty = gfx::wrap32(std::int64_t{sy} + off.y);
          // Tabs are numbered on across the strips: the second strip's third tab is 1 * 4 + 2 = 6.
          // NAV_PAGES must keep this order, as the index picks the raised tab here and goes into
          // the button.
          const std::size_t tab = si * 4 + k;
          const auto raised = static_cast<std::uint16_t>(k + 1);
          if (NAV_PAGES[tab] == page) oa->draw(f, strip.sheet, raised, tx, ty);
          // The hit box is taken from the raised sprite even when the tab is not drawn raised; 84
          // by 49 serves when the sheet lacks that sprite.
          gfx::Rect r{tx, ty, 84, 49};
          if (const formats::spr::Sprite* sp = oa->find(strip.sheet, raised))
            r = {gfx::wrap32(std::int64_t{tx} + sp->x_offset), gfx::wrap32(std::int64_t{ty} + sp->y_offset), sp->width,
                 sp->height};
          // The tabs were placed in frame pixels, but the page works in 800 coordinates, so the
          // boxes go back up before they are stored.
          if (scaled) r = {up(r.x), up(r.y), up(r.w), up(r.h)};
          o.buttons.push_back({r.x, r.y, r.w, r.h, Btn::nav(static_cast<std::uint8_t>(tab))});
          rects[k] = r;
        }
      }
      if (rec) org_rec::tip_group(f, *oa, *rec, rects, ox, oy);
    }

    if (common) {
      const gfx::Rect st = org_rec::draw_btn_b4(f, *oa, common->streets_btn, 0, ox, oy);
      o.buttons.push_back({st.x, st.y, st.w, st.h, Btn::of(K::HitStreets)});
      const gfx::Rect hp = org_rec::draw_btn_b4(f, *oa, common->help_btn, 0, ox, oy);
      o.buttons.push_back({hp.x, hp.y, hp.w, hp.h, Btn::of(K::Help)});
    } else {
      const gfx::Rect st = oa->draw(f, 2, 123, ox + 747, oy + 555);
      o.buttons.push_back({st.x, st.y, st.w, st.h, Btn::of(K::HitStreets)});
    }

    // The page's clip ends at oy + 600 (48 + 552) for Gangs and News and at oy + 577 for the
    // others.
    const std::int32_t h = page == Page::Gangs || page == Page::News ? 552 : 529;
    f.set_clip(ox, oy + 48, gfx::wrap32(std::int64_t{ox} + 800), gfx::wrap32(std::int64_t{oy} + 48 + h));
  } else {
    // Three columns with 8 pixel gaps: at W = 640 c is 200, and the third column starts at 16 +
    // 200 + 8 + 200 + 8 = 432.
    const std::int32_t c = (W - 40) / 3;
    o.page_box = {16, 44, c, 2 * c + 32, H - 34, W - 14};
    f.fill(0, 0, W, H, 0xB8A070);
    f.fill(4, 4, W - 8, 1, BORDER);
    f.fill(4, H - 5, W - 8, 1, BORDER);
    f.fill(4, 4, 1, H - 8, BORDER);
    f.fill(W - 5, 4, 1, H - 8, BORDER);
    std::int32_t x = 12;
    for (const PageLabel& l : PAGES())
      x += o.button(f, art, x, 12, l.label, l.page == page, Btn::of(K::Page, l.page)) + 6;
    const std::string street(formats::tables::ui_text::tip(109));
    o.button(f, art, W - gfx::Frame::text_width(art, street) - 26, H - 30, street, false, Btn::of(K::HitStreets));
    // page_tail writes a bottom line only when the art was drawn, so the title, which carries the
    // status too, is written here, before the clip shrinks and shuts this strip out.
    f.text_run(art, 16, H - 26, out.title);
    f.set_clip(10, 36, W - 10, H - 34);
  }
  return out;
}

void page_body(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  maps::take_picked_scroll(o);
  o.family(o.page).draw(o, f, art, s, o.page);
  maps::hand_panel_to_picking(o);
}

void page_tail(Organiser& o, gfx::Frame& f, const gfx::Art& art, const Chrome& chrome) {
  // Reads each flag and lowers it in one step, so the next frame starts with all three false and a
  // map that is not drawn again counts as closed.
  const bool roof = std::exchange(o.roof_drawn, false);
  const bool acc_map = std::exchange(o.acc_map_drawn, false);
  const bool maps = std::exchange(o.maps_drawn, false);
  if (!roof) maps::roof_close(o.lt_map, o.orders);
  if (!acc_map) o.money.acc_view.reset();
  if (!maps) maps::maps_plan_off(o);
  if (!acc_map && !maps) maps::pick_drop(o);
  mapwins::MapWins& m = o.windows;
  const std::uint8_t none = mapwins::NO_LEGEND;
  const std::uint32_t bits = o.overlay_bits;
  if (roof || acc_map || maps) {
    const bool asked = (bits & 0x120) != 0;
    // Bit 0x20 wins over 0x100: with both set the wanted variant is 1, with 0x100 alone it is 0.
    const std::uint8_t wanted = bits & 0x20 ? 1 : bits & 0x100 ? 0 : none;
    if (m.legend) {
      // A legend of the wrong variant is closed and the wanted one left in legend_next; when none
      // is asked for, that is NO_LEGEND. A matching legend is left alone.
      if (!asked || std::uint8_t(m.legend->variant) != wanted) {
        m.legend.reset();
        m.legend_next = wanted;
      }
    } else if (asked) {
      m.legend_next = wanted;
    }
  } else {
    m.legend.reset();
    m.legend_next = none;
  }
  if ((bits & 0x8) == 0 || o.page != Page::Maps) m.lt_list.reset();

  // Must come before the two resets below: the line is placed in 800 coordinates and needs the 640
  // flag as page_chrome set it.
  if (chrome.art && !o.orders.clip_open && !orders::biz_panel_shown(o.orders))
    status_line(f, art, o.page, o.origin, chrome.title, o.status);
  f.clip = {0, 0, f.width, f.height};
  f.scaled640 = false;
}

void Organiser::draw_pages(gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const Chrome chrome = page_chrome(*this, f, art, s);
  page_body(*this, f, art, s);
  page_tail(*this, f, art, chrome);
}

}  // namespace game::organiser
