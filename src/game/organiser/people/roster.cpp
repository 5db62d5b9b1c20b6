/*
 * Carries out the acts on people: pay, sack, kill, move, promote, demote, hire and evade tax.
 * act() works on the person in o.people.chosen in a fixed order: it notes squad, slot and panel
 * row while they still hold, runs one command on the session, then repairs the selection, the
 * clipboard and the panel view. act_on lends act() another person, and box_yes turns a confirmed
 * question back into an act. The ask functions run before this, opening the question box or giving
 * the text of an objection to a hire.
 */
#include "game/organiser/people/roster.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "game/commands/command.hpp"
#include "game/org_art/exe.hpp"
#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/boxes.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/sex.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;
using K = Act::Kind;
namespace roster = sim::gangs::roster;
using Place = sim::gangs::actions::SquadPlace;

// The range test comes first because a kept person number may lie beyond the object table, where
// is_dead must not look.
bool live(const sim::world::World& w, Id p) { return p < w.objects.size() && !w.is_dead(p); }
bool of(const sim::world::World& w, Id p, Class c) { return p < w.objects.size() && w.obj(p).cls == c; }

std::int32_t demand_of(const sim::world::World& w, Id p) {
  if (p >= w.objects.size()) return 0;
  const auto st = sim::people::hoods::wage_state(w, p);
  return st ? st->wage_demanded : 0;
}

// Closes the first panel if it is open. A skills value of 2 is kept; others go back to 0.
void close_skills(State& st, TabView& t) {
  if (!t.panel1) return;
  t.panel1 = false;
  if (st.skills != 2) st.skills = 0;
}

// The executable's question texts.
std::string exe_text(std::uint32_t va) {
  const std::optional<std::string_view> t = org_art::exe_text_at(va, 128);
  // A text that cannot be read becomes an empty string, so callers get a blank question and not a
  // failure.
  return t ? std::string(*t) : std::string();
}

Act act_of(const confirm::Ask& ask) {
  // The box carries the act as a plain number. Clamping keeps it between the first kind and
  // EvadeTax whatever the number is.
  const auto k = static_cast<K>(std::clamp<std::int32_t>(ask.action, 0, static_cast<std::int32_t>(K::EvadeTax)));
  if (k != K::Hire) return {k, 0};
  // A team counts only with flag 1, and is packed with the hire kind into one value that act()
  // takes apart again with hire_kind and hire_team. The other acts get 0, since Sack, Kill and
  // Promote do not read a value.
  const std::optional<std::uint32_t> team = ask.flag == 1 ? std::optional<std::uint32_t>(ask.plan) : std::nullopt;
  return {k, hire_value(ask.flag, team)};
}

}  // namespace

