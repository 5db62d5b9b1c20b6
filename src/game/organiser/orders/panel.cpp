/*
 * Draws the orders panel and supplies the texts, target and price behind its new-order form.
 * orders_panel lists the lieutenant's plan lines and places the form below them, each part
 * starting at the height the previous one reached. The form's values come from OrdUi, where
 * price_target stores an amount for a picked target. Drawing leaves those values alone; the
 * buttons carry an OrdBtn and a number that tell the click handler what to do.
 */
#include "game/organiser/orders/panel.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/ai/econ.hpp"
#include "sim/news/ctx.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/world/world.hpp"
#include "sim/world/order_kind.hpp"

namespace game::organiser::orders {

namespace {

namespace oi = sim::orders::order_issue;
using sim::world::World;

// The number depends on the button: -1 or 1 for a step, the plan line's id for Cancel, the index
// in ORDER_OPTIONS for an option.
Btn ord(OrdBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Ord, b, v); }

// The player's gang object: the gang of the player's slot, clamped to the slots.
std::uint32_t gang_object(const World& w) {
  // Without slots the id is 0, so callers get a number in either case.
  if (w.gang_slots.empty()) return 0;
  return w.gang_slots[std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1)].gang;
}

// "<", the text and ">" of a form row whose buttons stand at `yb`.
void arrows(Organiser& o, gfx::Frame& f, gfx::Art& art, std::int32_t x, std::int32_t yb, std::string_view text,
            OrdBtn b) {
  // The button call returns its drawn width, which places the text and then ">" with gaps of 6
  // pixels. A longer text therefore pushes ">" to the right.
  const std::int32_t left = o.button(f, art, x, yb, "<", false, ord(b, -1));
  f.text_run(art, x + left + 6, yb + 3, text);
  o.button(f, art, x + left + 12 + gfx::Frame::text_width(art, text), yb, ">", false, ord(b, 1));
}

// A button's width as Organiser::button draws it.
std::int32_t button_width(const Organiser& o, const gfx::Art& art, std::string_view text) {
  // The text grows by a quarter when scaled, the 14 pixels of padding do not: a width of 40 gives
  // 64 scaled and 54 otherwise. It must stay in step with Organiser::button, or right-aligned
  // buttons shift.
  const std::int32_t w = gfx::Frame::text_width(art, text);
  return (o.scaled ? static_cast<std::int32_t>(static_cast<std::int64_t>(w) * 5 / 4) : w) + 14;
}

// The text cut to `width` with "..." when it is wider.
std::string fit(const Organiser& o, const gfx::Art& art, std::string text, std::int32_t width) {
  // The padding is taken off again, leaving the text's width alone, scaled if need be.
  const auto wide = [&](std::string_view t) { return button_width(o, art, t) - 14; };
  if (wide(text) <= width) return text;
  while (!text.empty() && wide(text + "...") > width) {
    text.pop_back();
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  }
  // If no part of the text fits, the dots are returned by themselves, even when they are wider
  // than the space.
  return text + "...";
}

}  // namespace

std::string label(std::uint8_t crime) {
  const sim::world::OrderKindRow* r = sim::world::order_kind_row(crime);
  if (!r || r->label.empty()) return "Order";
  return sim::world::text_of(r->label, formats::tables::ui_text::exe);
}

// Falls back to raw data where no name is found: "person #7" for a person, the kind and tile for a
// building. The last step assumes a Block, and std::get throws for another type, so a new kind of
// target needs its own branch above it.
std::string target_text(const session::Session& s, const std::optional<oi::Target>& t) {
  if (!t) return "(none)";
  const World& w = s.world;
  if (const auto* p = std::get_if<oi::Person>(&*t)) {
    if (p->id < w.objects.size())
      if (std::optional<std::string> name = shell::names::person(w, p->id)) return *name;
    return base::cat("person #", p->id);
  }
  if (const auto* b = std::get_if<oi::Building>(&*t)) {
    const sim::news::Ctx ctx(w, shell::names::all());
    std::string phrase = ctx.building_phrase(b->x, b->y, 1);
    if (phrase == "Unknown") return base::cat("building kind ", int{b->kind}, " at ", b->x, ",", b->y);
    return phrase;
  }
  const auto& k = std::get<oi::Block>(*t);
  return base::cat("block ", int{k.bx}, ",", int{k.by});
}

