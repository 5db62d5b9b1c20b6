/*
 * Drives the organiser's buttons against a small world and checks what they change. The fixture
 * builds two gangs with their people and installs the hooks the organiser needs; a test then sets
 * the page and some state, fires a button and reads back the organiser, the world and the returned
 * outcome. Tests named Actions mostly go through fire_btn, and those named Firing through the
 * outer calls fire, hold and release, which also deal with page changes, held buttons, boxes and
 * drags. State is often planted with stale values first, so that clearing it can be seen.
 */
#include "game/organiser/base/actions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "formats/save/objects/person_people.hpp"
#include "formats/save/report.hpp"
#include "formats/tables/exe_guard.hpp"
#include "game/organiser/base/maps/clicks.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/known.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/info.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/views/rooftop/roof.hpp"
#include "sim/core/divergence.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"

namespace game::organiser {
namespace {

using K = Btn::Kind;
using Out = OrgOutcome::Kind;
using Class = sim::world::object::Class;
using accountant::AccBtn;
using lawyer::LawBtn;
using ltmap::MapBtn;
using Place = sim::gangs::actions::SquadPlace;

// Two gangs, the player's with two lieutenants, the first with a hood, a
// candidate, an accountant and a lawyer.
struct Actions : ::testing::Test {
  // The world and the organiser are separate: handlers take the session as an argument, so a test
  // can replace one and keep the other.
  session::Session s;
  Organiser o = Organiser::make();
  // Ids of the people made in SetUp. They are zero until it has run.
  std::uint32_t gang = 0, lt = 0, lt2 = 0, hood = 0, cand = 0, acc = 0, law = 0;
  std::optional<std::array<std::int32_t, 3>> zones;  // the resources page's drop zones
  std::vector<std::uint32_t> shown;                  // the gangs page's shown people

  // Also called by hand for each row of the button table, after the session and the organiser were
  // replaced. The order of the calls decides the ids, so keep it fixed.
  void SetUp() override {
    gang = plan_fx::add_gang(s.world, 0);
    // The second gang's id is not kept, as the tests address that gang by its index 1.
    plan_fx::add_gang(s.world, 1);
    lt = plan_fx::member(s.world, Class::Lieutenant, gang, "t1f_a", 1, 1);
    lt2 = plan_fx::member(s.world, Class::Lieutenant, gang, "t1f_a", 1, 1);
    // The parent decides the role here: this hood is placed under the lieutenant, while the
    // candidate below is placed under the gang itself.
    hood = plan_fx::member(s.world, Class::Hood, lt, "hoods_a", 1, 1);
    cand = plan_fx::member(s.world, Class::Hood, gang, "any", 1, 1);
    acc = plan_fx::member(s.world, Class::Accountant, gang, "t1a", 1, 1);
    law = plan_fx::member(s.world, Class::Lawyer, gang, "t1b", 1, 1);
    ready();
  }

  static std::string n(std::int64_t v) { return std::to_string(v); }
  Place place(std::uint32_t p) const { return sim::gangs::actions::squad_of(s.world, gang, p); }
  bool is_lieutenant(std::uint32_t p) const {
    const std::vector<std::uint32_t> l = people::lieutenants(s.world);
    return std::ranges::find(l, p) != l.end();
  }
  // Dereferences the wage state unchecked, so it may only be asked about a person who has one.
  std::int32_t wage(std::uint32_t p) const { return sim::people::hoods::wage_state(s.world, p)->wage_paid; }
  // The people the player's gang knows of, as the gangs page shows them.
  void known_to_the_player(std::initializer_list<std::uint32_t> who) {
    // Bit 8 must be set before the list below is taken, or these people would be missing from it.
    for (const std::uint32_t p : who)
      s.world.obj_mut(p).data.part<formats::save::objects::person::HoodBase>()->flags |= 1u << 8;
    // Kept so that a test can compare the choice with the first or last person in the page's own
    // order.
    shown = people::gangs_shown(o.people, s.world);
  }
  // Where each of the gang's people stands, and the lieutenants.
  std::vector<std::string> places() const {
    // A snapshot as text: kind of place and lieutenant for six people, then the current
    // lieutenants. Moving, hiring, promoting or demoting one of them changes it, and a mismatch
    // prints in readable form.
    std::vector<std::string> out;
    for (const std::uint32_t p : {lt, lt2, hood, cand, acc, law}) {
      const Place at = place(p);
      out.push_back(n(static_cast<int>(at.kind)) + " " + n(at.lieutenant));
    }
    for (const std::uint32_t p : people::lieutenants(s.world)) out.push_back("lt " + n(p));
    return out;
  }
  // No person action ran: no status line and no box.
  bool quiet() const { return o.status.empty() && o.boxes.empty(); }
  // The team-name editor open on `who` with `text` typed.
  void type_team_name(std::uint32_t who, std::string text) {
    // The editor loads the stored name and then only its own text is overwritten. The world keeps
    // the old name until a button commits the editor, which is what the callers check.
    o.people.team_editor.emplace(people::TeamEdit::load(s.world, who)).text = std::move(text);
  }

  void ready() {
    // The hook reads zones at the time of the call, so a test can set them after this has run. It
    // captures the fixture and not a copy.
    o.installed.res_zones = [this] { return zones; };
    // The clipboard's rows: one in the squealers' list, none on the payroll.
    auto raw = std::make_shared<orders::Raw>(orders::RAW_LISTS);
    (*raw)[orders::subs_of(0, 6, false)[3]] = {sim::orders::order_issue::Block{1, 1}};
    // Belongs to the organiser object, so a test that replaces it must call ready() again.
    o.orders.clip.raw_cache = raw;
  }

