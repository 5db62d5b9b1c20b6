/*
 * Draws people in the organiser: a scrolling list of names, the graphic staff card with its
 * buttons, and a text panel of facts and actions for the chosen person. The drawing functions take
 * the state to show from `Organiser` and the people from the world, and push hit rectangles into
 * `o.buttons` while they paint, so an area can be clicked only if it was drawn. A pushed button
 * merely carries an `Act` or a person id; nothing here applies it. `o.people.chosen` links the
 * list, which highlights that row, to `details`, which describes the same person.
 */
#include "game/organiser/base/people/cards.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "formats/tables/ui_text.hpp"
#include "formats/utf8.hpp"
#include "game/commands/names.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/staff.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/people/known.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;
namespace rec = formats::save::objects::person;

// Turns a 4-bit step into a bar length of 1 to 10, so the index must stay within 0 to 15. An
// intelligence of 100 gives step 100 >> 4 = 6 and length 4.
constexpr std::array<std::uint8_t, 16> VALUE = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};

// Ids are indexes into `w.objects`, and this checks the bound alone. It tells nothing of the
// object's class or of whether the person is alive.
bool has(const sim::world::World& w, std::uint32_t p) { return p < w.objects.size(); }

// A person with wage 40, demand 55 and loyalty 7 reads "$40/55 L7". Without a wage state the text
// is empty, and the list row shows the name alone.
std::string pay_line(const sim::world::World& w, std::uint32_t p) {
  const auto st = sim::people::hoods::wage_state(w, p);
  if (!st) return {};
  return base::cat("$", st->wage_paid, "/", st->wage_demanded, " L", static_cast<unsigned>(st->loyalty));
}

// The sack and kill questions stand for their actions while open.
bool asked(const Organiser& o, const Act& a) {
  // Only Sack and Kill can match, each with its own code in `asked_act`; the act's value is not
  // compared. The result serves both as the button's state and, in `details`, to pick the "Really"
  // label.
  return (a.kind == Act::Kind::Sack && o.asked_act.kind == 4) || (a.kind == Act::Kind::Kill && o.asked_act.kind == 5);
}

// Declared ahead because `in_player_gang` calls it before its definition.
bool is_candidate(const sim::world::World& w, std::uint32_t p);

// Whether the person's owner chain reaches the player's gang object first
// among gang objects; the gang's candidates are not yet in it.
bool in_player_gang(const sim::world::World& w, std::uint32_t p) {
  const std::optional<std::uint32_t> gang = compose::gang_object(w);
  if (!gang || is_candidate(w, p)) return false;
  std::uint32_t at = p;
  // The step limit ends the walk even if the owners form a loop, since a chain longer than the
  // number of objects must repeat itself. Such a chain counts as outside the gang.
  for (std::size_t steps = 0; steps <= w.objects.size() && has(w, at); ++steps) {
    const auto& obj = w.obj(at);
    // The nearest gang decides, so the walk stops here for a rival's member too and never looks at
    // what owns that gang.
    if (obj.cls == Class::Gang) return at == *gang;
    if (!obj.owner) return false;
    at = obj.owner->id;
  }
  return false;
}

// `in_player_gang` rejects whoever is found here, so the two tests never both hold and `details`
// can offer either member actions or hiring, not a mix.
bool is_candidate(const sim::world::World& w, std::uint32_t p) {
  const auto any = compose::list_of(w, compose::gang_object(w), sim::world::link_names::ANY);
  return std::find(any.begin(), any.end(), p) != any.end();
}

// Adds up the lengths of four separate hood lists. `lt` is used as an index without a check, so
// the caller must have tested it with `has`.
std::size_t squad_size(const sim::world::World& w, std::uint32_t lt) {
  std::size_t n = 0;
  for (std::string_view l : {sim::world::link_names::HOODS, sim::world::link_names::HOODS_A, sim::world::link_names::HOODS_B, sim::world::link_names::TYPE1C}) n += w.obj(lt).child_list(l).size();
  return n;
}

}  // namespace

std::string short_name(const sim::world::World& w, std::uint32_t p) { return commands::short_name(w, p); }