// A cell count takes precedence over the tile, and a negative x means no place at all. Three men
// on four cells read "x3 4 cells" after the verb; at a tile, "x3 at 12,7".
std::string plan_line_text(const World& w, const oi::PlanLine& l) {
  std::string where;
  if (l.area > 0)
    where = base::cat(l.area, " cells");
  else if (l.x >= 0)
    where = base::cat("at ", l.x, ",", l.y);
  std::string who;
  if (l.target) {
    // The id is checked against the objects first; a stale one leaves the name blank.
    const std::optional<std::string> name =
        *l.target < w.objects.size() ? shell::names::person(w, *l.target) : std::nullopt;
    who = " " + name.value_or("");
  }
  return base::cat(label(l.kind), " x", int{l.men}, " ", where, who);
}

// Right and bottom edges are excluded, so rows that merely touch never both hold a point.
std::optional<std::uint32_t> card_target(std::span<const people::State::ActRow> rows, std::int32_t px,
                                         std::int32_t py) {
  for (auto r = rows.rbegin(); r != rows.rend(); ++r)
    if (r->x <= px && px < r->x + r->w && r->y <= py && py < r->y + r->h) return r->person;
  return std::nullopt;
}

std::optional<oi::Target> shown_target(State& st, const session::Session& s) {
  const OrdUi& u = st.ord;
  if (u.target) return u.target;
  const std::uint8_t crime = ORDER_KINDS[std::min(u.kind, ORDER_KINDS.size() - 1)].crime;
  const std::vector<oi::Target> c = oi::candidates(s.world, gang_object(s.world), crime, 40);
  if (c.empty()) return std::nullopt;
  // The pick index is clamped to the list: index 9 among three candidates shows the third. The
  // candidate is not stored in u.target.
  return c[std::min(u.pick, c.size() - 1)];
}

void price_target(State& st, session::Session& s) {
  OrdUi& u = st.ord;
  const std::uint8_t crime = ORDER_KINDS[std::min(u.kind, ORDER_KINDS.size() - 1)].crime;
  // Cleared first, so each early return leaves the order unpriced while the money keeps its
  // earlier amount. A candidate that is merely shown gets no price, as just the picked target is
  // read.
  u.priced = false;
  if (!u.target) return;
  std::int32_t price = 0;
  // Two pairs have a price: crime 6 with a building and crime 17 with a person. Any other pair
  // leaves the money alone.
  if (const auto* b = std::get_if<oi::Building>(&*u.target); b && crime == 6) {
    price = sim::ai::econ::tile_value(s.world, b->x, b->y);
  } else if (const auto* p = std::get_if<oi::Person>(&*u.target); p && crime == 17) {
    const auto slot = static_cast<std::uint8_t>(
        s.world.gang_slots.empty() ? 0 : std::min<std::size_t>(s.world.player_gang, s.world.gang_slots.size() - 1));
    price = sim::orders::lawyer::bribe_price(s.world, p->id, slot);
  } else {
    return;
  }
  // Zero counts as no price, so it does not overwrite the amount in the form.
  if (price == 0) return;
  u.money = price;
  u.priced = true;
}