OrgOutcome act(Organiser& o, session::Session& s, Act a) {
  sim::world::World& w = s.world;
  State& st = o.people;
  const std::optional<Id> gang_obj = compose::gang_object(w);
  lt_sync(o.people, w);
  if (!gang_obj) return OrgOutcome::stay();
  const Id gang = *gang_obj;

  // Which panel view follows: 0 none, 1 the squad or skills, 2 skills, 3 squad.
  std::uint8_t view = 0;
  // Panel changes are prepared before the command, because afterwards the person may be dead, out
  // of the squad or of another class.
  if (st.chosen && live(w, *st.chosen) && (o.page == Page::Lieutenants || o.page == Page::Recruit)) {
    const Id p = *st.chosen;
    const bool in_squad = of(w, p, Class::Hood) && sim::gangs::actions::squad_of(w, gang, p).kind == Place::Kind::Team;
    // The caps at 7 here and at 8 for the row keep a stale slot or row number inside the arrays.
    TabView& panel = st.tabs[std::min<std::size_t>(slot_ix(o, w), 7)];
    const bool lt = of(w, p, Class::Lieutenant);
    if (lt && (a.kind == K::Sack || a.kind == K::Kill || a.kind == K::Demote)) {
      panel.marks[std::min<std::size_t>(panel.row, 8)] = false;
      panel.panel2 = false;
      close_skills(o.people, panel);
      if (o.page == Page::Recruit) {
        // A lieutenant who is still a candidate is deselected, and the act then ends at the test
        // for a chosen person, before any command.
        if (is_candidate(s, p)) st.chosen.reset();
        st.rec_pay = false;
        st.rec_return = true;
      }
      view = a.kind == K::Demote ? 3 : 2;
    } else if (a.kind == K::Sack || a.kind == K::Kill || a.kind == K::ToPool || a.kind == K::Give ||
               a.kind == K::Promote) {
      if (in_squad) {
        panel.marks[std::min<std::size_t>(panel.row, 8)] = false;
        // Whether squad or skills follow depends on who is left in the squad, so 1 is settled only
        // after the command.
        view = 1;
      }
    }
  }
  // Has to follow the block above, which still reads the old row to clear its mark.
  for (TabView& t : st.tabs) t.row = 0;
  if (a.kind == K::Hire || a.kind == K::HireAll) st.rec_preview.reset();
  if (a.kind == K::HireAll) {
    team_commit(o.people, s);
    const commands::Outcome r = commands::apply(s, commands::HireAll{gang});
    // The selection is dropped whether or not the hiring went through, since the person chosen may
    // no longer be a candidate.
    st.chosen.reset();
    o.status = r ? r->text : r.error().text;
    return OrgOutcome::stay();
  }
  if (!st.chosen) return OrgOutcome::stay();
  const Id p = *st.chosen;
  if (p >= w.objects.size()) return OrgOutcome::stay();
  // If the check objects, the act ends before team_commit and leaves the status line unchanged.
  if (a.kind == K::Hire && commands::check(s, commands::Hire{gang, p, 0, 0})) return OrgOutcome::stay();

  // Taken before the command: it tells which lieutenant loses the person, and after a sack or a
  // move that can no longer be looked up.
  const Place sq = sim::gangs::actions::squad_of(w, gang, p);
  const bool in_squad = sq.kind == Place::Kind::Team;
  const bool lt_person = of(w, p, Class::Lieutenant);
  bool reload = false;
  std::size_t k = 0;
  switch (a.kind) {
    case K::Sack:
    case K::Kill:
      if (lt_person || in_squad) team_commit(o.people, s);
      break;
    case K::ToPool:
    case K::Demote:
    case K::Hire:
      team_commit(o.people, s);
      break;
    case K::Promote:
      team_commit(o.people, s);
      if (!in_squad) {
        const std::vector<Id> l = slots(w, gang);
        // For a promotion from outside a squad, the slot of the lieutenant on the card is kept as
        // a number, as the list can change with the promotion. A card not found there counts as
        // slot 0.
        const std::optional<Id> card = card_lt(o.people, w);
        const auto at = card ? std::find(l.begin(), l.end(), *card) : l.end();
        k = at == l.end() ? 0 : static_cast<std::size_t>(at - l.begin());
        reload = true;
      }
      break;
    case K::Give:
      if (!in_squad) team_commit(o.people, s);
      break;
    default:
      break;
  }

  // Clears the selection and the shown card if they point at this person, so that neither keeps
  // someone who has gone.
  auto drop_views = [&](Id q) {
    if (st.chosen == q) st.chosen.reset();
    if (st.shown == q) st.shown.reset();
  };
  std::string text;
  std::optional<Id> noted;
  bool remove = false;
  // The command's line, refused or done; the person it made.
  auto run = [&](const commands::Command& c) -> std::optional<Id> {
    const commands::Outcome r = commands::apply(s, c);
    text = r ? r->text : r.error().text;
    return r ? std::optional<Id>(r->made.value_or(p)) : std::nullopt;
  };
  switch (a.kind) {
    case K::Pay:
      // The wage is clamped before it is narrowed: 40000 becomes 32767, where the bare cast would
      // give -25536.
      run(commands::PayWage{gang, p, static_cast<std::int16_t>(std::clamp<std::int64_t>(a.value, -32768, 32767))});
      break;
    case K::Sack:
      run(commands::Sack{gang, p});
      drop_views(p);
      remove = true;
      break;
    case K::Kill: {
      // The sex and the squad test are read before the command, while the person is still alive.
      // remove is false just for a hood in a squad, who is then left to drop_removed.
      const bool female = sim::world::female(w, p);
      remove = !of(w, p, Class::Hood) || !in_squad;
      if (run(commands::Kill{gang, p})) st.death_sample = reports::prisoner_sample(0, 1, female);
      drop_views(p);
      break;
    }
    case K::ToPool:
      run(commands::ToPool{gang, p});
      break;
    case K::Give:
      run(commands::Assign{gang, p, static_cast<Id>(a.value)});
      break;
    case K::Promote: {
      // A promotion can make a new person, so the selection moves to the one run() returns, and a
      // refusal leaves it alone.
      const std::optional<Id> r = run(commands::Promote{gang, p});
      if (!r) break;
      st.chosen = *r;
      if (reload) {
        st.shown = *r;
        // If the reload names someone for the remembered slot, he replaces the promoted person as
        // the one shown and his tab is selected at the end.
        if (const std::optional<Id> x = promote_pool_reload(w, gang, k)) {
          st.shown = *x;
          noted = *x;
        }
      }
      break;
    }
    case K::Demote: {
      const std::optional<Id> r = run(commands::Demote{gang, p});
      if (!r) break;
      drop_views(p);
      // The selection follows the person into the new role, while the lieutenant's card is closed
      // because he no longer has one.
      st.chosen = *r;
      st.shown.reset();
      break;
    }
    case K::Hire: {
      // The accountant or lawyer the gang has now is noted before the command. Once the hire
      // succeeds, that person's entry is taken off the clipboard.
      std::optional<Id> current;
      if (of(w, p, Class::Accountant) || of(w, p, Class::Lawyer)) {
        const auto l = compose::list_of(w, gang, of(w, p, Class::Accountant) ? sim::world::link_names::ACCOUNTANT : sim::world::link_names::LAWYER);
        if (!l.empty()) current = l.front();
      }
      const std::uint8_t kind = hire_kind(a.value);
      if (!run(commands::Hire{gang, p, kind, hire_team(a.value).value_or(0)})) break;
      if (current) o.orders.clip.remove_person(w, orders::player_slot(w), *current);
      st.chosen.reset();
      // A hire of kind 2 selects the tab of the last person in the slots.
      if (kind == 2)
        if (const std::vector<Id> l = slotted(w); !l.empty()) noted = l.back();
      break;
    }
    case K::EvadeTax:
      run(commands::EvadeTax{p});
      break;
    case K::HireAll:
      break;
  }

  o.status = text;
  if (a.kind == K::Sack || (a.kind == K::Kill && remove)) o.orders.clip.remove_person(w, orders::player_slot(w), p);
  o.orders.clip.drop_removed(w);
  if (a.kind != K::EvadeTax) o.orders.clip.refresh_lieutenants(s);

  // The lieutenant whose squad changed. For Give this is the one who lost the hood, or, for a hood
  // from the pool, the one who receives him, whose number is in a.value.
  std::optional<Id> recheck_lt;
  if (a.kind == K::Sack || a.kind == K::Kill || a.kind == K::ToPool || a.kind == K::Promote) {
    if (in_squad) recheck_lt = sq.lieutenant;
  } else if (a.kind == K::Give) {
    recheck_lt = in_squad ? sq.lieutenant : static_cast<Id>(a.value);
  }
  // The command may have changed that person too, so he is rechecked only if he is alive and still
  // a lieutenant.
  if (recheck_lt && live(w, *recheck_lt) && of(w, *recheck_lt, Class::Lieutenant)) recheck(o.people, w, *recheck_lt);

  // Synced a second time, as the command may have added or removed a lieutenant and the view code
  // below reads the card.
  lt_sync(o.people, w);
  if (view == 1) {
    const std::optional<Id> card = card_lt(o.people, w);
    // Stay on the squad while it has rows; when its last hood has gone, show the skills instead.
    view = card && !squad_rows(w, *card).empty() ? 3 : 2;
  }
  if (view == 2) show_skills(o, s);
  if (view == 3) show_squad(o, s);
  // Comes last, so the tab is chosen after the view functions have run.
  if (noted) lt_select_tab(o, s, *noted);
  return OrgOutcome::stay();
}

