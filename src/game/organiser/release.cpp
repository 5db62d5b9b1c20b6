/*
 * Carries a mouse press from its first movement to its release. While the button is down, hold
 * follows the pointer, disarms a button it slides off, and turns a moved press into a drag of a
 * resource or a person. release then settles the press in a fixed order, where the first step that
 * applies ends it: a moved box, an armed box, a map drag, a resource drop, a person drop, and last
 * the armed button. Buttons mostly end in fire, which runs them and then puts the page state in
 * order if the page changed. The steps communicate through held, press, drag and res_drag.
 */
#include <algorithm>

#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/input.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/orders/viewed.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/sound.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/resources.hpp"
#include "game/organiser/people/roster.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/people/trades.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/session/session.hpp"
#include "sim/world/world.hpp"

namespace game::organiser {

namespace {

using K = Btn::Kind;

template <class R>
bool inside(const R& r, std::int32_t x, std::int32_t y) {
  // The right and bottom edges are outside: x = 10 with w = 5 covers 10 to 14, so adjoining zones
  // share no point.
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

bool lt_pages(Page p) { return p == Page::Lieutenants || p == Page::Recruit; }
bool staff_page(Page p) { return p == Page::Accountant || p == Page::Lawyer; }

// The resources drag's code for a button, none when it gives none.
std::optional<std::uint8_t> res_code(const Btn& b, const ResDrag& d, bool market, std::optional<std::size_t>& pick,
                                     people::State& st) {
  // The side picks the code range, and drop turns the code back into a trade and a kind by
  // subtracting the same bases. The ranges here and there must change together.
  const bool side = d.side != 0;
  const std::int64_t v = b.b;
  switch (static_cast<ResKind>(b.a)) {
    case ResKind::Pick:
      // The cap of 200 keeps the sum within a byte: 200 + 31 = 231.
      if (d.limit || v < 0 || v > 200) return std::nullopt;
      return static_cast<std::uint8_t>(side ? v + 19 : v + 31);
    case ResKind::Pic:
      // Two neighbouring numbers stand for one kind: 235 and 236 both give m = 1, which becomes
      // code 8 with the side set and 26 without.
      if (v >= 233 && v <= 243) {
        const auto m = static_cast<std::uint8_t>((v - 233) / 2);
        // The mark is made as the drag starts and stays if the drop lands nowhere, leaving a
        // pending sale that Accept can still carry out.
        if (market) {  // marked for sale
          pick = m;
          st.market_side = true;
          st.res_blocked = false;
        }
        return static_cast<std::uint8_t>(side ? m + 7 : m + 25);
      }
      if (v >= 245 && v <= 255) {
        const auto m = static_cast<std::uint8_t>((v - 245) / 2);
        return static_cast<std::uint8_t>(side ? m + 13 : m + 28);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

OrgOutcome Organiser::fire(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  const Page old = page;
  // Taken before the button runs, because lt_view_keep saves this copy when the lieutenant pages
  // are left, and the button may already have changed the live view by then.
  reports.seen = reports::view_of(reports.ui);
  const OrgOutcome out = fire_btn(s, b, x, y);
  if (page != old) {
    if (old == Page::Recruit || page == Page::Recruit) {
      // Entering the recruit page clears whoever was chosen; leaving it clears only a candidate,
      // so a person chosen by the button itself survives.
      if (page == Page::Recruit || (people.chosen && is_candidate(s, *people.chosen))) people.chosen.reset();
      people.rec_pay = people.rec_return = people.rec_mark = false;
    }
    if (staff_page(old)) {
      const bool lawyer = old == Page::Lawyer;
      if (page == Page::Maps) {
        if (money::drop_card(money, lawyer)) orders.clip_open = false;
        if (lawyer)
          money.law_side = 2;
        else
          money.acc_side = 2;
        if (lawyer) close_staff_tab(s, true);
      }
      // Copies the staff tab's state out of money, so it has to run before the close on the next
      // line.
      reports::staff_view_leave(reports, money, old);
      if (!staff_page(page) && page != Page::Maps) close_staff_tab(s, lawyer);
    }
    // Coming from a page not named here, such as Resources, records Lieutenants.
    if (page == Page::Maps)
      map_return_page = old == Page::Accountant || old == Page::Gangs || old == Page::Lawyer ? old : Page(Page::Lieutenants);
    // Moving between Lieutenants and Recruit does not count as entering, so the panels and the
    // kept view are left alone then.
    if (lt_pages(page) && !lt_pages(old)) {
      people.skills_view = false;
      people::TabView& t = people.tabs[slot_ix(s)];
      // Rows past 8 share the last mark, which keeps the index in range.
      bool& mark = t.marks[std::min<std::size_t>(t.row, 8)];
      if (people.skills == 1) {
        people.skills_view = t.panel1 = true;
        if (faults.gu28) t.panel2 = mark = false;
      } else {
        mark = t.panel1 = false;
        t.panel2 = true;
      }
      reports::lt_view_keep(reports, false);
    }
    if (lt_pages(old) && !lt_pages(page)) reports::lt_view_keep(reports, true);
  }
  tail_pending = true;
  orders::lt_pages_tail(*this, s);
  return out;
}

Organiser::Holding Organiser::hold(session::Session& s, std::int32_t x, std::int32_t y) {
  box_held(x, y);
  if (reports.map_drag) map_held(*this, x, y);
  const std::optional<Btn> under = hit(x, y);
  const bool knob = under && under->kind == K::Pg && under->page_btn().kind == pages::PgBtn::Kind::Knob;
  if (pages.options.panel == pages::OptPanel::Volume && pages.options.knob_drag && knob) pages::knob_held(*this, y);
  // Sliding off disarms the button for the rest of the press: nothing in here arms it again when
  // the pointer returns, and release then finds no held button.
  if (held && under != held) held.reset();
  mouse = {x, y};
  // One point of movement in either direction is enough to start a drag.
  const bool moved = press.down && (x != press.x || y != press.y);
  if (page == Page::Resources && !res_drag.started && moved && people.holder && under && under->kind == K::Res) {
    // The item taken is the one under the pointer now, not the one under it at the press. A button
    // that gives no code leaves the drag unstarted, and the next call tries again.
    if (auto code = res_code(*under, res_drag, people.market, market_pick, people)) {
      res_drag.started = true;
      res_drag.code = *code;
    }
  }
  if (lt_pages(page) && !drag.started && moved) {
    const auto [sx, sy] = scale_point(x, y);
    // Searched from the back, so where zones overlap the one added last wins.
    auto z = std::find_if(people_zones.rbegin(), people_zones.rend(), [&](const PeopleZone& p) { return inside(p, sx, sy); });
    if (z != people_zones.rend()) {
      drag = {true, z->kind, z->person};
      if (z->kind == 6) {
        people.chosen = z->person;
        people.rec_pay = false;
      } else if (z->kind == 1) {
        if (people.chosen == z->person) people.chosen.reset();
        close_pay(s);
      }
    }
  }
  // The step is added on each call while the button stays held, and the wage stops at the ends:
  // 995 with a step of 10 gives 999.
  if (people.pay && held && held->kind == K::PayStep)
    people.pay->wage = static_cast<std::int32_t>(std::clamp<std::int64_t>(people.pay->wage + held->a, 0, 999));
  Holding h;
  h.pay_step = under && under->kind == K::PayStep;
  if (drag.started && lt_pages(page)) h.drag = drag.kind;
  return h;
}

void Organiser::drop(session::Session& s, std::int32_t x) {
  // Cleared before the checks, so the drag ends even when nothing is traded.
  res_drag.started = false;
  if (page != Page::Resources || !people.holder) return;
  const std::optional<std::array<std::int32_t, 3>> zones = installed.res_zones();
  if (!zones) return;
  const auto [a, b, c] = *zones;
  const bool weapons = people::weapons_shown(people, s.world);
  // The zone bounds are relative to the page's origin, so the point is scaled first and shifted
  // afterwards.
  const std::int32_t px = (scaled ? scaled_coord(x) : x) - origin.first;
  const std::int32_t code = res_drag.code;
  std::optional<std::pair<std::uint8_t, std::size_t>> op;
  auto from = [&](std::uint8_t kind, std::int32_t base) { op = {kind, static_cast<std::size_t>(code - base)}; };
  // Between the first two bounds the item goes to the holder. Code 21 gives BuyWeapon with kind 21
  // - 19 = 2.
  if (a < px && px < b) {
    if (code >= 13 && code <= 18) from(0, 13);
    else if (code >= 19 && code <= 24) from(2, 19);
    else if (code >= 28 && code <= 30) from(4, 28);
    else if (code >= 31 && code <= 33) from(6, 31);
  } else if (px > c) {
    // Past the third bound the item leaves the holder, and only if its table is the one shown. In
    // the market this sells at once, without Accept; res_do then drops the mark made at the drag's
    // start if that was the last one.
    if (code >= 7 && code <= 12 && weapons) from(people.market ? 3 : 1, 7);
    else if (code >= 25 && code <= 27 && !weapons) from(people.market ? 7 : 5, 25);
  }
  if (op) people::res_do(*this, s, op->first, op->second);
}

void Organiser::hire(session::Session& s, std::uint32_t person, std::uint8_t kind, std::optional<std::uint32_t> team) {
  close_pay(s);
  people.chosen = person;
  people.rec_pay = false;
  const Act act{Act::Kind::Hire, hire_value(kind, team)};
  // With a question to ask, nothing is hired yet: the box carries the kind, person and team for
  // the answer, with 0 standing for no team. Without one the act runs straight away.
  if (auto q = people::hire_ask(s.world, person, kind)) {
    confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::PersonAct);
    ask.action = static_cast<std::int32_t>(act.kind);
    ask.flag = kind;
    ask.person = person;
    ask.plan = team.value_or(0);
    open_box(ask, std::move(*q), 258, 206, 4);
    return;
  }
  people::act(*this, s, act);
}

void Organiser::people_drop(session::Session& s, std::int32_t x, std::int32_t y) {
  const PersonDrag d = drag;
  drag.started = false;
  // The person was noted when the drag began, so he is looked up afresh before anything is done
  // with him.
  if (d.person >= s.world.objects.size() || s.world.is_dead(d.person)) return;
  const auto [sx, sy] = scale_point(x, y);
  enum class To { None, Group, Tab, Left, Right } to = To::None;
  // The group and tab zones go first because the columns below test only x and would otherwise
  // claim points inside them.
  if (!group_zones.empty() && inside(group_zones.front(), sx, sy)) {
    to = To::Group;
  } else if (std::any_of(tab_zones.begin(), tab_zones.end(), [&](const DropZone& z) { return inside(z, sx, sy); })) {
    to = To::Tab;
  } else if (const auto zones = installed.res_zones()) {
    const std::int32_t px = sx - origin.first;
    if ((*zones)[0] < px && px < (*zones)[1]) to = To::Left;
    else if (px > (*zones)[2]) to = To::Right;
  }
  if (to == To::None) return;
  const std::size_t n = lieutenant_count(s);
  const std::optional<std::uint32_t> lt = people::card_lt(people, s.world);
  // Full means more than eight rows; without a lieutenant on the card it is false.
  auto full = [&] { return lt && people::squad_rows(s.world, *lt).size() > 8; };
  const std::uint8_t cls = static_cast<std::uint8_t>(s.world.obj(d.person).cls);
  const bool staff = cls == 20 || cls == 21;
  auto hire_team = [&] {
    if (lt) hire(s, d.person, 1, lt);
    else hire(s, d.person, 0, std::nullopt);
  };
  switch (d.kind) {
    case 6:
      if (to == To::Group) {
        hire(s, d.person, 0, std::nullopt);
      } else if (to == To::Tab) {
        // With eight lieutenants a drop on the tabs does nothing.
        if (n > 7) return;
        if (staff) hire_team();
        else hire(s, d.person, 2, std::nullopt);
      } else if (to == To::Left) {
        if (n == 0) hire(s, d.person, 2, std::nullopt);
        else if (full() && !staff) return;
        else hire_team();
      }
      return;
    case 1: {
      auto promote = [&] {
        if (n > 7) return;
        close_pay(s);
        people.chosen = d.person;
        people::promote_hood_ask(*this, s, d.person);
        people.chosen.reset();
      };
      // With no lieutenant to take him, a drop on the left column asks for promotion, as the tabs
      // do.
      if (to == To::Tab || (to == To::Left && n == 0)) {
        promote();
      } else if (to == To::Left && !full()) {
        close_pay(s);
        people.chosen = d.person;
        if (lt) people::act(*this, s, Act{Act::Kind::Give, *lt});
        people.chosen.reset();
      }
      return;
    }
    case 2:
    case 3: {
      const bool pool_side = to == To::Group || (to == To::Right && people.pool);
      Act act;
      if (pool_side) act = Act{d.kind == 2 ? Act::Kind::Demote : Act::Kind::ToPool, 0};
      else if (d.kind == 3 && to == To::Tab) act = Act{Act::Kind::Promote, 0};
      else return;
      const std::optional<std::uint32_t> before = people.chosen;
      // Noted before the act, which may change who is a candidate. On the recruit page the earlier
      // choice comes back only if he was a candidate and still is.
      const bool was = before && is_candidate(s, *before);
      close_pay(s);
      people.chosen = d.person;
      people::act(*this, s, act);
      if (page == Page::Recruit) {
        if (was && is_candidate(s, *before)) people.chosen = before;
        else people.chosen.reset();
      }
      return;
    }
    default:
      return;
  }
}

OrgOutcome Organiser::release(session::Session& s, std::int32_t x, std::int32_t y) {
  // 1: a box being moved.
  if (box_drag.mode == 2) {
    box_held(x, y);
    if (confirm::OrgBox* b = find_box(box_drag.id)) b->armed = confirm::OrgBox::Armed::None;
    box_drag.mode = 255;
    return OrgOutcome::stay();
  }
  // 2: an armed box answers when released over its button.
  auto armed = std::find_if(boxes.rbegin(), boxes.rend(),
                            [](const confirm::OrgBox& b) { return b.armed != confirm::OrgBox::Armed::None; });
  if (armed != boxes.rend()) {
    // The id and codes are copied out so that nothing depends on the iterator once the answer
    // changes the list of boxes.
    armed->armed = confirm::OrgBox::Armed::None;
    const std::uint32_t id = armed->id;
    const std::vector<std::size_t> codes = armed->button_codes;
    const std::optional<Btn> b = mouse_hit(x, y);
    if (b && b->kind == K::BoxBtn && b->box_id() == id && b->b >= 0 && static_cast<std::size_t>(b->b) < codes.size())
      return box_answer(s, id, confirm::answer_of(codes[static_cast<std::size_t>(b->b)]));
    // An armed box uses up the release even when it misses the button, so nothing beneath the box
    // reacts.
    return OrgOutcome::stay();
  }
  // 3, 4: the map panels' drags.
  if (reports.map_drag) {
    reports.map_drag = false;
    map_release(*this, s);
    return OrgOutcome::stay();
  }
  // 5: the press ends.
  press.down = false;
  mouse = {x, y};
  pages.options.knob_drag.reset();
  // 6, 7: drops.
  if (res_drag.started) {
    drop(s, x);
    return OrgOutcome::stay();
  }
  if (drag.started) {
    people_drop(s, x, y);
    return OrgOutcome::stay();
  }
  // 8: the armed button acts when released over it.
  if (!held) return OrgOutcome::stay();
  const Btn h = *held;
  held.reset();
  // The whole button is compared, values included, so a different button now at the same point
  // does not fire.
  if (hit(x, y) != h) return OrgOutcome::stay();
  asked_act = {};
  // These two return without going through fire, so its page handling and the lieutenant pages'
  // tail do not run for them.
  if (h.kind == K::PromoteHood || h.kind == K::Send) {
    close_pay(s);
    if (h.kind == K::PromoteHood) {
      if (people.chosen) people::promote_hood_ask(*this, s, *people.chosen);
    } else {
      people::act(*this, s, Act{Act::Kind::Give, h.a});
    }
    return OrgOutcome::stay();
  }
  if (h.kind == K::Act && h.act_of().kind == Act::Kind::Hire && hire_kind(h.b) <= 2) {
    const std::uint32_t who = people.chosen.value_or(0);
    // When there is no question to ask, control falls through to fire, which carries out the hire
    // like any other button.
    if (auto q = people::hire_ask(s.world, who, hire_kind(h.b))) {
      people.rec_pay = false;
      confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::PersonAct);
      ask.action = static_cast<std::int32_t>(Act::Kind::Hire);
      ask.flag = hire_kind(h.b);
      ask.person = who;
      ask.plan = hire_team(h.b).value_or(0);
      open_box(ask, std::move(*q), 258, 206, 4);
      return OrgOutcome::stay();
    }
  }
  return fire(s, h, x, y);
}

}  // namespace game::organiser
