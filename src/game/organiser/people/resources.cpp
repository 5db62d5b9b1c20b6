/*
 * Draws the resources page for one holder and gathers the hit areas of its buttons while drawing.
 * resources() first lets sync_holder settle who is shown, then draws the top from the layout
 * records or through plain_top, and after it the lists, again from records or through plain_lists.
 * Holder, mode, market flag and pending market item are read from the organiser, the amounts from
 * the world, on each draw. weapons_shown picks between the six weapon kinds and the three vehicle
 * kinds, and a kind number has a meaning only together with that choice.
 */
#include "game/organiser/people/resources.hpp"

#include <algorithm>

#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/people/drag_pictures.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/resources_plain.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;
namespace res = sim::gangs::resources;
using K = Btn::Kind;

Btn res_btn(ResKind k, std::int64_t v = 0) { return Btn::sub(K::Res, k, v); }

// A hit area kept back while drawing, because the order in which areas enter the hit list differs
// from the order in which they are drawn.
struct Collected {
  gfx::Rect r;
  Btn btn;
};

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// The holder's card above the lists, from the records.
void records_card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, const org_art::OrgArt& oa,
                  const org_rec::ResTop& top, Id holder, const std::vector<Id>& all) {
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  // Anyone who is no holder counts as kind 0, so k stays a valid index into PIC_X and pic is 1, 2
  // or 3.
  const std::uint8_t k = holder_kind(w, holder).value_or(0);
  constexpr std::array<std::int32_t, 3> PIC_X = {51, 137, 222};
  const auto pic = static_cast<std::uint16_t>(k + 1);
  // The picture goes in before the clip is set; after that the first 48 rows below the origin are
  // out of reach.
  oa.draw_keyed(f, 0, pic, pic, ox + PIC_X[k], oy, oa.colours);

  f.set_clip(ox, oy + 48, std::int64_t{ox} + 800, std::int64_t{oy} + 574);

  // The kind tabs: the first holder of each kind, over the tab sprite.
  const std::uint8_t sheet = top.head.h800.file, first = top.head.h800.first1;
  for (std::uint8_t kind = 0; kind < 3; ++kind) {
    const auto p = std::find_if(all.begin(), all.end(), [&](Id h) { return holder_kind(w, h) == kind; });
    if (p == all.end()) continue;
    const formats::spr::Sprite* sp = oa.find(sheet, static_cast<std::uint16_t>(first + kind));
    if (!sp) continue;
    // Nothing is drawn here: the sprite's offset and size only give the hit area. A kind that no
    // one in the list has gets no tab.
    o.buttons.push_back({ox + PIC_X[kind] + sp->x_offset, oy + sp->y_offset, sp->width, sp->height, Btn::holder(*p)});
  }

  // Two marks are used so that tips added by mode_group survive. The first drop removes what the
  // greyed group and button added, and the second reaches back only to the mark taken after
  // mode_group.
  std::uint64_t mark = org_rec::tips_mark(f);
  const std::array<std::uint8_t, 6> greyed = {2, 2, 2, 2, 2, 2};
  org_rec::draw_group(f, oa, top.res_group, greyed, ox, oy);
  org_rec::draw_btn(f, oa, top.res_btn, 2, ox, oy);
  org_rec::tips_drop_since(f, mark);

  mode_group(o, f, s);
  mark = org_rec::tips_mark(f);
  if (k == 0) {
    const bool card = lt_card(o, f, art, s, holder, true);
    org_rec::tips_drop_since(f, mark);
    // The tabs come after the drop, so their tips are kept, and they are left out when the card
    // was not drawn.
    if (card) lt_tabs(o, f, w, holder, K::Holder);
    return;
  }
  const bool loaded = k == 1 ? o.installed.records().accountant_card() : o.installed.records().lawyer_card();
  if (loaded) money::staff_card(o, f, art, s, holder, 2);
  org_rec::tips_drop_since(f, mark);
}