// Lends the selection to another person for one act. On the recruit page the candidate chosen
// before comes back afterwards, unless the act ended his candidacy, for instance by hiring him;
// then nothing is chosen. On other pages the selection is whatever act() leaves.
OrgOutcome act_on(Organiser& o, session::Session& s, Act a, Id person) {
  State& st = o.people;
  std::optional<Id> before;
  if (o.page == Page::Recruit && st.chosen && is_candidate(s, *st.chosen)) before = st.chosen;
  st.chosen = person;
  act(o, s, a);
  if (o.page == Page::Recruit) st.chosen = before && is_candidate(s, *before) ? before : std::nullopt;
  return OrgOutcome::stay();
}

void box_yes(Organiser& o, session::Session& s, const confirm::Ask& ask) {
  const Act a = act_of(ask);
  // A number out of range or of a dead person is not made the selection; act() then works with the
  // selection as it stands.
  if (ask.person >= s.world.objects.size() || s.world.is_dead(ask.person))
    act(o, s, a);
  else
    act_on(o, s, a, ask.person);
}

void ask_sack_kill(Organiser& o, session::Session& s, Act a, std::optional<Id> person, const confirm::Placement& at,
                   std::int32_t value) {
  if (!person || *person >= s.world.objects.size()) return;
  const sim::world::World& w = s.world;
  const std::optional<shell::names::Parts> n = shell::names::parts(w, *person);
  const std::string nick = n ? std::string(n->nickname) : std::string();
  const std::string last = n ? std::string(n->last) : short_name(w, *person);
  std::string text = base::cat("Do you really want to ", a.kind == K::Kill ? "kill" : "sack", " \"", nick, "\" ", last, "?");
  // The act is noted beside the box as 5 for a kill or 4 for a sack, with the person. Nothing is
  // carried out until the box is answered.
  o.asked_act = {a.kind == K::Kill ? 5 : 4, *person};
  confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::PersonAct);
  ask.action = static_cast<std::int32_t>(a.kind);
  ask.person = *person;
  o.open_box_at(ask, std::move(text), value, 206, 4, std::nullopt, at);
}

