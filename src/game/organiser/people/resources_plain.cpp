/*
 * Draws the resources page when layout records are not in use. plain_top lays out the holder
 * buttons and a header and hands back a line position, from which plain_lists places the text
 * below. plain_lists gathers what the drawing needs in a Ctx and then picks art_lists, if the
 * organiser art is there, or text_lists. Both show weapons only when weapons_shown says so, and
 * both end with the switch between stock and market. The buttons carry the same kinds and values
 * as those of the records page, so the same handlers serve them.
 */
#include "game/organiser/people/resources_plain.hpp"

#include <array>
#include <string>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/resources.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

namespace res = sim::gangs::resources;
using K = Btn::Kind;

Btn res_btn(ResKind k, std::size_t v) { return Btn::sub(K::Res, k, static_cast<std::int64_t>(v)); }

struct Xy {
  std::int32_t x, y;
};
// The built-in art layout, relative to the page origin.
constexpr std::array<Xy, 6> W_PICS = {{{68, 225}, {72, 291}, {73, 347}, {64, 412}, {72, 457}, {70, 515}}};
// The tables belong together by index: entry k of the picture, count and button tables is the same
// kind. W and V are the holder's weapons and vehicles on the left, R the weapons of the stock or
// market on the right.
constexpr std::array<Xy, 6> W_COUNTS = {{{165, 230}, {165, 290}, {165, 350}, {165, 408}, {165, 469}, {165, 529}}};
constexpr std::array<Xy, 6> W_OUT = {{{197, 224}, {197, 283}, {197, 343}, {197, 401}, {197, 461}, {197, 521}}};
constexpr std::array<Xy, 3> V_PICS = {{{81, 230}, {79, 311}, {83, 390}}};
constexpr std::array<Xy, 3> V_COUNTS = {{{186, 241}, {186, 322}, {186, 406}}};
constexpr std::array<Xy, 3> V_OUT = {{{216, 237}, {216, 318}, {216, 402}}};
constexpr std::array<Xy, 6> R_PICS = {{{514, 77}, {519, 143}, {520, 199}, {511, 264}, {519, 308}, {517, 367}}};
constexpr std::array<Xy, 6> R_TEXT = {{{600, 82}, {600, 142}, {600, 202}, {600, 260}, {600, 321}, {600, 381}}};
constexpr std::array<Xy, 6> R_IN = {{{644, 77}, {644, 136}, {644, 196}, {644, 256}, {644, 316}, {644, 375}}};

std::string dollars(std::optional<std::int32_t> p) { return base::cat("$", p.value_or(0)); }

// What one draw of the lists works with. It holds references, so it must not outlive the
// plain_lists call that builds it. The gang number means something only while has_gang is true.
struct Ctx {
  Organiser& o;
  gfx::Frame& f;
  gfx::Art& art;
  const sim::world::World& w;
  Id holder = 0, gang = 0;
  bool has_gang = false;

  std::uint32_t held(std::size_t k) const { return res::held(w, holder, static_cast<std::uint32_t>(k)); }
  std::uint32_t stock(std::size_t k) const {
    return has_gang ? res::stock(w, gang, static_cast<std::uint32_t>(k)) : 0;
  }
  std::size_t cars(Id who, std::size_t k) const {
    // Without a gang the number 0 stands in for it, and this test keeps object 0 from being
    // counted as the gang's stock.
    return who == gang && !has_gang ? 0 : res::count_vehicles(w, who, static_cast<std::uint32_t>(k));
  }
  bool market() const { return o.people.market; }
};

void switches(Ctx& c, std::int32_t x, std::int32_t y) {
  const std::int32_t w = c.o.button(c.f, c.art, x, y, "Our stock", !c.market(), Btn::of(K::Market, 0));
  // The second button starts 6 past the first, whose width is known only once it has been drawn.
  c.o.button(c.f, c.art, x + w + 6, y, "Outside market", c.market(), Btn::of(K::Market, 1));
}