void records_lists_draw(Organiser& o, gfx::Frame& f, const sim::world::World& w, const org_art::OrgArt& oa,
                        const org_rec::ResLeft& left, const org_rec::ResRight& right, Id holder) {
  const auto [ox, oy] = o.origin;
  const bool weapons = weapons_shown(o.people, w);
  const std::size_t n = weapons ? 6 : 3;
  const std::optional<Id> gang = compose::gang_object(w);
  const Id g = gang.value_or(0);
  const Pics* table = pics();
  const std::optional<std::size_t> pending = o.market_pick;
  const bool sale = o.people.market_side;
  auto pressed = [&](const Btn& b) { return o.held && *o.held == b; };
  // The amount of kind i for a person or for the gang's stock. Without a gang g is only a
  // placeholder, so the answer is 0 before g is used.
  auto count = [&](Id who, std::size_t i) -> std::uint32_t {
    if (!gang) return 0;
    const auto kind = static_cast<std::uint32_t>(i);
    return weapons ? (who == g ? res::stock(w, g, kind) : res::held(w, who, kind))
                   : static_cast<std::uint32_t>(res::count_vehicles(w, who, kind));
  };
  // Masks are recorded only for the unscaled page, since they name the r800 sprite and its
  // position.
  auto shape = [&](const Btn& b, const org_rec::SprPair& rec) {
    if (!f.scaled640) o.button_masks.push_back({b, rec.r800.file, rec.r800.sprite, ox + rec.r800.x, oy + rec.r800.y});
  };

  // The holder's side.
  org_rec::draw_spr(f, oa, weapons ? left.back_weapons : left.back_vehicles, 0, ox, oy);
  std::vector<Collected> pictures;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = count(holder, i), stock = count(g, i);
    // An item can leave the holder only if he has one and the stock has room: with 3 held it is
    // available at a stock of 199 and greyed at 200.
    const bool available = a != 0 && stock < FULL;
    const org_rec::SprPair& icon = weapons ? left.weapon_icons[i] : left.vehicle_icons[i];
    const gfx::Rect r = org_rec::draw_spr(f, oa, icon, available ? 1 : 0, ox, oy);
    if (available && table) {
      const Btn b = res_btn(ResKind::Pic, Pics::number(weapons ? table->lt_weapons[i] : table->lt_vehicles[i]));
      pictures.push_back({r, b});
      shape(b, icon);
    }
    const Btn out = res_btn(weapons ? ResKind::WeaponOut : ResKind::VehicleOut, static_cast<std::int64_t>(i));
    // State 2 is greyed, 1 pressed, 0 idle. The button of the item on sale stays pressed for as
    // long as the sale is pending.
    const std::uint8_t state = !available ? 2 : (pressed(out) || (pending == i && sale)) ? 1 : 0;
    const gfx::Rect br = org_rec::draw_btn(f, oa, weapons ? left.weapon_btns[i] : left.vehicle_btns[i], state, ox, oy);
    if (available) push(o, br, out);
    const org_rec::NumBox& box = weapons ? left.weapon_nums[i] : left.vehicle_nums[i];
    org_rec::draw_number(f, oa, left.digits, box.pos, box.size, ox, oy, static_cast<std::int32_t>(a));
  }
  // Added after the "Out" buttons: as the hit list is searched from its end, a picture wins where
  // the two overlap.
  for (const Collected& c : pictures) push(o, c.r, c.btn);

  // The copies the drag start reads.
  const std::int32_t money = gang_money(w);
  o.res_drag.side = weapons ? 1 : 0;
  // A pending sale never limits the drag, a pending purchase does when the money is below the
  // price, and with nothing pending the res_blocked flag decides.
  if (pending && sale)
    o.res_drag.limit = 0;
  else if (pending)
    o.res_drag.limit = money < price(weapons, *pending).value_or(0) ? 1 : 0;
  else
    o.res_drag.limit = o.people.res_blocked ? 1 : 0;

  // The stock's or the market's side, collected first.
  std::vector<Collected> got;
  // Buttons that are drawn greyed but must not react. They are collected like the others and
  // filtered out when the hit list is filled at the end.
  std::vector<Btn> blocked;
  const std::size_t side = weapons ? 0 : 1;
  if (!o.people.market) {
    org_rec::draw_spr(f, oa, weapons ? right.back_weapons : right.back_vehicles, 0, ox, oy);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t c = count(g, i);
      // Weapons also need room with the holder, below FULL; for vehicles a non-empty stock is
      // enough.
      const bool available = weapons ? count(holder, i) < FULL && c != 0 : c != 0;
      const org_rec::SprPair& icon = weapons ? right.weapon_icons[i] : right.vehicle_icons[i];
      const gfx::Rect r = org_rec::draw_spr(f, oa, icon, available ? 1 : 0, ox, oy);
      if (available && table) {
        const Btn b =
            res_btn(ResKind::Pic, Pics::number(weapons ? table->stock_weapons[i] : table->stock_vehicles[i]));
        got.push_back({r, b});
        shape(b, icon);
      }
      const Btn give = res_btn(weapons ? ResKind::WeaponIn : ResKind::VehicleIn, static_cast<std::int64_t>(i));
      if (!available) blocked.push_back(give);
      const std::uint8_t state = !available ? 2 : pressed(give) ? 1 : 0;
      got.push_back(
          {org_rec::draw_btn(f, oa, weapons ? right.weapon_btns[i] : right.vehicle_btns[i], state, ox, oy), give});
      org_rec::draw_number(f, oa, right.digits, weapons ? right.weapon_num_pos[i] : right.vehicle_num_pos[i],
                           right.num_size, ox, oy, static_cast<std::int32_t>(c));
    }
    const Btn open = Btn::of(K::Market, 1);
    got.push_back({org_rec::draw_btn(f, oa, right.market_open[side], pressed(open) ? 1 : 0, ox, oy), open});
  } else {
    org_rec::draw_spr(f, oa, right.market_back[side], 0, ox, oy);
    for (std::size_t i = 0; i < n; ++i) {
      const Btn pick = res_btn(ResKind::Pick, static_cast<std::int64_t>(i));
      const bool full = weapons && count(holder, i) >= FULL;
      const org_rec::BtnPair& rec = weapons ? right.market_weapon_btns[i] : right.market_vehicle_btns[i];
      // Kinds can be picked only while nothing is pending. During a deal the buttons are still
      // drawn, the picked one pressed, but they get no hit area until the deal is accepted,
      // rejected or dropped.
      if (!pending) {
        if (full) blocked.push_back(pick);
        got.push_back({org_rec::draw_btn(f, oa, rec, full ? 2 : 0, ox, oy), pick});
        continue;
      }
      const bool picked = pending == i && !sale;
      org_rec::draw_btn(f, oa, rec, picked ? 1 : full ? 2 : 0, ox, oy);
    }
    const Btn close = Btn::of(K::Market, 0);
    const gfx::Rect closer = org_rec::draw_btn(f, oa, right.market_close[side], pressed(close) ? 1 : 0, ox, oy);
    if (pending) {
      const std::int32_t p = price(weapons, *pending).value_or(0);
      const gfx::Rect panel = org_rec::draw_spr(f, oa, right.deal_back, 0, ox, oy);
      for (const org_rec::BtnPair& d : right.deal_deco) org_rec::draw_btn(f, oa, d, 0, ox, oy);
      // A sale brings half the price, rounded down: an item priced 75 is shown at 37.
      org_rec::draw_money(f, oa, right.price_digits, right.price_box_pos, right.price_box_size, ox, oy,
                          sale ? p / 2 : p);
      org_rec::draw_spr(f, oa, right.cash_label, 0, ox, oy);
      org_rec::draw_money(f, oa, right.cash_digits, right.cash_box_pos, right.cash_box_size, ox, oy, money);
      org_rec::draw_spr(f, oa, right.deal_top, 0, ox, oy);
      const Btn accept = res_btn(ResKind::Accept), reject = res_btn(ResKind::Reject);
      // Money equal to the price is enough. When it falls short, "Accept" is greyed and loses its
      // hit area, so a click there can only reach what lies under it, such as the panel.
      const bool short_of = !sale && money < p;
      if (short_of) blocked.push_back(accept);
      got.push_back(
          {org_rec::draw_btn(f, oa, right.deal_accept, short_of ? 2 : pressed(accept) ? 1 : 0, ox, oy), accept});
      got.push_back({org_rec::draw_btn(f, oa, right.deal_reject, pressed(reject) ? 1 : 0, ox, oy), reject});
      // Collected after "Accept" and "Reject", so the two buttons are found before the panel
      // around them. The closer comes after the panel and loses to it where they overlap.
      got.push_back({panel, res_btn(ResKind::Panel)});
    }
    got.push_back({closer, close});
  }
  // The hit list is searched from its end: the first collected is found first.
  for (auto it = got.rbegin(); it != got.rend(); ++it)
    if (std::find(blocked.begin(), blocked.end(), it->btn) == blocked.end()) push(o, it->r, it->btn);
}

}  // namespace