  // Enters at fire_btn, below the fire call that the Firing tests use. The position matters only
  // to buttons that look at where the click fell.
  OrgOutcome fire(const Btn& b, std::int32_t x = 0, std::int32_t y = 0) { return o.fire_btn(s, b, x, y); }
  // The world's report entries: one crime of each order type given.
  void crimes(std::initializer_list<std::uint8_t> types) {
    std::vector<formats::save::report::Entry>& e = s.world.game.report.entries;
    // Earlier entries go first, so the crimes listed are the only ones in the report.
    e.clear();
    for (const std::uint8_t type : types) {
      formats::save::report::WithObject r;
      r.object.order_type = type;
      e.push_back({0, 0, r});
    }
  }
  // The staff pages' open cards: the lawyer's law card and the audit card.
  void staff_cards() {
    // A law card made this way has kind 25, the default that some cases below rely on.
    o.money.law_card.emplace();
    o.money.law_marks = {{1, 2}};
    o.money.audit_card.emplace();
  }
  // Places the editor directly, without the button that would open it, so the wage shown may
  // differ from the one in the world.
  void open_pay(std::uint32_t p, std::int32_t wage, bool hood_pay = false) { o.people.pay = people::PayEditor{p, wage, hood_pay}; }
};

// A new order's job card with its business panel, open.
orders::CardSel& open_biz_card(Organiser& o) {
  // The returned reference points into the organiser's optional and holds until the job card is
  // replaced or dropped.
  o.orders.card_open = true;
  o.orders.ord.viewed.reset();
  orders::CardSel& c = o.orders.ord.job_card.emplace();
  c.biz.emplace();
  return c;
}

// The clipboard's lists were built (a new clipboard holds none).
bool built(const Actions& t) { return !t.o.orders.clip.lists[0].empty(); }

// The lawyer's law card of a job kind, open for him.
bool law_card_of(const Actions& t, std::uint8_t kind) {
  // The card must be open, of the given kind and for the fixture's lawyer; an absent card gives
  // false.
  const auto& c = t.o.money.law_card;
  return c && c->kind == kind && c->lawyer == t.law;
}

// The lieutenant's one plan of a police order type, or none.
void police_plan(Actions& t, std::optional<std::uint8_t> type) {
  // Removes earlier plans of the first lieutenant, so passing nullopt leaves him with none.
  auto& plans = t.s.world.obj_mut(t.lt).data.get<Class::Lieutenant>()->plans_a;
  plans.clear();
  if (type) plans.emplace_back().head.order_type = *type;
}

// These shorthands wrap a page's own button and its value into a general button, as the tables
// below need many of them.
Btn acc_btn(AccBtn a, std::int64_t v = 0) { return Btn::sub(K::Acc, a, v); }
Btn law_btn(LawBtn a, std::int64_t v = 0) { return Btn::sub(K::Law, a, v); }
Btn map_btn(MapBtn a, std::int64_t v = 0) { return Btn::sub(K::LtMap, a, v); }
Btn page_btn(Page p) { return Btn::of(K::Page, p); }

TEST_F(Actions, EachButtonsEffectAndOutcome) {
  // One row is one button press. prep brings about the state, done checks the effect, and either
  // may be empty. Rows that leave out the last two fields expect Stay and no change to the people.
  struct Case {
    const char* what;
    Page page;
    Btn b;
    std::function<void(Actions&)> prep;
    std::function<bool(const Actions&)> done;
    Out out = Out::Stay;
    bool acts = false;  // a person action: the others move no one and ask nothing
  } cases[] = {
      {"street", Page::Lieutenants, Btn::of(K::HitStreets), {}, [](auto& t) { return t.o.end_turn == 4; }},
      {"help", Page::Lieutenants, Btn::of(K::Help), {}, {}, Out::HelpMode},
      {"pool group", Page::Lieutenants, Btn::of(K::Group, 0), [](auto& t) { t.o.people.scroll = 5; },
       [](auto& t) { return t.o.people.pool && !t.o.people.shown && t.o.people.scroll == 0; }},
      {"scroll never below 0", Page::Lieutenants, Btn::of(K::Scroll, -3), [](auto& t) { t.o.people.scroll = 2; },
       [](auto& t) { return t.o.people.scroll == 0; }},
      {"skills mode on: the skills panel", Page::Lieutenants, Btn::of(K::SkillsMode), {},
       [](auto& t) { return t.o.people.skills == 1 && t.o.people.tabs[0].panel1; }},
      {"skills mode off: the squad", Page::Lieutenants, Btn::of(K::SkillsMode), [](auto& t) { t.o.people.skills = 1; },
       [](auto& t) { return t.o.people.skills == 0 && t.o.people.tabs[0].panel2; }},
      {"skills: a marked row shows the squad", Page::Lieutenants, Btn::of(K::Skills, 1),
       [](auto& t) { t.o.people.tabs[0].marks[0] = true; },
       [](auto& t) { return !t.o.people.tabs[0].marks[0] && t.o.people.tabs[0].panel2; }},
      {"skills: the second panel gives way to the skills", Page::Lieutenants, Btn::of(K::Skills),
       [](auto& t) { t.o.people.tabs[0].panel2 = true; },
       [](auto& t) {
         // The press swaps the panels: the planted second one closes, the first one opens and the
         // skills mode goes on.
         const people::TabView& v = t.o.people.tabs[0];
         return !v.panel2 && v.panel1 && t.o.people.skills == 1;
       }},
      {"holder drops a market pick", Page::Resources, Btn::holder(7),
       [](auto& t) {
         // A pick, a market side and a status line are left over from before. Choosing a holder
         // must clear the pick and the line.
         t.o.market_pick = 2;
         t.o.people.market_side = true;
         t.o.status = "x";
       },
       [](auto& t) { return t.o.people.holder == 7u && !t.o.market_pick && t.o.status.empty(); }},
      {"market", Page::Resources, Btn::of(K::Market, 1), [](auto& t) { t.o.market_pick = 1; },
       [](auto& t) { return t.o.people.market && !t.o.market_pick; }},
      {"res: the holder's trade", Page::Resources, Btn::sub(K::Res, ResKind::WeaponIn, 4),
       [](auto& t) { t.o.people.holder = t.lt; }, [](auto& t) { return t.o.status == "Pistol: NoneLeft"; }},
      {"page button", Page::News, Btn::pg({pages::PgBtn::Kind::Section, 1}), {},
       [](auto& t) { return t.o.pages.news && t.o.pages.news->section_view && t.o.pages.news->section == 1; }},
      {"order button and its value", Page::Lieutenants, Btn::sub(K::Ord, orders::OrdBtn::Men, 3),
       [](auto& t) { t.o.orders.ord.men = 2; }, [](auto& t) { return t.o.orders.ord.men == 5; }},
      {"order pick: without the clipboard's records, a pick on the map", Page::Lieutenants,
       Btn::sub(K::Ord, orders::OrdBtn::Pick), [](auto& t) { t.o.orders.ord.kind = 5; }, {}, Out::Pick},
      {"order pick on a business order's card opens its panel afresh", Page::Lieutenants,
       Btn::sub(K::Ord, orders::OrdBtn::Pick),
       [](auto& t) {
         // The typed text marks the old panel, so finding it empty shows that a new panel was
         // made. The outcome is Stay here, while the row above leads to a pick on the map.
         orders::CardSel& c = open_biz_card(t.o);
         c.order_class = 2;
         c.biz->panel.typed = "Jo";
       },
       [](auto& t) { return t.o.orders.ord.job_card->biz->panel.typed.empty(); }},
      {"reports", Page::Lieutenants, Btn::sub(K::Rep, reports::RepBtn::Tab, 2),
       [](auto& t) { t.s.world.game.report.entries = {{9, 0, formats::save::report::Value{}}}; },  // a prisoner
       [](auto& t) { return t.o.reports.ui.tab_open && t.o.reports.ui.tab == 2 && t.o.reports.ui.card; }},
      {"clipboard button and its value", Page::Lieutenants, Btn::sub(K::Clip, clipboard::ClipBtn::Sub, 4), {},
       [](auto& t) { return t.o.orders.clip.sub == 4; }},
      {"business card: its payload's low byte", Page::Lieutenants, Btn::sub(K::Biz, bizcard::BizBtn::Tab, 0x102),
       [](auto& t) { open_biz_card(t.o); },
       [](auto& t) { return t.o.orders.ord.job_card->biz->panel.tab == 2; }},
      {"lieutenant tab: his card, the team name kept first", Page::Lieutenants, Btn::team_lt(lt2),
       [](auto& t) { t.type_team_name(t.lt, "Bravo"); },
       [](auto& t) { return t.o.people.card_lt == t.lt2 && people::stored(t.s.world, t.lt) == "Bravo"; }},
      {"swap", Page::Lieutenants, Btn::of(K::Swap), [](auto& t) { t.o.people.swap_target = 3; },
       [](auto& t) { return t.o.people.swap && !t.o.people.swap_target; }},
      {"swap to", Page::Lieutenants, Btn::of(K::SwapTo, 3), {}, [](auto& t) { return t.o.people.swap_target == 3u; }},
      {"move hood", Page::Lieutenants, Btn::of(K::MoveHood, lt2), [](auto& t) { t.o.people.chosen = t.hood; },
       [](auto& t) { return t.place(t.hood) == Place{Place::Kind::Team, t.lt2}; }, Out::Stay, true},
      {"recruit category", Page::Recruit, Btn::of(K::RecCat, 2),
       [](auto& t) {
         // Values from another category. They would point into the wrong list after the switch, so
         // the category button has to reset them.
         t.o.people.rec_scroll = 8;
         t.o.people.chosen = 1;
         t.o.people.rec_preview = 1;
         t.o.people.rec_pay = true;
       },
       [](auto& t) {
         // The scroll position returns to 0, and the choice, the preview and the pay view are
         // gone.
         auto& p = t.o.people;
         return p.rec_cat == 2 && p.rec_scroll == 0 && !p.chosen && !p.rec_preview && !p.rec_pay;
       }},
      {"gangs tab", Page::Gangs, Btn::of(K::GangTab, 1),
       [](auto& t) {
         // Informer 0 is a real choice held in an optional, so the check for an empty one differs
         // from a check for 0.
         t.o.people.gangs_scroll = 3;
         t.o.people.informer = 0;
       },
       [](auto& t) { return t.o.people.gangs_tab == 1 && t.o.people.gangs_scroll == 0 && !t.o.people.informer; }},
      {"gangs tab again", Page::Gangs, Btn::of(K::GangTab, 1),
       [](auto& t) {
         // The tab is already open, so pressing it again must leave the scroll position at 3.
         t.o.people.gangs_tab = 1;
         t.o.people.gangs_scroll = 3;
       },
       [](auto& t) { return t.o.people.gangs_scroll == 3; }},
      {"gangs map hidden chooses the first shown", Page::Gangs, Btn::of(K::GangsMap),
       [](auto& t) {
         // Person 99 is not in the shown list, so hiding the map has to fall back to the first one
         // shown.
         t.o.people.gangs_map = t.o.people.gangs_plan = true;
         t.o.people.chosen = 99;
         t.known_to_the_player({t.cand, t.hood});
       },
       [](auto& t) {
         // The list is tested for being empty before front() is read.
         return !t.o.people.gangs_map && !t.o.people.gangs_plan && !t.shown.empty() &&
                t.o.people.chosen == t.shown.front();
       }},
      {"gangs map hidden keeps a shown choice", Page::Gangs, Btn::of(K::GangsMap),
       [](auto& t) {
         // A further hood makes the list longer than one. With a single entry, keeping the last
         // and falling back to the first would look the same.
         t.o.people.gangs_map = true;
         const std::uint32_t second = plan_fx::member(t.s.world, Class::Hood, t.lt, "hoods_a", 1, 1);
         t.known_to_the_player({t.cand, t.hood, second});
         if (!t.shown.empty()) t.o.people.chosen = t.shown.back();
       },
       [](auto& t) { return t.shown.size() > 1 && t.o.people.chosen == t.shown.back(); }},
      {"skill filter on the gangs page", Page::Gangs, Btn::of(K::GangSkill, 3),
       [](auto& t) { t.o.people.gangs_scroll = 4; },
       [](auto& t) { return t.o.people.skill_filter[0] == 3 && t.o.people.gangs_scroll == 0; }},
      {"skill filter elsewhere", Page::Lieutenants, Btn::of(K::GangSkill, 3),
       [](auto& t) { t.o.people.member_scroll = 4; },
       [](auto& t) { return t.o.people.skill_filter[1] == 3 && t.o.people.member_scroll == 0; }},
      {"gangs scroll", Page::Gangs, Btn::of(K::GangScroll, -1), [](auto& t) { t.o.people.gangs_scroll = 4; },
       [](auto& t) { return t.o.people.gangs_scroll == 3; }},
      {"informer", Page::Gangs, Btn::of(K::Informer, 2), {}, [](auto& t) { return t.o.people.informer == 2; }},
      {"tick", Page::Gangs, Btn::of(K::Tick, 8), {}, [](auto& t) { return t.o.people.ticks[8]; }},
      {"no offer closes the informer", Page::Gangs, Btn::of(K::SnitchAccept), [](auto& t) { t.o.people.informer = 1; },
       [](auto& t) { return !t.o.people.informer && t.o.status.empty(); }},
      {"reject", Page::Gangs, Btn::of(K::SnitchReject), [](auto& t) { t.o.people.informer = 1; },
       [](auto& t) { return !t.o.people.informer; }},
      {"recruit pay view", Page::Recruit, Btn::of(K::RecPay), {}, [](auto& t) { return t.o.people.rec_pay; }},
      {"mode: the resources page in its mode, back to this page", Page::Lieutenants, Btn::of(K::Mode, 2), {},
       [](auto& t) {
         // The button's value becomes the mode, and the page it was pressed on is kept as the one
         // to return to.
         const auto& p = t.o.people;
         return t.o.page == Page::Resources && p.res_mode == 2 && p.res_return == Page::Lieutenants;
       }},
      {"hire turns the pay view off", Page::Recruit, Btn::act({Act::Kind::Hire, hire_value(1, lt)}),
       [](auto& t) {
         // The hire acts on the chosen person. The button carries a hire value packed with the
         // lieutenant, whose team the candidate must then be in.
         t.o.people.rec_pay = true;
         t.o.people.chosen = t.cand;
       },
       [](auto& t) { return !t.o.people.rec_pay && t.place(t.cand) == Place{Place::Kind::Team, t.lt}; },
       Out::Stay, true},
      {"tax evasion keeps it", Page::Recruit, Btn::act({Act::Kind::EvadeTax, 0}),
       [](auto& t) {
         // The same pay view as in the row above, but this act leaves it open and only writes the
         // status line.
         t.o.people.rec_pay = true;
         t.o.people.chosen = t.acc;
       },
       [](auto& t) { return t.o.people.rec_pay && t.o.status == "Evade tax: on"; }},
      {"give over a card row", Page::Lieutenants, Btn::act({Act::Kind::Give, lt2}),
       [](auto& t) {
         // The loop clicks at (10, 20), which falls inside this row. The last field of the act row
         // says who is given, so the hood moves to the second lieutenant.
         t.o.card_rows.push_back({0, 0, 50, 50});
         t.o.people.act_rows.push_back({0, 0, 50, 50, t.hood});
       },
       [](auto& t) { return t.place(t.hood) == Place{Place::Kind::Team, t.lt2}; }, Out::Stay, true},
      {"demote the shown lieutenant", Page::Lieutenants, Btn::of(K::LtDemote), {},
       [](auto& t) { return !t.is_lieutenant(t.lt); }, Out::Stay, true},
      {"accountant's vehicles", Page::Accountant, acc_btn(AccBtn::Vehicles),
       [](auto& t) { t.o.status = "x"; },
       [](auto& t) {
         // The staff member becomes the holder, and the page remembers both where to return and
         // that it was entered from a staff page.
         const auto& p = t.o.people;
         return t.o.page == Page::Resources && p.holder == t.acc && p.res_return == Page::Accountant &&
                p.res_from_staff && t.o.status.empty();
       }},
      {"lawyer's vehicles", Page::Lawyer, law_btn(LawBtn::Vehicles), {},
       [](auto& t) { return t.o.page == Page::Resources && t.o.people.holder == t.law; }},
      {"enlarge the accountant's map", Page::Accountant, acc_btn(AccBtn::MapExpand),
       [](auto& t) { t.o.orders.clip_open = true; },
       [](auto& t) { return t.o.page == Page::Maps && !t.o.reports.enlarged && !t.o.orders.clip_open; }},
      {"accountant's plan tools: to the headquarters", Page::Accountant, acc_btn(AccBtn::MapTool, 2),
       [](auto& t) {
         // Puts the headquarters at (1, 1) and gives the accountant a view that is elsewhere. The
         // tool must leave lt_panel set and equal to that view; the first half of the check rules
         // out two empty values.
         sim::week::gang_data_mut(t.s.world, 0).pos_2d0.x = 1;
         sim::week::gang_data_mut(t.s.world, 0).pos_2d0.y = 1;
         t.o.money.acc_view = views::plan::View{20, 30, 100, 80, 7, 9};
       },
       [](auto& t) { return t.o.orders.lt_panel && t.o.orders.lt_panel == t.o.money.acc_view; }},
      {"accountant's overlay", Page::Accountant, acc_btn(AccBtn::MapOverlay, 3), {},
       [](auto& t) { return t.o.overlay_bits == views::plan::toggle(0, maps::OVERLAY_OF_BUTTON[3]); }},
      {"audit order: a new audit card for the accountant", Page::Accountant, acc_btn(AccBtn::AuditOrder), {},
       [](auto& t) { return t.o.money.audit_card && t.o.money.audit_card->accountant == t.acc; }},
      {"card button: the audit card's option", Page::Accountant, acc_btn(AccBtn::CardOption, 6),
       [](auto& t) { t.o.money.audit_card.emplace(); },
       [](auto& t) { return t.o.money.audit_card && t.o.money.audit_card->options == 6; }},
      {"firing an official off the payroll", Page::Lawyer, acc_btn(AccBtn::Fire),
       [](auto& t) {
         // The button is an accountant's one fired on the lawyer page. The chosen payroll row is
         // what allows the firing.
         t.o.money.payroll = t.hood;
         t.o.money.staff_tab = 5;
         t.o.money.law_side = 4;
         t.o.orders.clip_second = true;
       },
       [](auto& t) {
         // Besides closing the tab, the firing puts the side back to 2 and rebuilds the lists,
         // since the payroll has changed.
         const auto& m = t.o.money;
         return !m.payroll && !m.staff_tab && m.law_side == 2 && !t.o.orders.clip_second && built(t);
       }},
      {"no firing without a chosen row", Page::Lawyer, acc_btn(AccBtn::Fire), {}, {}},
      {"no firing on the law card", Page::Lawyer, acc_btn(AccBtn::Fire),
       [](auto& t) {
         // An open law card blocks the firing even with a row chosen, so the payroll choice
         // survives.
         t.o.money.law_card.emplace();  // kind 25
         t.o.money.payroll = t.hood;
       },
       [](auto& t) { return t.o.money.payroll == t.hood; }},
      {"business sheet: closed", Page::Accountant, acc_btn(AccBtn::Biz, 2), [](auto& t) { t.o.money.tab_panel2 = true; },
       [](auto& t) { return !t.o.money.tab_panel2; }},
      {"law card: a target", Page::Lawyer, law_btn(LawBtn::Cat, 0), [](auto& t) { t.o.money.orders_view = true; },
       [](auto& t) { return law_card_of(t, 25); }},
      {"law card: police, the first free kind", Page::Lawyer, law_btn(LawBtn::Cat, 1),
       [](auto& t) {
         // The only plan is of type 18, which answers to police kind 1. Kind 0 has no plan and is
         // passed over.
         t.o.money.orders_view = true;
         police_plan(t, 18);  // kind 1
       },
       [](auto& t) { return t.o.money.police_kind == 1 && t.o.money.police_present[1] == 0 && law_card_of(t, 26); }},
      {"law card: police, none free", Page::Lawyer, law_btn(LawBtn::Cat, 1),
       [](auto& t) {
         // Kind 5 is left from an earlier choice. With no plan to pick from it falls back to 0,
         // and the card opens all the same.
         t.o.money.orders_view = true;
         t.o.money.police_kind = 5;
         police_plan(t, std::nullopt);
       },
       [](auto& t) { return t.o.money.police_kind == 0 && law_card_of(t, 26); }},
      {"law card: without weeks with a lawyer", Page::Lawyer, law_btn(LawBtn::Cat, 2),
       [](auto& t) { t.o.money.orders_view = true; }, [](auto& t) { return law_card_of(t, 27); }},
      {"law card: with weeks with a lawyer", Page::Lawyer, law_btn(LawBtn::Cat, 2),
       [](auto& t) {
         // Two weeks are enough to change the kind of the card from 27, as in the row above, to
         // 30.
         t.o.money.orders_view = true;
         sim::week::gang_data_mut(t.s.world, 0).lawyer_weeks = 2;
       },
       [](auto& t) { return law_card_of(t, 30); }},
      {"law card: no candidate", Page::Lawyer, law_btn(LawBtn::Cat, 3), [](auto& t) { t.o.money.orders_view = true; },
       [](auto& t) { return law_card_of(t, 28); }},
      {"law card: only in the orders view", Page::Lawyer, law_btn(LawBtn::Cat, 0), {},
       [](auto& t) { return !t.o.money.law_card; }},
      {"a police kind on the law card", Page::Lawyer, law_btn(LawBtn::Crime, 4),
       [](auto& t) { t.o.money.law_card.emplace().kind = 26; },
       [](auto& t) { return t.o.money.police_kind == 4 && t.o.money.crime_kind == 0; }},
      {"a crime kind", Page::Lawyer, law_btn(LawBtn::Crime, 4),
       [](auto& t) {
         // In the crimes view the same button sets the crime kind and restarts its list, while on
         // the law card of the row above it sets the police kind.
         t.o.money.crimes_view = true;
         t.o.money.crime_pos = 2;
       },
       [](auto& t) { return t.o.money.crime_kind == 4 && t.o.money.crime_pos == 0; }},
      {"the next crime", Page::Lawyer, law_btn(LawBtn::Next),
       [](auto& t) {
         // Three crimes that kind 12 counts give positions 0 to 2, so one step on from 1 is still
         // allowed.
         t.crimes({28, 28, 28});
         t.o.money.crimes_view = true;
         t.o.money.crime_kind = 12;
         t.o.money.crime_pos = 1;
       },
       [](auto& t) { return t.o.money.crime_pos == 2; }},
      {"not past the last crime of the kind", Page::Lawyer, law_btn(LawBtn::Next),
       [](auto& t) {
         // Position 2 is the last of the three crimes of type 17. The four of type 28 belong to
         // another kind; were they counted, the position would move to 3.
         t.crimes({17, 17, 17, 28, 28, 28, 28});
         t.o.money.crimes_view = true;
         t.o.money.crime_pos = 2;
       },
       [](auto& t) { return t.o.money.crime_pos == 2; }},
      {"the previous crime, not below 0", Page::Lawyer, law_btn(LawBtn::Prev),
       [](auto& t) { t.o.money.crimes_view = true; }, [](auto& t) { return t.o.money.crime_pos == 0; }},
      {"the legal view's cases", Page::Lawyer, law_btn(LawBtn::Prev),
       [](auto& t) {
         // Both views are on, and the legal view goes first: its list steps from 2 to 1 and its
         // selection starts again at 0, while the crime position is left alone.
         t.o.money.legal_view = t.o.money.crimes_view = true;
         t.o.money.legal.resize(3);
         t.o.money.law_scroll = 2;
         t.o.money.legal_who = 1;
       },
       [](auto& t) { return t.o.money.law_scroll == 1 && t.o.money.legal_who == 0 && t.o.money.crime_pos == 0; }},
      {"lawyer's tab 0", Page::Lawyer, law_btn(LawBtn::Tab, 0), {},
       [](auto& t) { return t.o.money.staff_tab == 0 && t.o.money.tab_panel && t.o.money.law_side == 8; }},
      {"lawyer's open tab again closes it", Page::Lawyer, law_btn(LawBtn::Tab, 3),
       [](auto& t) {
         // Pressing the open tab acts as a toggle, so the panel closes and the side returns to 2.
         t.o.money.staff_tab = 3;
         t.o.money.tab_panel = true;
       },
       [](auto& t) { return !t.o.money.staff_tab && !t.o.money.tab_panel && t.o.money.law_side == 2; }},
      {"lawyer's squealers", Page::Lawyer, law_btn(LawBtn::Tab, 1), [](auto& t) { t.o.money.clip_pos = 5; },
       [](auto& t) {
         // Tab 6 with list 3 is where ready() put its one block, so the clipboard has something to
         // show and stays open.
         return t.o.money.staff_tab == 1 && t.o.money.clip_pos == 0 && t.o.orders.clip.is_open &&
                t.o.orders.clip.tab == 6 && t.o.orders.clip.sub == 3;
       }},
      {"lawyer's crimes: the first kind with crimes", Page::Lawyer, law_btn(LawBtn::Tab, 2),
       [](auto& t) {
         // Position 4 belongs to another list and must not be carried over to the kind the tab
         // picks, which is 2 here.
         t.crimes({20, 19, 28});
         t.o.money.crime_pos = 4;
       },
       [](auto& t) { return t.o.money.crimes_view && t.o.money.crime_kind == 2 && t.o.money.crime_pos == 0; }},
      {"lawyer's legal view: the list from its top", Page::Lawyer, law_btn(LawBtn::Tab, 4),
       [](auto& t) {
         // Opening the view starts the list at its top with the first entry selected, whatever was
         // left from before.
         t.o.money.law_scroll = 3;
         t.o.money.legal_who = 2;
       },
       [](auto& t) { return t.o.money.legal_view && t.o.money.law_scroll == 0 && t.o.money.legal_who == 0; }},
      {"an empty payroll closes the tab", Page::Lawyer, law_btn(LawBtn::Tab, 5), {},
       [](auto& t) { return !t.o.money.staff_tab && built(t) && !t.o.orders.clip.is_open; }},
      {"no tabs in the orders view", Page::Lawyer, law_btn(LawBtn::Tab, 0), [](auto& t) { t.o.money.orders_view = true; },
       [](auto& t) { return !t.o.money.staff_tab; }},
      {"lawyer's orders view: his queued jobs shown, none queued drops a shown one", Page::Lawyer,
       law_btn(LawBtn::Orders),
       [](auto& t) {
         // Tab 0 is an open tab, not an absent one. The card is in mode 1 with a mark, as if a
         // queued job were shown.
         t.o.money.staff_tab = 0;
         t.o.money.law_card.emplace().mode = 1;
         t.o.money.law_marks = {{1, 2}};
       },
       [](auto& t) {
         // The lawyer has no queued job, so the card and its marks go, and the open tab closes
         // with the change of view.
         const auto& m = t.o.money;
         return m.orders_view && !m.staff_tab && !m.law_card && m.law_marks.empty();
       }},
      {"lawyer's reports view drops the law card", Page::Lawyer, law_btn(LawBtn::Reports),
       [](auto& t) {
         // A card, an open clipboard and a scrolled list belong to the orders view and must not
         // outlive it.
         t.o.money.orders_view = true;
         t.o.money.law_card.emplace();
         t.o.orders.clip_open = true;
         t.o.money.law_scroll = 3;
       },
       [](auto& t) {
         // Leaving the orders view clears the card, the clipboard and the scroll position
         // together.
         const auto& m = t.o.money;
         return !m.orders_view && !m.law_card && !t.o.orders.clip_open && m.law_scroll == 0;
       }},
      {"map tool 0 on the lieutenants page", Page::Lieutenants, map_btn(MapBtn::Tool, 0),
       [](auto& t) { t.o.people.side_panel = 4; },
       [](auto& t) { return t.o.people.side_panel == 2 && t.o.tail_pending; }},
      {"map tool 0 on the gangs page", Page::Gangs, map_btn(MapBtn::Tool, 0), [](auto& t) { t.o.reports.zoom = true; },
       [](auto& t) { return !t.o.reports.zoom && t.o.people.gangs_map && t.o.people.gangs_plan; }},
      {"map tool 2: the rooftop goes to the headquarters", Page::Lieutenants, map_btn(MapBtn::Tool, 2),
       [](auto& t) {
         // A drag is pending while the tool moves the rooftop. It has to be dropped, or it would
         // go on from a position that no longer holds.
         t.o.lt_map.roof = views::rooftop::Roof::make(100, 50, 200, 100, 4, 3);
         t.o.lt_map.pending = maps::RoofDrag{};
       },
       [](auto& t) { return !t.o.lt_map.pending && t.o.lt_map.roof->mark.active; }},
      {"map tool 5 does nothing", Page::Lieutenants, map_btn(MapBtn::Tool, 5), {}, {}},
      {"enlarge a map panel", Page::Gangs, map_btn(MapBtn::Expand), {},
       [](auto& t) { return t.o.page == Page::Maps && t.o.reports.enlarged; }},
      {"back to the gangs page", Page::Maps, map_btn(MapBtn::Expand),
       [](auto& t) {
         // The page to return to decides what the maps page's button does; with none set, a later
         // row ends on the lieutenants page.
         t.o.map_return_page = Page::Gangs;
         t.o.reports.enlarged = true;
       },
       [](auto& t) {
         // The map comes back without the plan, and enlarged is cleared so the next visit to the
         // maps page starts plain.
         return t.o.page == Page::Gangs && t.o.people.gangs_map && !t.o.people.gangs_plan && !t.o.reports.enlarged;
       }},
      {"back to the accountant", Page::Maps, map_btn(MapBtn::Expand),
       [](auto& t) { t.o.map_return_page = Page::Accountant; },
       [](auto& t) { return t.o.page == Page::Accountant && t.o.money.acc_side == 4; }},
      {"back to the lieutenants", Page::Maps, map_btn(MapBtn::Expand), {},
       [](auto& t) { return t.o.page == Page::Lieutenants && t.o.people.side_panel == 4; }},
      {"rooftop click: a press on the form", Page::Lieutenants, map_btn(MapBtn::Client),
       [](auto& t) {
         // The form covers the click at (10, 20). The planted double-click flag must be cleared by
         // an ordinary press.
         t.o.lt_map.roof = views::rooftop::Roof::make(0, 0, 200, 100, 4, 3);
         t.o.lt_map.roof->hover.tag = 0;  // the hover box on: a press starts a drag there
         t.o.lt_map.dbl = true;
       },
       [](auto& t) {
         // The drag starts at the clicked point itself, without subtracting an origin, as the form
         // lies at (0, 0).
         const std::optional<maps::RoofDrag>& d = t.o.lt_map.pending;
         return !t.o.lt_map.dbl && d && d->x == 10 && d->y == 20;
       }},
      {"the rooftop panel enlarged shows the rooftop on the maps page", Page::Lieutenants, map_btn(MapBtn::Expand), {},
       [](auto& t) { return t.o.page == Page::Maps && t.o.reports.enlarged && t.o.pages.roof_large; }},
      {"back from the enlarged rooftop", Page::Maps, map_btn(MapBtn::Expand),
       [](auto& t) { t.o.pages.roof_large = t.o.reports.enlarged = true; },
       [](auto& t) { return t.o.page == Page::Lieutenants && !t.o.pages.roof_large; }},
      {"the accountant's plan enlarged shows the plan", Page::Accountant, acc_btn(AccBtn::MapExpand),
       [](auto& t) { t.o.pages.roof_large = true; }, [](auto& t) { return !t.o.pages.roof_large; }},
      {"box values do nothing", Page::Lieutenants, Btn::box_btn(1, 0), {}, {}},
      {"nothing on release buttons", Page::Lieutenants, Btn::of(K::PromoteHood), {}, {}},
  };
  // The buttons in the table were built with the ids of the first SetUp. The rebuilt world has to
  // hand out the same ids, so creation there must stay deterministic.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    s = session::Session{};  // a fresh world: the handlers change it
    o = Organiser::make();
    // Fills the new world and sets the new organiser's hooks; without it the ids in the rows would
    // name no one.
    SetUp();
    o.page = c.page;
    if (c.prep) c.prep(*this);
    // Taken after prep, so that changes made by the preparation are not blamed on the button.
    const std::vector<std::string> before = places();
    EXPECT_EQ(fire(c.b, 10, 20).kind, c.out);
    // Rows without a check hold an empty function, and calling that would throw.
    if (c.done) {
      EXPECT_TRUE(c.done(*this));
    }
    // Rows not marked as person actions must leave the six people where they were and open no box.
    if (!c.acts) {
      EXPECT_EQ(places(), before);
      EXPECT_TRUE(o.boxes.empty());
    }
  }
}

// A click on the maps page's plan with the zoom box zooms at the pointer.
TEST_F(Actions, MapClickZoomsAtThePointer) {
  s.world.game.city.width = 20;  // blocks: a plan of 640 by 960
  s.world.game.city.height = 30;
  o.page = Page::Maps;
  o.reports.zoom = true;
  // The view starts at (4, 6), measures 60 by 40 and is scrolled to (100, 100). A click at (10,
  // 20) therefore hits plan point 100 + 10 - 4 = 106 across and 100 + 20 - 6 = 114 down.
  o.pages.map_view = views::plan::View{4, 6, 60, 40, 100, 100};
  fire(Btn::pg({pages::PgBtn::Kind::MapClick, 0}), 10, 20);
  // The zoom box serves for one click and then switches itself off.
  EXPECT_FALSE(o.reports.zoom);
  ASSERT_TRUE(o.pages.map_view);
  // The pointer's plan point (106, 114) in the middle of the view.
  EXPECT_EQ((std::pair{o.pages.map_view->off_x, o.pages.map_view->off_y}), std::pair(106 - 30, 114 - 20));
  // The centre is kept in finer units, 15 to a plan point, which gives (1590, 1710).
  EXPECT_EQ(o.pages.map_centre, std::pair(106 * 15, 114 * 15));
}

// The pick asks for the order kind's crime with its target class's prompt.
TEST_F(Actions, PickCarriesTheRequest) {
  formats::tables::exe::ExeTexts texts = formats::tables::exe::ExeTexts::defaults();
  // Two different prompts are installed, so the test can tell which target class was looked up and
  // not merely that some text came back.
  texts.templates[207] = "Pick a person";
  texts.templates[209] = "Pick a building";
  // The guard has to stay alive until the button has been fired, as the prompt is taken from the
  // installed texts.
  const formats::tables::exe::InstallTextsGuard installed(std::move(texts));
  o.orders.ord.kind = 5;  // crime 7
  const OrgOutcome out = fire(Btn::sub(K::Ord, orders::OrdBtn::Pick));
  EXPECT_EQ(out.kind, Out::Pick);
  // Order kind 5 is turned into pick kind 7, so the number returned is not the one stored in the
  // order.
  EXPECT_EQ(out.pick_kind, 7);
  EXPECT_EQ(out.prompt, "Pick a building");
}

TEST_F(Actions, PayEditorClosingRule) {
  // The rows fall into groups by whose editor is open. On a staff page, tabs and the page's own
  // way out close it, while a person or a reports button does not. On the lieutenants page it
  // depends on whether the clicked person is still on the same card. Elsewhere, pay steps and an
  // unchanged filter leave it open.
  struct Case {
    const char* what;
    Page page;
    bool acc_pay, law_pay;
    // Both function fields take the fixture, since the ids are known only at run time. The lambdas
    // capture nothing, which lets them convert to plain pointers.
    std::uint32_t (*holds)(const Actions&);
    bool hood_pay;
    Btn (*b)(const Actions&);
    bool closes;
  } cases[] = {
      {"lawyer: a tab", Page::Lawyer, false, true, [](auto& t) { return t.law; }, false,
       [](auto&) { return page_btn(Page::Gangs); }, true},
      {"lawyer: vehicles", Page::Lawyer, false, true, [](auto& t) { return t.law; }, false,
       [](auto&) { return law_btn(LawBtn::Vehicles); }, true},
      {"lawyer: a reports button", Page::Lawyer, false, true, [](auto& t) { return t.law; }, false,
       [](auto&) { return Btn::sub(K::Rep, reports::RepBtn::Next); }, false},
      {"lawyer: the accountant's vehicles", Page::Lawyer, false, true, [](auto& t) { return t.law; }, false,
       [](auto&) { return acc_btn(AccBtn::Vehicles); }, false},
      {"accountant: a person", Page::Accountant, true, false, [](auto& t) { return t.acc; }, false,
       [](auto& t) { return Btn::person(t.hood); }, false},
      {"accountant: nav", Page::Accountant, true, false, [](auto& t) { return t.acc; }, false,
       [](auto&) { return Btn::nav(3); }, true},
      {"accountant: a map panel's enlarge", Page::Accountant, true, false, [](auto& t) { return t.acc; }, false,
       [](auto&) { return map_btn(MapBtn::Expand); }, true},
      {"hood's: a hood", Page::Lieutenants, false, false, [](auto& t) { return t.hood; }, true,
       [](auto& t) { return Btn::person(t.cand); }, false},
      {"hood's: the card's lieutenant", Page::Lieutenants, false, false, [](auto& t) { return t.hood; }, true,
       [](auto& t) { return Btn::person(t.lt); }, false},
      {"hood's: another lieutenant", Page::Lieutenants, false, false, [](auto& t) { return t.hood; }, true,
       [](auto& t) { return Btn::person(t.lt2); }, true},
      {"lieutenant's: himself", Page::Lieutenants, false, false, [](auto& t) { return t.lt; }, false,
       [](auto& t) { return Btn::person(t.lt); }, false},
      {"lieutenant's: another lieutenant", Page::Lieutenants, false, false, [](auto& t) { return t.lt; }, false,
       [](auto& t) { return Btn::person(t.lt2); }, true},
      {"lieutenant's: a hood", Page::Lieutenants, false, false, [](auto& t) { return t.lt; }, false,
       [](auto& t) { return Btn::person(t.hood); }, true},
      {"someone else's", Page::Lieutenants, false, false, [](auto& t) { return t.acc; }, false,
       [](auto& t) { return Btn::person(t.lt2); }, false},
      {"elsewhere: a step", Page::Gangs, false, false, [](auto& t) { return t.hood; }, false,
       [](auto&) { return Btn::of(K::PayStep, 5); }, false},
      {"elsewhere: the same skill filter", Page::Gangs, false, false, [](auto& t) { return t.hood; }, false,
       [](auto&) { return Btn::of(K::GangSkill, 0); }, false},
      {"elsewhere: another skill filter", Page::Gangs, false, false, [](auto& t) { return t.hood; }, false,
       [](auto&) { return Btn::of(K::GangSkill, 1); }, true},
      {"elsewhere: a box", Page::Gangs, false, false, [](auto& t) { return t.hood; }, false,
       [](auto&) { return Btn::box_frame(2); }, true},
      {"elsewhere: a gangs tab", Page::Gangs, false, false, [](auto& t) { return t.hood; }, false,
       [](auto&) { return Btn::of(K::GangTab, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o.page = c.page;
    // Both flags are set in every round, so nothing carries over from the row before.
    o.money.acc_pay = c.acc_pay;
    o.money.law_pay = c.law_pay;
    open_pay(c.holds(*this), 120, c.hood_pay);
    // Only the rule is asked here and no button is fired, so one world serves the whole table.
    EXPECT_EQ(pay_closes(o, s, c.b(*this)), c.closes);
  }
}

TEST_F(Actions, PayEditorButtons) {
  open_pay(hood, 980);
  // 980 + 50 would be 1030, and the wage stops at 999.
  fire(Btn::of(K::PayStep, 50));
  EXPECT_EQ(o.people.pay->wage, 999);
  o.people.pay->wage = 20;
  // 20 - 50 would be negative, and the wage stops at 0.
  fire(Btn::of(K::PayStep, -50));
  EXPECT_EQ(o.people.pay->wage, 0);
  o.people.pay.reset();
  // A step without an open editor must not open one.
  fire(Btn::of(K::PayStep, 5));
  EXPECT_FALSE(o.people.pay);

  // LtPay opens on the card's lieutenant, a second time closes and applies.
  fire(Btn::of(K::LtPay));
  ASSERT_TRUE(o.people.pay);
  EXPECT_EQ(o.people.pay->person, lt);
  // Changes the editor only. The world gets the 77 when the second press closes it.
  o.people.pay->wage = 77;
  fire(Btn::of(K::LtPay));
  EXPECT_FALSE(o.people.pay);
  EXPECT_EQ(wage(lt), 77);  // applied
  // LtPay over a hood's editor switches it to the lieutenant.
  open_pay(hood, 30, true);
  fire(Btn::of(K::LtPay));
  ASSERT_TRUE(o.people.pay);
  EXPECT_EQ(o.people.pay->person, lt);
  // The hood mark has to go with the switch, as it takes part in the rule for when the editor
  // closes.
  EXPECT_FALSE(o.people.pay->hood);

  // HoodPay over a hood's editor for another person does nothing at all.
  const std::int32_t before = wage(cand);
  open_pay(cand, 30, true);
  o.people.chosen = hood;
  fire(Btn::of(K::HoodPay));
  EXPECT_EQ(o.people.pay, (people::PayEditor{cand, 30, true}));
  EXPECT_EQ(wage(cand), before);
  // ... and closes when it is that person's.
  o.people.chosen = cand;
  // This close applies the wage of 30, which the reopened editors further down show again.
  fire(Btn::of(K::HoodPay));
  EXPECT_FALSE(o.people.pay);
  // With none open it opens for the chosen person, as a hood's.
  fire(Btn::of(K::HoodPay));
  EXPECT_EQ(o.people.pay, (people::PayEditor{cand, 30, true}));  // his wage, as the close applied it

  // PayEdit toggles on the chosen person; without one it only closes.
  o.people.pay.reset();
  fire(Btn::of(K::PayEdit));
  // The same person and wage as HoodPay gives, but without the hood mark.
  EXPECT_EQ(o.people.pay, (people::PayEditor{cand, 30, false}));
  fire(Btn::of(K::PayEdit));
  EXPECT_FALSE(o.people.pay);
  o.people.chosen.reset();
  fire(Btn::of(K::PayEdit));
  EXPECT_FALSE(o.people.pay);
}

TEST_F(Actions, StaffPayButtonsAndTheirSwitch) {
  o.page = Page::Accountant;
  // The button opens the editor for the gang's accountant and sets the flag that selects the staff
  // rule for closing.
  fire(acc_btn(AccBtn::Pay));
  ASSERT_TRUE(o.people.pay);
  EXPECT_EQ(o.people.pay->person, acc);
  EXPECT_TRUE(o.money.acc_pay);
  fire(Btn::person(hood));  // stays open
  EXPECT_TRUE(o.people.pay);
  o.people.pay->wage = 55;
  // Leaving the page has to do three things at once: close the editor, clear the flag and write
  // the wage of 55.
  fire(Btn::nav(3));  // closes and applies
  EXPECT_FALSE(o.people.pay);
  EXPECT_FALSE(o.money.acc_pay);
  EXPECT_EQ(wage(acc), 55);
  // Without a lawyer the lawyer's pay button does nothing.
  o = Organiser::make();
  // The new organiser has no hooks or clipboard lists yet. The world is the old one.
  ready();
  // Takes the lawyer out of the gang together with its other people, so the button finds no one to
  // open for.
  s.world.obj_mut(gang).children.clear();
  o.page = Page::Lawyer;
  fire(law_btn(LawBtn::Pay));
  EXPECT_FALSE(o.people.pay);
  EXPECT_FALSE(o.money.law_pay);
}

// Ten accountants and three lawyers on offer.
TEST_F(Actions, RecruitScroll) {
  for (int i = 0; i < 10; ++i) plan_fx::member(s.world, Class::Accountant, gang, "any", 1, 1);
  for (int i = 0; i < 3; ++i) plan_fx::member(s.world, Class::Lawyer, gang, "any", 1, 1);
  o.page = Page::Recruit;
  // Sets the start for each call, so the steps do not depend on one another.
  auto step = [&](std::int32_t from, std::int64_t d) {
    o.people.rec_scroll = from;
    fire(Btn::of(K::RecScroll, d));
    return o.people.rec_scroll;
  };
  EXPECT_EQ(step(0, 1), 4);
  // One step moves four entries. With ten on offer the last start is 10 - 4 = 6, so 4 + 4 is held
  // at 6, and a further step stays there.
  EXPECT_EQ(step(4, 1), 6);
  EXPECT_EQ(step(6, 1), 6);
  // Upwards the position is held at 0: 2 - 4 would be below it.
  EXPECT_EQ(step(2, -1), 0);
  EXPECT_EQ(step(4, -7), 0);
  o.people.rec_cat = 1;
  // Three lawyers fit on one page of four, so there is nowhere to scroll.
  EXPECT_EQ(step(0, 1), 0);
}

TEST_F(Actions, NavigationAndTabs) {
  // Nav(1) from the recruit page closes the orders panel and enters the accountant.
  o.page = Page::Recruit;
  // Leftovers of the recruit page, which the change of page has to clear.
  o.people.scroll = 3;
  o.people.chosen = cand;
  o.orders.card_open = true;
  fire(Btn::nav(1));
  EXPECT_EQ(o.page, Page::Accountant);
  EXPECT_EQ(o.people.scroll, 0);
  EXPECT_FALSE(o.people.chosen);
  EXPECT_FALSE(o.orders.card_open);
  EXPECT_EQ(o.money.acc_side, 7);  // entered afresh
  EXPECT_TRUE(quiet());
  // Nav(0) from the lawyer drops its card, then the map side and the tail.
  o.page = Page::Lawyer;
  // Opens both staff cards, so the checks can tell that leaving the lawyer drops only the law card
  // and keeps the audit card.
  staff_cards();
  o.orders.clip_open = true;
  o.money.law_scroll = 4;
  fire(Btn::nav(0));
  EXPECT_EQ(o.page, Page::Lieutenants);
  EXPECT_EQ(o.people.side_panel, 2);
  EXPECT_TRUE(o.tail_pending);
  EXPECT_EQ(o.money.law_scroll, 0);
  EXPECT_FALSE(o.orders.clip_open);
  EXPECT_FALSE(o.money.law_card);
  EXPECT_TRUE(o.money.law_marks.empty());
  EXPECT_TRUE(o.money.audit_card);
  // From an enlarged maps page the side shows 4 and the placement ends:
  // the orders panel closes and both staff cards go.
  o.page = Page::Maps;
  // The enlarged state is what makes the same button lead to side 4 instead of 2.
  o.reports.enlarged = o.reports.zoom = true;
  o.orders.card_open = true;
  staff_cards();
  fire(Btn::nav(0));
  EXPECT_EQ(o.people.side_panel, 4);
  EXPECT_FALSE(o.reports.zoom);
  EXPECT_FALSE(o.orders.card_open);
  // Here the audit card goes as well, unlike when the lawyer's page is left.
  EXPECT_FALSE(o.money.law_card || o.money.audit_card);
  EXPECT_TRUE(quiet());
  // Page(Gangs) clears the gangs map even on the gangs page; Nav(3) does not.
  o.page = Page::Gangs;
  o.people.gangs_map = true;
  fire(Btn::nav(3));
  EXPECT_TRUE(o.people.gangs_map);
  fire(page_btn(Page::Gangs));
  EXPECT_FALSE(o.people.gangs_map);
  // The newspaper is built again.
  o.pages.news.emplace();
  fire(Btn::nav(4));
  EXPECT_FALSE(o.pages.news);
  // A tab to the lawyer enters it once.
  fire(page_btn(Page::Lawyer));
  EXPECT_EQ(o.money.law_side, 8);  // entered afresh
  // A marker value: entering the page again would put 8 back, so a 3 that survives proves that the
  // second click did not enter it.
  o.money.law_side = 3;
  fire(page_btn(Page::Lawyer));
  EXPECT_EQ(o.money.law_side, 3);
  // The benchmark's switch is the tab's click.
  o.page = Page::Gangs;
  o.people.gangs_map = true;
  // The gangs map must clear here just as it did for the tab, which shows that both take the same
  // path.
  o.bench_switch(s, Page::Gangs);
  EXPECT_FALSE(o.people.gangs_map);
  o.bench_switch(s, Page::Graphs);
  EXPECT_EQ(o.page, Page::Graphs);
}

TEST_F(Actions, OfferWritesTheStatusLine) {
  fire(Btn::of(K::Offer, 1, 1));
  EXPECT_EQ(o.status, "Offer to " + views::plan::gang_name(s.world, 1) + ": Peace");
  // The offer is stored with the player's gang, index 0, in the slot of the gang it is made to.
  EXPECT_EQ(sim::week::gang_data(s.world, 0).diplomacy_offer[1], 1);
}

TEST_F(Actions, SackAndKillAskWhereTheClickWas) {
  fire(Btn::act({Act::Kind::Sack, 0}));
  EXPECT_TRUE(o.boxes.empty());  // no one chosen, no question
  // With someone chosen the act asks for confirmation; the call above had no one and stayed
  // silent.
  o.people.chosen = lt;
  fire(Btn::act({Act::Kind::Kill, 0}));
  // A row under the click at (5, 5) moves the question to another place, as the second expected
  // entry shows.
  o.hood_rows.push_back({0, 0, 100, 100});
  fire(Btn::act({Act::Kind::Sack, 0}), 5, 5);
  // Without this the third question could be placed by the row too, and not by the page.
  o.hood_rows.clear();
  o.page = Page::Lawyer;
  o.people.chosen = hood;
  fire(Btn::act({Act::Kind::Sack, 0}));
  // Each question's act, person, placement and width.
  std::vector<std::string> asked;
  // Flattens the boxes into lines, so that number, order and contents are compared in one step.
  // Each line has the act, the person, the position for both resolutions and the width.
  for (const confirm::OrgBox& b : o.boxes) {
    const confirm::Placement& at = b.placement;
    asked.push_back(n(b.kind.action) + " " + n(b.kind.person) + " " + n(at.x800) + "," + n(at.y800) + " " +
                    n(at.x640) + "," + n(at.y640) + " " + n(b.width800));
  }
  const std::string l = std::to_string(lt), h = std::to_string(hood);
  EXPECT_EQ(asked, (std::vector<std::string>{"2 " + l + " 60,185 47,174 260", "1 " + l + " 492,198 393,159 258",
                                             "1 " + h + " 60,217 47,174 260"}));
  EXPECT_EQ(place(hood).kind, Place::Kind::Team);  // asked, not yet sacked
}

TEST_F(Actions, PersonClicks) {
  // A lieutenant: the card's tab closes, the squad shows, the group is his.
  o.people.tabs[0] = {0, {true}, true, true};
  // With the skills mode, the open panels and the scroll position planted, the click on the other
  // lieutenant has to reset them all.
  o.people.skills = 1;
  o.people.scroll = 3;
  type_team_name(lt, "Bravo");
  fire(Btn::person(lt2));
  EXPECT_EQ(o.people.chosen, lt2);
  EXPECT_EQ(o.people.shown, lt2);
  EXPECT_EQ(o.people.card_lt, lt2);
  EXPECT_EQ(o.people.scroll, 0);
  EXPECT_EQ(o.people.tabs[0], people::TabView{});
  EXPECT_EQ(o.people.skills, 0);
  EXPECT_EQ(people::stored(s.world, lt), "Bravo");  // the team name kept first
  EXPECT_TRUE(o.people.tabs[1].panel2);  // his squad shows
  // A hood of the card's squad: his row and his card, the team name left open.
  const std::uint32_t hood2 = plan_fx::member(s.world, Class::Hood, lt2, "hoods_a", 1, 1);
  type_team_name(lt2, "Charlie");
  fire(Btn::person(hood2));
  EXPECT_EQ(o.people.chosen, hood2);
  EXPECT_EQ(o.people.tabs[0].row, 0);
  // A click inside the squad keeps the editor open, so the typed name is not yet in the world.
  EXPECT_NE(people::stored(s.world, lt2), "Charlie");
  const people::TabView& shown = o.people.tabs[1];  // the card lieutenant's panel
  // The row chosen by the click also indexes the mark, so the mark must be set at exactly that
  // row.
  EXPECT_TRUE(shown.marks[shown.row] && !shown.panel2);  // the member's card shows
  // On the recruit page a gang candidate is only chosen; a squad member is not.
  o.page = Page::Recruit;
  o.people.rec_pay = true;
  fire(Btn::person(cand));
  EXPECT_EQ(o.people.chosen, cand);
  EXPECT_FALSE(o.people.rec_pay);
  // Wiped so that the mark found below can only come from the next click.
  o.people.tabs[1] = {};
  fire(Btn::person(hood2));
  EXPECT_FALSE(o.people.chosen);  // not chosen; his card takes the candidate's place
  EXPECT_TRUE(o.people.tabs[1].marks[0] && !o.people.tabs[1].panel2);
  EXPECT_NE(people::stored(s.world, lt2), "Charlie");
}

TEST_F(Actions, CancelBribeAndStaffTabs) {
  fire(Btn::of(K::CancelBribe, 0));  // the lawyer has no bribe
  EXPECT_EQ(o.status, "");
  // The lawyer's crimes tab closes its view and lists.
  o.page = Page::Lawyer;
  // The tab's view, its list and the clipboard position are all set, and closing the tab has to
  // reset the lot.
  o.money.staff_tab = 2;
  o.money.crimes_view = true;
  o.money.law_scroll = o.money.clip_pos = 3;
  fire(law_btn(LawBtn::CloseTab));
  EXPECT_FALSE(o.money.staff_tab);
  EXPECT_FALSE(o.money.crimes_view);
  EXPECT_EQ(o.money.law_scroll, 0);
  EXPECT_EQ(o.money.clip_pos, 0);
  // The accountant's tab 0.
  o.page = Page::Accountant;
  // Tab 0 counts as open, since the tab number is held in an optional.
  o.money.staff_tab = 0;
  o.money.tab_panel = o.money.tab_panel2 = true;
  o.money.acc_side = 8;
  fire(acc_btn(AccBtn::CloseTab));
  EXPECT_FALSE(o.money.tab_panel || o.money.tab_panel2);
  // Closing brings the side back to 2, its state without a tab.
  EXPECT_EQ(o.money.acc_side, 2);
}

TEST_F(Actions, PayloadsOutOfRangeDoNothing) {
  // The counter is not reset by the fixture, so only the difference can be checked.
  const auto before = sim::core::divergence::count(PAYLOAD_NOTE);
  // Each button carries a page, index, person or act beyond what its kind accepts. They must be
  // refused before they are used to index anything.
  for (const Btn& b : {Btn::nav(8), Btn::of(K::Page, 10), Btn::of(K::Tick, 9), Btn::of(K::Offer, 1, 5),
                       Btn::of(K::Person, 100000), Btn::of(K::Act, 40)}) {
    EXPECT_EQ(fire(b), OrgOutcome::stay());
  }
  // One note for each of the six buttons, so none is dropped without a trace.
  EXPECT_EQ(sim::core::divergence::count(PAYLOAD_NOTE) - before, 6u);
  EXPECT_TRUE(quiet());
  EXPECT_EQ(o.page, Page::Lieutenants);
}

TEST_F(Actions, ClosePanelsOnTheRecruitPage) {
  o.people.tabs[2] = {1, {false, true}, true, true};
  o.people.skills = 1;
  o.people.chosen = cand;
  o.close_panels(s, 2);
  // The row survives; the marks, both panels and the skills mode are cleared.
  EXPECT_EQ(o.people.tabs[2], (people::TabView{1, {}, false, false}));
  EXPECT_EQ(o.people.skills, 0);
  EXPECT_EQ(o.people.chosen, cand);  // not on the recruit page
  o.page = Page::Recruit;
  o.close_panels(s, 2);
  // On the recruit page the same call also drops the chosen candidate and sets rec_return.
  EXPECT_FALSE(o.people.chosen);
  EXPECT_TRUE(o.people.rec_return);
  o.people.chosen = hood;  // outside the gang's candidates: kept
  o.close_panels(s, 2);
  EXPECT_EQ(o.people.chosen, hood);
}


using Firing = Actions;

// Goes through fire, which wraps the button's effect in the work that a change of page needs. The
// alias gives these tests their own suite name on the same fixture.
TEST_F(Firing, PageChangesKeepTheirBookkeeping) {
  // Lawyer to maps: the card, its clipboard and the tab close; maps returns there.
  o.page = Page::Lawyer;
  o.money.staff_tab = 3;
  o.money.tab_panel = true;
  o.money.law_side = 8;
  o.orders.clip_open = true;
  o.money.orders_view = true;
  // Both cards are open again, so the test shows that a page takes only its own card with it.
  staff_cards();
  EXPECT_EQ(o.fire(s, map_btn(MapBtn::Expand), 0, 0), OrgOutcome::stay());
  EXPECT_EQ(o.page, Page::Maps);
  EXPECT_EQ(o.map_return_page, Page::Lawyer);
  EXPECT_FALSE(o.money.staff_tab);
  EXPECT_FALSE(o.money.tab_panel);
  EXPECT_FALSE(o.orders.clip_open);
  EXPECT_EQ(o.money.law_side, 2);
  EXPECT_FALSE(o.tail_pending);  // the lieutenant pages' tail took it
  EXPECT_FALSE(o.money.law_card);
  EXPECT_TRUE(o.money.audit_card);
  reports::RepUi law_view;  // the page's view kept: its orders mode, the tab closed before
  // Mode 1 stands for the orders view set above. The tab is not in the kept view, since it was
  // closed before the view was taken.
  law_view.mode = 1;
  EXPECT_EQ(o.reports.law_memo, law_view);
  EXPECT_FALSE(o.reports.acc_memo);
  // Accountant to maps keeps the tab but drops the card.
  o.page = Page::Accountant;
  o.money.staff_tab = 1;
  staff_cards();
  // This page keeps its tab, so the kept view must contain it: open, number 1. The audit card goes
  // and the law card stays, the reverse of the lawyer's case.
  o.fire(s, acc_btn(AccBtn::MapExpand), 0, 0);
  EXPECT_EQ(o.money.staff_tab, 1);
  EXPECT_EQ(o.map_return_page, Page::Accountant);
  EXPECT_FALSE(o.money.audit_card);
  EXPECT_TRUE(o.money.law_card);
  reports::RepUi acc_view;  // the kept tab
  acc_view.mode = 1;
  acc_view.tab_open = true;
  acc_view.tab = 1;
  EXPECT_EQ(o.reports.acc_memo, acc_view);
  // Either to the gangs page closes the tab.
  for (Page from : {Page::Accountant, Page::Lawyer}) {
    // The tab is opened anew in each round, as the round before has closed it.
    o.page = from;
    o.money.staff_tab = 1;
    o.fire(s, page_btn(Page::Gangs), 0, 0);
    EXPECT_FALSE(o.money.staff_tab) << from.name();
  }
  // Maps from any other page returns to the lieutenants.
  o.page = Page::News;
  o.fire(s, Btn::nav(6), 0, 0);
  EXPECT_EQ(o.map_return_page, Page::Lieutenants);
}

TEST_F(Firing, RecruitPageChoiceAndTheLieutenantCard) {
  o.people.chosen = cand;
  // Both marks of the recruit page are set, to show that entering it starts clean.
  o.people.rec_pay = o.people.rec_mark = true;
  o.fire(s, page_btn(Page::Recruit), 0, 0);  // entering drops the choice
  EXPECT_FALSE(o.people.chosen);
  EXPECT_FALSE(o.people.rec_pay || o.people.rec_mark);
  // Leaving keeps a chosen person who is not one of the gang's candidates.
  o.people.chosen = hood;
  o.fire(s, Btn::nav(3), 0, 0);
  EXPECT_FALSE(o.people.chosen);  // the gangs tab drops every choice
  // Back on the lieutenants page with the skills mode on: with GU28 the
  // tab's second panel goes; without it both stay.
  for (bool gu28 : {true, false}) {
    o.page = Page::Gangs;
    // The fault switch selects between two behaviours that are both expected, so each round checks
    // its own.
    o.faults.set("GU28", gu28);
    o.people.skills = 1;
    // Row 0 marked, first panel closed and second open. The skills mode must open the first one in
    // either round; the rest depends on the switch.
    o.people.tabs[0] = {0, {true}, false, true};
    // A kept view with tab 4, a list of two and selection 1. It is written again in each round, so
    // the second does not depend on the first.
    o.reports.lt_memo = reports::View{true, 4, std::vector<std::uint32_t>{2, 6}, 1, 0};
    o.fire(s, Btn::nav(0), 0, 0);
    EXPECT_TRUE(o.people.skills_view);
    EXPECT_TRUE(o.people.tabs[0].panel1);
    // With the switch on, the second panel and the mark are cleared; with it off, both stay beside
    // the skills panel.
    EXPECT_EQ(o.people.tabs[0].panel2, !gu28);
    EXPECT_EQ(o.people.tabs[0].marks[0], !gu28);
    EXPECT_TRUE(quiet());
    // The lieutenant pages' view put back, its card open on the kept list.
    const reports::RepUi& u = o.reports.ui;
    EXPECT_EQ((std::tuple{u.tab_open, u.tab, u.list, u.selection, u.card}),
              (std::tuple{true, std::uint8_t{4}, std::optional(std::vector<std::uint32_t>{2, 6}), 1u, true}));
  }
  // Skills mode off: the squad list.
  o.page = Page::Gangs;
  // The same return with the mode off has to end the other way round: only the squad panel open,
  // no mark.
  o.people.skills = 0;
  o.fire(s, Btn::nav(0), 0, 0);
  EXPECT_FALSE(o.people.skills_view || o.people.tabs[0].panel1 || o.people.tabs[0].marks[0]);
  EXPECT_TRUE(o.people.tabs[0].panel2);
  // Stands for what was on show before the press. Leaving must keep this view and not the panel's
  // state after it has been cleared.
  o.reports.seen = reports::View{true, 3, std::vector<std::uint32_t>{5}, 0, 2};
  o.orders.card_open = true;
  o.fire(s, Btn::nav(4), 0, 0);
  EXPECT_FALSE(o.orders.card_open);  // the orders panel closed
  EXPECT_TRUE(quiet());
  // Leaving them keeps the view seen before the button and clears the panel's.
  EXPECT_EQ(o.reports.lt_memo, o.reports.seen);
  EXPECT_FALSE(o.reports.ui.tab_open || o.reports.ui.list || o.reports.ui.card);
}

TEST_F(Firing, HeldButtonsActOnReleaseOverThemselves) {
  // The first button covers the point (5, 5) and the second (25, 5); the releases below use these
  // two points.
  o.buttons = {{0, 0, 10, 10, law_btn(LawBtn::Next)}, {20, 0, 10, 10, Btn::of(K::PayStep, 50)}};
  o.page = Page::Lawyer;
  o.money.legal_view = true;  // the next case of three
  // Three cases leave room to step, so a position that stays 0 means that the button did not fire.
  o.money.legal.resize(3);
  // Pressed on a stepping button and released over another: nothing.
  o.held = law_btn(LawBtn::Next);
  // The press is used up as well: held is empty afterwards, so a later release cannot fire it.
  EXPECT_EQ(o.release(s, 25, 5), OrgOutcome::stay());
  EXPECT_FALSE(o.held);
  EXPECT_EQ(o.money.law_scroll, 0);
  // Released over it: it fires.
  o.held = law_btn(LawBtn::Next);
  o.release(s, 5, 5);
  EXPECT_EQ(o.money.law_scroll, 1);
  // Moving off while held gives the press up.
  o.held = law_btn(LawBtn::Next);
  // Unlike a release, this is only a move, yet coming back over the button does not take the press
  // up again.
  o.hold(s, 25, 5);
  EXPECT_FALSE(o.held);
}

TEST_F(Firing, AHeldPayStepRepeatsWithinItsBounds) {
  o.buttons = {{20, 0, 10, 10, Btn::of(K::PayStep, 50)}};
  open_pay(hood, 0);
  // The held button must equal the one under the pointer, or hold would give the press up.
  o.held = Btn::of(K::PayStep, 50);
  // Thirty steps of 50 would make 1500. The wage stops at 999, while the hold still reports a pay
  // step each time.
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(o.hold(s, 25, 5).pay_step);
  EXPECT_EQ(o.people.pay->wage, 999);
  o.people.pay->wage = 10;
  o.held = Btn::of(K::PayStep, -1);
  // The button on screen changes with the held one for the same reason as above.
  o.buttons = {{20, 0, 10, 10, Btn::of(K::PayStep, -1)}};
  // Thirty steps down from 10 would reach -20; the wage stays at 0.
  for (int i = 0; i < 30; ++i) o.hold(s, 25, 5);
  EXPECT_EQ(o.people.pay->wage, 0);
}

TEST_F(Firing, BoxButtonsAnswerOnlyWhereReleased) {
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Quit), "Quit?", 200, 200, 4);
  // The reference is valid only until the list of boxes changes, so the code after the first
  // release reads the list again.
  confirm::OrgBox& b = o.boxes.back();
  b.button_codes = {6};  // as drawn: the confirming button
  // Value 0 is the position in the box's button codes, which leads to code 6.
  o.buttons = {{0, 0, 10, 10, Btn::box_btn(b.id, 0)}};
  // Arming stands for the press. A release acts on a box only if the press began on its button.
  b.armed = confirm::OrgBox::Armed::Button;
  o.release(s, 50, 50);  // elsewhere: disarmed, still open
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.boxes[0].armed, confirm::OrgBox::Armed::None);
  // The release elsewhere has disarmed the box, so it must be armed again for the second try.
  o.boxes[0].armed = confirm::OrgBox::Armed::Button;
  o.release(s, 5, 5);
  EXPECT_TRUE(o.boxes.empty());
  EXPECT_EQ(o.end_turn, 4);  // the quit box's confirming answer
}

TEST_F(Firing, ResourcesDragAndDrop) {
  namespace rs = sim::gangs::resources;
  o.page = Page::Resources;
  o.people.holder = lt;
  // Two rifles held, and the cash for a tommy gun.
  sim::week::gang_data_mut(s.world, 0).cash = 100'000;
  // Weapon 2 is the rifle. One of the two is returned below and the other sold.
  for (int i = 0; i < 2; ++i) rs::buy_weapon(s.world, gang, lt, 2);
  o.buttons = {{0, 0, 10, 10, Btn::sub(K::Res, ResKind::Pic, 237)}};
  // The press point is kept, and the drag starts only once the pointer has left it.
  o.press = {true, 1, 1};
  o.res_drag.side = 0;
  // The same point as the press, so it still counts as a click.
  o.hold(s, 1, 1);  // not moved yet
  EXPECT_FALSE(o.res_drag.started);
  o.hold(s, 2, 2);
  ASSERT_TRUE(o.res_drag.started);
  EXPECT_EQ(o.res_drag.code, 27);  // picture 237: item 2 of the right side
  // The hook reads these limits at the next release. A drop at 350 lies beyond the last one and
  // counts as right, one at 150 as left.
  zones = std::array<std::int32_t, 3>{100, 200, 300};
  // Dropped on the right of a lieutenant: no such move for a lieutenant.
  o.release(s, 350, 5);
  EXPECT_FALSE(o.res_drag.started);
  EXPECT_TRUE(quiet());
  // A weapon picture on the left side dropped on the right: a rifle back to
  // the stock, and at the market sold.
  std::vector<std::string> done;
  // Started by hand with code 9, which is the rifle on the left side. A release ends the drag, so
  // it is set again before each drop.
  o.res_drag = {true, 9, 0, 0};
  o.release(s, 350, 5);
  done.push_back(o.status);
  o.res_drag = {true, 9, 0, 0};
  // The same drop now means a sale, so the market flag alone decides between returning and
  // selling.
  o.people.market = true;
  o.release(s, 350, 5);
  done.push_back(o.status);
  // Bought into the left zone.
  o.res_drag = {true, 20, 0, 0};
  o.release(s, 150, 5);
  done.push_back(o.status);
  EXPECT_EQ(done, (std::vector<std::string>{"Rifle returned.", "Rifle sold.", "Tommy gun bought."}));
  // Two rifles less one returned and one sold leave none.
  EXPECT_EQ(rs::held(s.world, lt, 2), 0u);
  // Only the returned rifle reached the gang's stock; the sold one did not.
  EXPECT_EQ(rs::stock(s.world, gang, 2), 1u);
  EXPECT_EQ(rs::held(s.world, lt, 1), 1u);
}

TEST_F(Firing, PeopleDrops) {
  o.page = Page::Recruit;
  // The three zones lie apart at 0, 100 and 200 across, so a release point can fall into one only.
  o.people_zones = {{0, 0, 10, 10, 6, cand}};
  o.group_zones = {{100, 0, 10, 10, 0}};
  o.tab_zones = {{200, 0, 10, 10, 0}};
  o.press = {true, 1, 1};
  // Moving from (1, 1) to (2, 2) begins the drag, reports code 6 from the zone and chooses the
  // person dragged.
  EXPECT_EQ(o.hold(s, 2, 2).drag, 6);
  EXPECT_EQ(o.people.chosen, cand);
  // A candidate onto the group: hired into the pool at once.
  o.release(s, 105, 5);
  EXPECT_FALSE(o.drag.started);
  EXPECT_TRUE(o.boxes.empty());
  EXPECT_EQ(place(cand).kind, Place::Kind::Pool);
  // Onto a tab, as a lieutenant: the box asks first and carries the hire.
  const std::uint32_t next = plan_fx::member(s.world, Class::Hood, gang, "any", 1, 1);
  o.people_zones = {{0, 0, 10, 10, 6, next}};
  // Set directly, as the start of a drag was checked above.
  o.drag = {true, 6, next};
  o.release(s, 205, 5);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.boxes[0].kind.kind, confirm::Ask::Kind::PersonAct);
  // Flag 2 carries the kind of hire in the question, so the answer can complete it without the
  // drag.
  EXPECT_EQ(o.boxes[0].kind.flag, 2);
  EXPECT_EQ(o.boxes[0].kind.person, next);
  // A squad member onto the group with the pool shown: to the pool.
  o.people.chosen = next;
  o.drag = {true, 3, hood};
  o.release(s, 105, 5);
  EXPECT_EQ(place(hood).kind, Place::Kind::Pool);
  EXPECT_EQ(o.people.chosen, next);  // the candidate is chosen again
  // Nowhere: nothing.
  o.status.clear();
  // Status and boxes left by the earlier drops would make quiet() fail.
  o.boxes.clear();
  o.drag = {true, 3, hood};
  // No zone covers this point, so the hood must stay in the pool where the last drop put him.
  o.release(s, 500, 500);
  EXPECT_TRUE(quiet());
  EXPECT_EQ(place(hood).kind, Place::Kind::Pool);
}

}  // namespace
}  // namespace game::organiser