// The first entry is intelligence, which is all `staff_card` uses. The skills follow in the order
// of `SKILL_OF_COLUMN`, and only for abilities with tag 1, so a caller must check the length
// before reading past the front. An unknown person or one without abilities gives an empty vector.
std::vector<std::uint8_t> skill_bars(const sim::world::World& w, std::uint32_t p) {
  if (!has(w, p)) return {};
  const auto a = sim::people::hoods::abilities(w, p);
  if (!a) return {};
  std::vector<std::uint8_t> out = {VALUE[a->abilities.intelligence >> 4]};
  if (a->abilities.tag == 1)
    for (const std::size_t k : SKILL_OF_COLUMN) out.push_back(VALUE[std::min(a->abilities.skills[k] >> 2, 15)]);
  return out;
}

// The field need not end in a zero: if none is found, `end` is the end of the field and all 14
// bytes are decoded.
std::string cstr0(std::span<const std::uint8_t, 14> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return formats::utf8::decode_lossy(std::span<const std::uint8_t>(field.data(), static_cast<std::size_t>(end - field.begin())));
}

void people_list(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w,
                 std::span<const std::uint32_t> ids, std::int32_t x, std::int32_t y, std::int32_t width) {
  const std::int32_t bottom = o.page_box[4];
  // The 26 pixels are kept free at the bottom for the range text and the scroll buttons. With `y`
  // 100 and `bottom` 400 this gives 274 / 14 = 19 rows; a space too small, or even negative, still
  // gives one row.
  std::int32_t rows = (bottom - y - 26) / 14;
  if (rows < 2) rows = 1;
  const auto n = static_cast<std::int32_t>(std::min<std::size_t>(ids.size(), INT32_MAX));
  std::int32_t& scroll = o.people.scroll;
  // `scroll` is a reference, so the clamped value is stored back. With 30 people and 19 rows it
  // stays within 0 to 11, and a list that has become shorter pulls the view back instead of
  // showing an empty page. It must run before the loop, which uses `scroll` as an index.
  scroll = std::max(0, std::min(scroll, std::max(n - rows, 0)));
  const org_art::OrgArt* oa = o.installed.org_art(o);
  for (std::int32_t i = 0; i < rows && scroll + i < n; ++i) {
    const std::uint32_t p = ids[static_cast<std::size_t>(scroll + i)];
    const std::int32_t yi = y + 14 * i;
    const std::string text = base::cat(short_name(w, p), " ", has(w, p) ? pay_line(w, p) : std::string());
    // Filled before the text is drawn, or it would cover the name. The button pushed below has the
    // same rectangle, and at 14 pixels high the rows touch without overlapping.
    if (o.people.chosen == p) f.fill(x - 2, yi - 1, width, 14, 0xE8D8A8);
    if (oa)
      f.text_run(art, x, yi, text, oa->colours[87]);
    else
      f.text_run(art, x, yi, text);
    o.buttons.push_back({x - 2, yi - 1, width, 14, Btn::person(p)});
  }
  if (n > rows) {
    f.text_run(art, x, bottom - 9, base::cat(scroll + 1, "-", std::min(scroll + rows, n), " of ", n));
    // The buttons carry a whole page as their step and are not greyed at the ends of the list; the
    // clamp at the top of this function limits the position on the next draw.
    o.button(f, art, x + width - 110, bottom - 12, "Up", false, Btn::of(Btn::Kind::Scroll, -rows));
    o.button(f, art, x + width - 70, bottom - 12, "Down", false, Btn::of(Btn::Kind::Scroll, rows));
  }
}

