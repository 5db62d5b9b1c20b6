/*
 * Turns a held pointer on the rooftop view into a rectangle of tiles and, on release, gives it to
 * the purpose that began the drag. map_held stretches the rectangle while the roof's area is
 * active; map_release reads the result and switches on reports.roof_area, set at the press: 0
 * paints blocks for the selected lieutenant, 1 flips tiles of the law card, 2 goes to the job
 * card. With no rooftop area active, the release goes to the plan overlay's drag instead. The
 * page's switch between plan and rooftop and the portrait drawing also live here.
 */
#include "game/organiser/base/map_drags.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/org_art/org_art.hpp"
#include "game/organiser/base/maps/clicks.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/ui/portrait.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/rooftop/roof.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace game::organiser {

namespace {

// The map panel's rooftop view; null while none is shown.
views::rooftop::Roof* roof_of(Organiser& o) { return o.lt_map.roof ? &*o.lt_map.roof : nullptr; }

// The staff pages' panel goes between the plan (2) and the rooftop (4);
// its other views stay.
void flip_staff(std::uint8_t& side) {
  if (side == 2)
    side = 4;
  else if (side == 4)
    side = 2;
}

// A law area card's tiles in the rectangle flip, and the buildings they
// touch all take the first flip's value.
void law_area(sim::world::World& w, formats::save::objects::BitGrid& area, const views::rooftop::Roof::TileRect& t) {
  // The far edges are cut to the grid and the loops start no lower than 0: in a grid 60 wide, x
  // from -3 to 75 becomes 0 to 59. A width of 0 gives -1, so no tile is visited.
  const std::int32_t x1 = std::min<std::int64_t>(t.x1, std::int64_t{area.w} - 1);
  const std::int32_t y1 = std::min<std::int64_t>(t.y1, std::int64_t{area.h} - 1);
  std::optional<bool> first;
  // Building tiles are gathered here and marked after the loops; marking at once would change
  // tiles the loops have yet to flip.
  std::vector<std::pair<std::int32_t, std::int32_t>> touched;
  for (std::int32_t y = std::max(t.y0, 0); y <= y1; ++y)
    for (std::int32_t x = std::max(t.x0, 0); x <= x1; ++x) {
      const bool on = !sim::world::gbit(area, x, y);
      on ? sim::world::gset(area, x, y) : sim::world::gclear(area, x, y);
      // The lowest row and column visited decides. If that tile was clear, every touched building
      // ends up set, even where one of its tiles was set and has just been flipped to clear.
      if (!first) first = on;
      const std::uint8_t k = orders::card_kind(w, x, y);
      if (k >= 1 && k <= 10) touched.emplace_back(x, y);
    }
  if (!first) return;
  const auto mark = [&](std::int64_t x, std::int64_t y) {
    *first ? sim::world::gset(area, x, y) : sim::world::gclear(area, x, y);
  };
  // Two touched tiles of one building mark it twice, with the same value, so the repeat changes
  // nothing.
  for (const auto& [x, y] : touched) {
    mark(x, y);
    for (const auto& [bx, by] : money::building_vt70(w, x, y)) mark(bx, by);
  }
}

}  // namespace

void space_flip(Organiser& o) {
  reports::State& r = o.reports;
  switch (o.page) {
    case Page::Lieutenants: {
      people::State& p = o.people;
      if (p.pool) return;
      // Unlike flip_staff, a panel value other than 2 goes to 2 here. Zoom acts on the plan, so it
      // is dropped when the plan goes away.
      if (p.side_panel == 2) {
        p.side_panel = 4;
        r.zoom = false;
      } else {
        p.side_panel = 2;
      }
      o.tail_pending = true;
      return;
    }
    case Page::Accountant:
      if (o.money.acc_side) flip_staff(*o.money.acc_side);
      r.zoom = false;
      return;
    case Page::Lawyer:
      flip_staff(o.money.law_side);
      r.zoom = false;
      return;
    case Page::Gangs:
      if (!o.people.gangs_map) return;
      o.people.gangs_plan = !o.people.gangs_plan;
      r.zoom = false;
      return;
    case Page::Maps:
      r.enlarged = !r.enlarged;
      // roof_large must follow enlarged: the maps page's plan counts as not drawn while it is set.
      o.pages.roof_large = r.enlarged;
      r.zoom = false;
      return;
    default:
      return;
  }
}

// Kept in layout coordinates until the next plan click takes it.
void area_drag(Organiser& o, std::int32_t x, std::int32_t y) { o.lt_map.press_at = std::pair{x, y}; }

void roof_right_drag(Organiser& o, bool down, std::int32_t x, std::int32_t y) {
  if (views::rooftop::Roof* r = roof_of(o)) r->right_drag(down, x, y);
}

void map_held(Organiser& o, std::int32_t x, std::int32_t y) {
  views::rooftop::Roof* r = roof_of(o);
  if (r && r->area.active) r->area_drag(x, y);
}

bool map_release(Organiser& o, session::Session& s) {
  views::rooftop::Roof* r = roof_of(o);
  if (!r || !r->area.active) return maps::overlay_release(o, s);
  const std::optional<views::rooftop::Roof::TileRect> t = r->area_tiles();
  // An active drag without a rectangle still uses up the release, so the overlay does not see it.
  if (!t) return true;
  sim::world::World& w = s.world;
  switch (o.reports.roof_area) {
    case 0:
      // The rectangle is in tiles while a lieutenant's area is painted in blocks, so each corner
      // is converted.
      if (const auto lt = views::plan::selected_lieutenant(w, s.plan_switches))
        views::plan::paint_area(w, *lt, sim::world::block_of(t->x0), sim::world::block_of(t->y0), sim::world::block_of(t->x1), sim::world::block_of(t->y1));
      break;
    case 1:
      // The purpose was fixed at the press, so the card is checked again before its grid is
      // touched.
      if (o.money.law_card && o.money.law_card->kind == 26) law_area(w, o.money.law_card->area, *t);
      break;
    case 2:
      if (orders::CardSel* c = o.orders.ord.job_card ? &*o.orders.ord.job_card : nullptr)
        if (c->roof_release(w, t->x0, t->y0, t->x1, t->y1)) c->changed_with_quote(s, false);
      break;
    default:
      break;
  }
  return true;
}

void portrait(Organiser& o, gfx::Frame& f, const sim::world::World& w, std::uint32_t person, std::int32_t x,
              std::int32_t y) {
  const org_art::OrgArt* a = o.installed.org_art(o);
  if (!a) return;
  // The world keeps no face seed offset.
  o.portraits.draw(f, a->colours, w, person, x, y, 0, o.scaled);
}

}  // namespace game::organiser