// The order matters beyond display: sync_holder falls back to the first entry, so a lieutenant is
// preferred to the accountant and the accountant to the lawyer.
std::vector<Id> holders(const sim::world::World& w) {
  std::vector<Id> out;
  const std::optional<Id> gang = compose::gang_object(w);
  for (std::string_view l : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B, sim::world::link_names::ACCOUNTANT, sim::world::link_names::LAWYER})
    for (const Id p : compose::list_of(w, gang, l)) out.push_back(p);
  return out;
}

std::optional<std::uint8_t> holder_kind(const sim::world::World& w, Id person) {
  const auto* obj = w.objects.get(person);
  if (!obj) return std::nullopt;
  switch (obj->cls) {
    case Class::Lieutenant: return 0;
    case Class::Accountant: return 1;
    case Class::Lawyer: return 2;
    default: return std::nullopt;
  }
}

// A page entered from the staff side shows vehicles even for a lieutenant. Without a holder the
// answer is false, which also means vehicles.
bool weapons_shown(const State& st, const sim::world::World& w) {
  return st.holder && holder_kind(w, *st.holder) == 0 && st.res_mode != 1 &&
         !st.res_from_staff;
}

std::int32_t gang_money(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  // The slot is tested first, so the gang's data is read only for a slot that holds a gang.
  return compose::holds_gang(w, slot) ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
}