// Text rows with "In" and "Out" buttons, without the organiser art.
void text_lists(Ctx& c, std::int32_t y) {
  const auto& pb = c.o.page_box;
  const std::int32_t tx = pb[0], r = pb[3];
  // The row runs on through both loops: six weapon rows of 22 put the first vehicle at y + 178,
  // and without weapons it stands at y + 46.
  std::int32_t row = y + 46;
  if (weapons_shown(c.o.people, c.w))
    for (std::size_t k = 0; k < 6; ++k, row += 22) {
      const std::string amount = c.market() ? dollars(price(true, k)) : base::cat(c.stock(k));
      c.f.text(c.art, tx, row, base::cat(WEAPON_NAMES[k], " held ", c.held(k), "  stock/price ", amount));
      c.o.button(c.f, c.art, r, row - 3, "In", false, res_btn(ResKind::WeaponIn, k));
      c.o.button(c.f, c.art, r + 40, row - 3, "Out", false, res_btn(ResKind::WeaponOut, k));
    }
  for (std::size_t k = 0; k < 3; ++k, row += 22) {
    c.f.text(c.art, tx, row,
             base::cat(VEHICLE_NAMES[k], " held ", c.cars(c.holder, k), "  gang ", c.cars(c.gang, k)));
    c.o.button(c.f, c.art, r, row - 3, "In", false, res_btn(ResKind::VehicleIn, k));
    c.o.button(c.f, c.art, r + 40, row - 3, "Out", false, res_btn(ResKind::VehicleOut, k));
  }
  switches(c, r, pb[4] - 30);
}

// The organiser art's sprites at fixed places.
void art_lists(Ctx& c, const org_art::OrgArt& oa, bool top, std::int32_t y) {
  const auto [ox, oy] = c.o.origin;
  const std::int32_t tx = c.o.page_box[0];
  // Places in the tables are relative to the page, so the origin is added here and in the text
  // helper below.
  auto spr = [&](std::uint8_t sheet, std::uint16_t sprite, Xy at) {
    oa.draw_keyed(c.f, sheet, sprite, sprite, ox + at.x, oy + at.y, oa.colours);
  };
  auto text = [&](Xy at, const std::string& t) { c.f.text(c.art, ox + at.x, oy + at.y, t); };
  const std::string_view back = c.market() ? "Sell" : "Return";
  const std::string_view give = c.market() ? "Buy" : "Give";
  const bool weapons = weapons_shown(c.o.people, c.w);
  if (weapons) {
    spr(17, 12, {56, 212});
    for (std::size_t k = 0; k < 6; ++k) {
      // Each kind takes two sprite numbers, and the first of the pair is drawn: 37, 39 and so on
      // up to 47 for weapons, and 49, 51 and 53 for vehicles further down.
      const auto pic = static_cast<std::uint16_t>(37 + 2 * k);
      spr(16, pic, W_PICS[k]);
      text(W_COUNTS[k], base::cat(c.held(k)));
      spr_btn(c.o, c.f, c.art, 34, W_OUT[k].x, W_OUT[k].y, "<", res_btn(ResKind::WeaponOut, k));
    }
    // Without the records top, the space under the header is free, and the lieutenant's vehicles
    // go there at y + 48, y + 70 and y + 92 with their own button to hand them back.
    if (!top)
      for (std::size_t k = 0; k < 3; ++k) {
        const auto dy = static_cast<std::int32_t>(22 * k);
        c.f.text(c.art, tx, y + 48 + dy, base::cat(VEHICLE_NAMES[k], " x", c.cars(c.holder, k)));
        c.o.button(c.f, c.art, tx + 120, y + 45 + dy, back, false, res_btn(ResKind::VehicleOut, k));
      }
    spr(17, 12, {503, 64});
    for (std::size_t k = 0; k < 6; ++k) {
      spr(16, static_cast<std::uint16_t>(37 + 2 * k), R_PICS[k]);
      text(R_TEXT[k], c.market() ? dollars(price(true, k)) : base::cat(c.stock(k)));
      spr_btn(c.o, c.f, c.art, 31, R_IN[k].x, R_IN[k].y, ">", res_btn(ResKind::WeaponIn, k));
    }
  } else {
    spr(17, 14, {57, 211});
    for (std::size_t k = 0; k < 3; ++k) {
      spr(16, static_cast<std::uint16_t>(49 + 2 * k), V_PICS[k]);
      text(V_COUNTS[k], base::cat(c.cars(c.holder, k)));
      spr_btn(c.o, c.f, c.art, 55, V_OUT[k].x, V_OUT[k].y, "<", res_btn(ResKind::VehicleOut, k));
    }
  }
  // Beside weapons the vehicle rows move below the right-hand weapon list, to 436, 462 and 488;
  // otherwise they start at 80.
  const std::int32_t start = weapons ? 436 : 80;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::int32_t ry = oy + start + static_cast<std::int32_t>(26 * k);
    const std::string v = c.market() ? dollars(price(false, k)) : base::cat("x", c.cars(c.gang, k));
    // With the records card above, the left side has no room for the lieutenant's vehicles, so
    // each row shows both amounts, as in "x4/2", and has buttons for both directions. In the other
    // cases the way back is already on the left.
    if (top && weapons) {
      c.f.text(c.art, ox + 470, ry, base::cat(VEHICLE_NAMES[k], " ", v, "/", c.cars(c.holder, k)));
      c.o.button(c.f, c.art, ox + 612, ry - 3, back, false, res_btn(ResKind::VehicleOut, k));
      c.o.button(c.f, c.art, ox + 680, ry - 3, give, false, res_btn(ResKind::VehicleIn, k));
    } else {
      c.f.text(c.art, ox + 470, ry, base::cat(VEHICLE_NAMES[k], " ", v));
      c.o.button(c.f, c.art, ox + 640, ry - 3, give, false, res_btn(ResKind::VehicleIn, k));
    }
  }
  switches(c, ox + 470, c.o.page_box[4] - 30);
}

}  // namespace