void promote_hood_ask(Organiser& o, session::Session& s, Id p) {
  const sim::world::World& w = s.world;
  if (p >= w.objects.size()) return;
  const std::int32_t c = demand_of(w, p);
  const std::int32_t d = roster::demand_kept(w, p, 5);
  const auto extra = static_cast<std::int16_t>(d - c);
  // Promotes at once when the weekly demand would not rise: 100 against 100 gives 0 and no
  // question, while 130 against 100 gives 30 and opens the box.
  if (extra < 1) {
    o.people.chosen = p;
    act(o, s, Act{K::Promote, 0});
    return;
  }
  const auto names = shell::names::first_last(w, p);
  const std::string last = names ? std::string(names->second) : short_name(w, p);
  confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::PersonAct);
  ask.action = static_cast<std::int32_t>(K::Promote);
  ask.person = p;
  o.open_box_at(ask,
                base::cat("Promoting ", last, " will cost an extra $", extra, " each week. Sure you want to do this?"),
                258, 206, 4, std::nullopt, confirm::Placement{1, false, 492, 198, 393, 159});
}

// Gives the objection to a hire, or none if there is none here. The text can be empty when the
// executable's text is not available, so callers must test the optional and not the string.
std::optional<std::string> hire_ask(const sim::world::World& w, std::optional<Id> person, std::uint8_t kind) {
  if (!person || *person >= w.objects.size()) return std::nullopt;
  const std::optional<Id> gang = compose::gang_object(w);
  const Class c = w.obj(*person).cls;
  if (c == Class::Accountant && !compose::list_of(w, gang, sim::world::link_names::ACCOUNTANT).empty()) return exe_text(formats::exe_addr::THE_GANG_HAS_AN_ACCOUNTANT);
  if (c == Class::Lawyer && !compose::list_of(w, gang, sim::world::link_names::LAWYER).empty()) return exe_text(formats::exe_addr::THE_GANG_HAS_A_LAWYER);
  if (c == Class::Hood && kind == 2) return exe_text(formats::exe_addr::A_LIEUTENANT_NEEDS_A_FREE);
  return std::nullopt;
}

}  // namespace game::organiser::people