// Paints from back to front: backing and inset, portrait or overlay, meter, wage box, buttons,
// pips and last the texts. Nothing is drawn or pushed without organiser art or for an id out of
// range.
void staff_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w, std::uint32_t p,
                const org_rec::StaffCard& r, std::uint8_t evade, bool locked) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa || !has(w, p)) return;
  const auto [ox, oy] = o.origin;
  const auto& obj = w.obj(p);
  org_rec::draw_spr(f, *oa, r.back, 0, ox, oy);
  org_rec::draw_spr(f, *oa, r.inset, 0, ox, oy);
  // Relies on the order of the `Class` values: just those from Accountant to Lieutenant are asked
  // for a `HoodBase`. For the rest the flags read as 0.
  const auto* hb = obj.cls >= Class::Accountant && obj.cls <= Class::Lieutenant ? obj.data.part<rec::HoodBase>() : nullptr;
  const std::uint32_t flags = hb ? hb->flags : 0;
  // This bit replaces the portrait with an overlay. Otherwise the portrait is drawn first and one
  // of two other overlays goes on top of it, chosen by bit 0x80.
  if (flags & 0x80000) {
    org_rec::draw_spr(f, *oa, r.overlay_b, 0, ox, oy);
  } else {
    const auto [px, py] = r.portrait.at(f, ox, oy);
    organiser::portrait(o, f, w, p, px, py);
    org_rec::draw_spr(f, *oa, flags & 0x80 ? r.overlay_a : r.overlay_c, 0, ox, oy);
  }

  std::uint8_t busy = 0;
  if (o.page == Page::Lawyer) {
    // The meter follows the first lawyer in the gang's list, not `p`. Time is scaled to 64ths of
    // 12000 and then to 13 steps: 6000 gives 32, then 32 * 13 / 64 = 6. The clamp lifts a small
    // time such as 100 from 0 to 1 and holds 12000 at 12 instead of 13, while a time of zero or a
    // dead lawyer leaves frame 0.
    const auto law = compose::list_of(w, compose::gang_object(w), sim::world::link_names::LAWYER);
    if (!law.empty() && has(w, law.front()) && !w.is_dead(law.front()))
      if (const auto* l = w.obj(law.front()).data.get<Class::Lawyer>(); l && l->week_time != 0)
        busy = static_cast<std::uint8_t>(
            std::clamp<std::uint64_t>((std::uint64_t{64} * l->week_time / 12000) * 13 / 64, 1, 12));
  } else if (o.page == Page::Accountant) {
    busy = std::min<std::uint8_t>(o.money.acc_frame, 12);
  }
  org_rec::draw_spr(f, *oa, r.meter, busy, ox, oy);
  org_rec::draw_spr(f, *oa, r.wage_box, 0, ox, oy);

  for (std::size_t i = 0; i < r.actions.size(); ++i) {
    std::uint8_t state = 0;
    // Stays empty for a slot without an action here, such as slot 2 away from the accountant page.
    // That button is still drawn but gets no hit rectangle.
    std::optional<Btn> b;
    switch (i) {
      case 0:
        state = asked(o, Act{Act::Kind::Sack, 0});
        b = Btn::act({Act::Kind::Sack, 0});
        break;
      case 1:
        state = asked(o, Act{Act::Kind::Kill, 0});
        b = Btn::act({Act::Kind::Kill, 0});
        break;
      case 2:
        if (o.page == Page::Accountant) {
          state = o.money.acc_pay;
          b = Btn::sub(Btn::Kind::Acc, accountant::AccBtn::Pay);
        }
        break;
      case 3:
        state = evade & 1;
        b = Btn::act({Act::Kind::EvadeTax, 0});
        break;
      default:
        break;
    }
    // A locked card shows state 2 on every action, whatever state was worked out above, and the
    // test below then keeps it from being clickable.
    const gfx::Rect rect = org_rec::draw_btn(f, *oa, r.actions[i], locked ? 2 : state, ox, oy);
    if (!locked && b) {
      o.buttons.push_back({rect.x, rect.y, rect.w, rect.h, *b});
      // The first two slots, sack and kill, are also recorded as rows. `act_rows` keeps the person
      // with the rectangle, because the act itself does not say whom it is for.
      if (i < 2) {
        o.people.act_rows.push_back({rect.x, rect.y, rect.w, rect.h, p});
        o.card_rows.push_back({rect.x, rect.y, rect.w, rect.h});
      }
    }
  }
  if (locked)
    for (const org_rec::BtnPair& e : r.extra) org_rec::draw_btn(f, *oa, e, 2, ox, oy);

  std::uint32_t first_word = 2;
  if (const auto* a = obj.data.get<Class::Accountant>())
    first_word = a->tax_cut(0);
  else if (const auto* l = obj.data.get<Class::Lawyer>())
    first_word = l->week_time;
  org_rec::draw_number(f, *oa, r.num_digits, r.num_pos, r.num_size, ox, oy, first_word != 2 ? 1 : 0);

  const std::vector<std::uint8_t> bars = skill_bars(w, p);
  const std::uint8_t v = bars.empty() ? 0 : std::min<std::uint8_t>(bars.front(), 10);
  // Each full pip is worth two points and an odd point adds a half pip after them: 7 gives three
  // full pips and a half one at index 3, and 10 gives five full ones. Both steps check
  // `r.pips.size()`, so a shorter record cuts the row off.
  for (std::size_t j = 0; j < std::min<std::size_t>(v >> 1, r.pips.size()); ++j)
    org_rec::draw_spr(f, *oa, r.pips[j].full, 0, ox, oy);
  if (v % 2 == 1 && (v >> 1) < r.pips.size()) org_rec::draw_spr(f, *oa, r.pips[v >> 1].half, 0, ox, oy);

  // One test recolours every text on the card: a discontented person's name and wages use the
  // record's `b12` colour instead of `ink`.
  const bool alert = discontent(w, p);
  auto text = [&](const org_rec::TextPair& box, std::string_view t) {
    const auto [x, y] = box.at(f, ox, oy);
    const org_rec::TextRec& tr = f.scaled640 ? box.r640 : box.r800;
    f.text_run(art, x, y, t, oa->colours[alert ? tr.b12 : tr.ink]);
  };
  if (const auto n = shell::names::parts(w, p)) {
    text(r.name1, n->first);
    // The prefix appears only when bit 0x40 is set and bit 0x80 is clear.
    text(r.name2, base::cat((flags & 0xC0) == 0x40 ? "\xC2\x8D" : "", "`", n->nickname, "'"));
    text(r.name3, n->last);
  }
  if (const auto st = sim::people::hoods::wage_state(w, p)) {
    text(r.demand_text, base::cat("$", st->wage_demanded));
    text(r.wage_text, base::cat("$", st->wage_paid));
  }
}