std::optional<std::int32_t> plain_top(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const sim::world::World& w = s.world;
  const auto& pb = o.page_box;
  const std::int32_t tx = pb[0], cw = pb[2];
  std::int32_t x = tx, y = pb[1];
  const std::vector<Id> all = holders(w);
  for (const Id h : all) {
    const std::string label = short_name(w, h);
    std::int32_t lw = gfx::Frame::text_width(art, label);
    // A scaled page takes a label as a quarter wider, so 40 becomes 50. The product is formed in
    // 64 bits to avoid overflow.
    if (o.scaled) lw = static_cast<std::int32_t>(std::int64_t{lw} * 5 / 4);
    // Wraps before a button would pass two columns plus 8: with tx 20 and cw 200 the limit is 428,
    // so a label 50 wide at x 370 would reach 434 and starts a new row.
    if (x + lw + 14 > tx + 2 * cw + 8) {
      x = tx;
      y += 22;
    }
    x += o.button(f, art, x, y, label, o.people.holder == h, Btn::holder(h)) + 4;
  }
  if (all.empty() || !o.people.holder) {
    f.text(art, tx, y + 26, "No lieutenants.");
    return std::nullopt;
  }
  f.text(art, tx, y + 26,
         base::cat(short_name(w, *o.people.holder), ": ", o.people.market ? "outside market" : "our stock"));
  // This is the y of the last button row, which moves down with each wrap. The header stands 26
  // below it, and the lists add their own distance to it.
  return y;
}

void plain_lists(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool top, std::int32_t y) {
  if (!o.people.holder) return;
  const std::optional<Id> gang = compose::gang_object(s.world);
  // The values follow the order of the fields in Ctx, so a field added there must be added here at
  // the same place.
  Ctx c{o, f, art, s.world, *o.people.holder, gang.value_or(0), gang.has_value()};
  if (const org_art::OrgArt* oa = o.installed.org_art(o))
    art_lists(c, *oa, top, y);
  else
    text_lists(c, y);
}

}  // namespace game::organiser::people