// Without a selected lieutenant there is nobody to list orders for, so a hint and Back are all
// that is drawn.
void orders_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y) {
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  if (!lt) {
    f.text_run(art, x, y, "Select a lieutenant first.");
    o.button(f, art, x, y + 20, "Back", false, ord(OrdBtn::Open, 0));
    return;
  }
  const World& w = s.world;
  const OrdUi& u = o.orders.ord;
  const std::int32_t right = o.page_box[5];
  f.text_run(art, x, y, base::cat("Orders for ", people::short_name(w, *lt)));

  const std::vector<oi::PlanLine> lines = oi::plan_lines(w, *lt);
  std::int32_t at = y + 16;
  // Each line ends before its Cancel button, which ends at the page's edge.
  const std::int32_t cancel_w = button_width(o, art, "Cancel");
  for (const oi::PlanLine& l : lines) {
    // The text gives way to the Cancel button and a gap of 6 pixels, so a long name is cut and
    // does not run under it.
    f.text_run(art, x, at, fit(o, art, plan_line_text(w, l), right - cancel_w - 6 - x));
    o.button(f, art, right - cancel_w, at - 3, "Cancel", false, ord(OrdBtn::Cancel, l.id));
    at += 20;
  }
  // The form follows the list: three lines put it at y + 76, an empty list at y + 30.
  std::int32_t form = at;
  if (lines.empty()) {
    f.text_run(art, x, y + 16, "No orders this week.");
    form = y + 30;
  }

  const std::size_t row = std::min(u.kind, ORDER_KINDS.size() - 1);
  const std::uint8_t crime = ORDER_KINDS[row].crime;
  const std::optional<oi::Target> shown = shown_target(o.orders, s);
  f.text_run(art, x, form + 6, "New order");
  arrows(o, f, art, x, form + 19, label(crime), OrdBtn::Kind);
  // The 66 pixels cover the 60 before "Map" and 6 spare. With x = 20, right = 300 and a "Map" 34
  // wide, the text gets 180; the button then starts at 260 and ends at 294.
  const std::string target = fit(o, art, target_text(s, shown), right - x - 66 - button_width(o, art, "Map"));
  arrows(o, f, art, x, form + 41, target, OrdBtn::Target);
  o.button(f, art, x + gfx::Frame::text_width(art, target) + 60, form + 41, "Map", false, ord(OrdBtn::Pick));
  arrows(o, f, art, x, form + 63, base::cat("Men: ", int{u.men}), OrdBtn::Men);
  // From here on the height varies: the area and money rows push the options and the last buttons
  // down when shown.
  std::int32_t line = form + 88;
  if (row >= 5 && row <= 10) {
    // The radius counts blocks on each side of the middle one: 2 gives 5x5.
    const int side = 2 * u.radius + 1;
    arrows(o, f, art, x, form + 85, base::cat("Area: ", side, "x", side, " blocks"), OrdBtn::Radius);
    line = form + 110;
  }
  if (crime == 6 || crime == 9 || crime == 17) {
    arrows(o, f, art, x, line - 3, base::cat("Money: $", u.money), OrdBtn::Money);
    line += 22;
  }
  std::int32_t cx = x;
  for (std::size_t i = 0; i < ORDER_OPTIONS.size(); ++i) {
    const OrderOption& opt = ORDER_OPTIONS[i];
    // Skipped options still count in i, so a button's number keeps naming its entry in
    // ORDER_OPTIONS.
    if (!(option_mask(crime) & opt.flag)) continue;
    const bool on = (u.options & opt.flag) != 0;
    const std::string text = base::cat(opt.name, ": ", on ? "ON" : "off");
    // An option that would cross the right edge starts a new line, 22 pixels lower.
    if (cx + gfx::Frame::text_width(art, text) + 14 > right) {
      cx = x;
      line += 22;
    }
    cx += o.button(f, art, cx, line, text, on, ord(OrdBtn::Option, static_cast<std::int64_t>(i))) + 4;
  }
  const std::int32_t give_w = o.button(f, art, x, line + 26, "Give order", false, ord(OrdBtn::Give));
  o.button(f, art, x + give_w + 4, line + 26, "Back", false, ord(OrdBtn::Open, 0));
  if (!u.message.empty()) f.text_run(art, x, line + 52, u.message);
}

}  // namespace game::organiser::orders