// Prints the facts from top to bottom, then the action buttons below them. A member of the
// player's gang gets pay, sack, kill and class actions, a candidate gets hiring actions, and
// anyone else gets the facts alone.
void details(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y) {
  const sim::world::World& w = s.world;
  if (!o.people.chosen || !has(w, *o.people.chosen)) {
    f.text_run(art, x, y, "Click a person.");
    return;
  }
  const std::uint32_t p = *o.people.chosen;
  const auto& obj = w.obj(p);
  // Skipped on the accountant and lawyer pages; `staff_card` places a portrait of its own.
  if (o.page != Page::Accountant && o.page != Page::Lawyer && o.installed.org_art(o))
    organiser::portrait(o, f, w, p, x + 236, y);
  f.text_run(art, x, y, short_name(w, p));
  // The y of the next free text line. Each block moves it on by what it printed, so a missing wage
  // or ability block leaves no gap and the buttons start right below the last line.
  std::int32_t line = y + 14;
  if (const auto st = sim::people::hoods::wage_state(w, p)) {
    f.text_run(art, x, y + 14, base::cat("pay $", st->wage_paid, "  asks $", st->wage_demanded));
    f.text_run(art, x, y + 28, base::cat("loyalty ", static_cast<unsigned>(st->loyalty)));
    line = y + 42;
  }
  if (const auto a = sim::people::hoods::abilities(w, p)) {
    const auto& ab = a->abilities;
    f.text_run(art, x, line, base::cat("intelligence ", static_cast<unsigned>(ab.intelligence)));
    f.text_run(art, x, line + 14, base::cat("average ", ab.average(), "  best ", ab.highest()));
    line += 28;
    if (ab.tag == 1) {
      // The order is tied to the skill indexes: row `r` names skills 2r and 2r + 1, so
      // "intimidation" in row 3 is skill 6 and "firearms" skill 7. Moving a name would label the
      // wrong number.
      static constexpr std::array<std::array<const char*, 2>, 5> NAMES = {{{"arson", "fists"},
                                                                           {"driving", "business"},
                                                                           {"stealth", "explosives"},
                                                                           {"intimidation", "firearms"},
                                                                           {"knives", "organisation"}}};
      for (std::size_t r = 0; r < NAMES.size(); ++r) {
        f.text_run(art, x, line,
                   base::cat(NAMES[r][0], " ", static_cast<unsigned>(ab.skills[2 * r]), "   ", NAMES[r][1], " ",
                             static_cast<unsigned>(ab.skills[2 * r + 1])));
        line += 14;
      }
    }
  }
  if (obj.cls == Class::Lieutenant) {
    f.text_run(art, x, line, base::cat("squad ", squad_size(w, p)));
    line += 14;
  }

  std::int32_t cx = x, cy = line + 6;
  // Places buttons from left to right and starts a new row 22 pixels lower when the label plus 14
  // pixels would pass the right edge in `page_box[5]`. It changes `cx` and `cy`, so the order of
  // the calls is the order on screen.
  auto add = [&](std::string_view label, const Act& a) {
    if (cx + gfx::Frame::text_width(art, label) + 14 > o.page_box[5]) {
      cx = x;
      cy += 22;
    }
    cx += o.button(f, art, cx, cy, label, asked(o, a), Btn::act(a)) + 4;
  };
  // Kind and team are packed into the one value an `Act` carries; a hire without a team passes
  // none.
  const auto hire = [](sim::gangs::roster::Hire::Kind k, std::optional<std::uint32_t> team) {
    return Act{Act::Kind::Hire, hire_value(static_cast<std::uint8_t>(k), team)};
  };
  using HK = sim::gangs::roster::Hire::Kind;
  const std::optional<std::uint32_t> lt = o.people.card_lt;
  const std::optional<std::uint32_t> gang = compose::gang_object(w);
  if (in_player_gang(w, p)) {
    // A negative number already prints its own sign, so only the raises get a "+" put in front.
    for (const std::int64_t step : {-10, -1, 1, 10})
      add(step > 0 ? base::cat("+", step) : base::cat(step), Act{Act::Kind::Pay, step});
    const Act sack{Act::Kind::Sack, 0}, kill{Act::Kind::Kill, 0};
    add(asked(o, sack) ? "Really sack?" : "Sack", sack);
    add(asked(o, kill) ? "Really kill?" : "Kill", kill);
    if (obj.cls == Class::Lieutenant) add("Demote", Act{Act::Kind::Demote, 0});
    if (obj.cls == Class::Hood) {
      // A hood is in the pool when the gang object owns him directly, not through a lieutenant.
      const bool pool = obj.owner && gang && obj.owner->id == *gang;
      if (!pool) add("To pool", Act{Act::Kind::ToPool, 0});
      add("Promote", Act{Act::Kind::Promote, 0});
      // Offered only when the card shows a valid lieutenant who does not own this hood yet. A
      // squad of eight rows still takes one more; one of nine does not.
      if (lt && has(w, *lt) && (!obj.owner || obj.owner->id != *lt) && squad_rows(w, *lt).size() <= 8)
        add(base::cat("Give to ", short_name(w, *lt)), Act{Act::Kind::Give, *lt});
    }
    if (obj.cls == Class::Accountant) {
      const auto* r = obj.data.get<Class::Accountant>();
      add(r && r->keeps_cut != 0 ? "Evade tax: ON" : "Evade tax: off", Act{Act::Kind::EvadeTax, 0});
    }
  } else if (is_candidate(w, p)) {
    if (obj.cls == Class::Accountant || obj.cls == Class::Lawyer) {
      add("Hire (replaces the current one)", hire(HK::Pool, std::nullopt));
    } else if (obj.cls == Class::Lieutenant) {
      add("Hire as lieutenant", hire(HK::Lieutenant, std::nullopt));
    } else {
      add("Hire to pool", hire(HK::Pool, std::nullopt));
      // The team choice needs a lieutenant on the card, so without one a hood candidate can go
      // only to the pool or become a lieutenant.
      if (lt && has(w, *lt)) add(base::cat("Hire to ", short_name(w, *lt), "'s team"), hire(HK::Team, *lt));
      add("Hire as lieutenant", hire(HK::Lieutenant, std::nullopt));
    }
  }
}

}  // namespace game::organiser::people