// The range check also tells whether a kind exists: kind 4 has a weapon price but no vehicle
// price. sync_holder relies on this.
std::optional<std::int32_t> price(bool weapons, std::size_t kind) {
  if (weapons) return kind < 6 ? std::optional<std::int32_t>(res::WEAPON_PRICES[kind]) : std::nullopt;
  return kind < 3 ? std::optional<std::int32_t>(res::VEHICLE_PRICES[kind]) : std::nullopt;
}

void sync_holder(Organiser& o, const sim::world::World& w) {
  const std::vector<Id> all = holders(w);
  std::optional<std::uint32_t>& h = o.people.holder;
  // The holder kept from an earlier draw may have left the gang since, so he is looked up again in
  // the present lists.
  if (!h || std::find(all.begin(), all.end(), *h) == all.end())
    h = all.empty() ? std::nullopt : std::optional<std::uint32_t>(all.front());
  // A weapon kind pending while vehicles are shown has no vehicle to match.
  if (o.market_pick && !price(weapons_shown(o.people, w), *o.market_pick)) {
    // The sale flag goes with the item, so that the next pick does not start out as a sale.
    o.market_pick.reset();
    o.people.market_side = false;
  }
}

// resources() dereferences the art, the holder and the records on the strength of this answer and
// of records_lists, so each pointer it uses there has to be tested in one of the two.
bool records_top(const Organiser& o) {
  return o.installed.org_art(o) && o.people.holder && o.installed.records().res_top();
}

bool records_lists(const Organiser& o) {
  return records_top(o) && o.installed.records().res_left() && o.installed.records().res_right();
}

std::array<bool, 3> res_layout(const Organiser& o) {
  const bool lists = records_lists(o);
  return {lists, lists, o.people.market};
}

void resources(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const sim::world::World& w = s.world;
  // Must run before records_top, which asks whether there is a holder, and before the lists, which
  // use the pending item as an index.
  sync_holder(o, w);
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const bool top = records_top(o);
  std::int32_t y = o.page_box[1];
  if (top) {
    records_card(o, f, art, s, *oa, *o.installed.records().res_top(), *o.people.holder, holders(w));
  } else {
    const std::optional<std::int32_t> row = plain_top(o, f, art, s);
    // No holder means no lists, so the page ends here and the holder is known to be set further
    // down.
    if (!row) return;
    y = *row;
  }
  // Only the mode buttons open the lists: without them (no art or no top
  // records) the lists are always shown, or the page could never trade.
  const bool modes = oa && o.installed.records().res_top();
  if (!o.people.res_lists && modes) return;
  if (records_lists(o)) {
    records_lists_draw(o, f, w, *oa, *o.installed.records().res_left(), *o.installed.records().res_right(), *o.people.holder);
    return;
  }
  plain_lists(o, f, art, s, top, y);
}

}  // namespace game::organiser::people
