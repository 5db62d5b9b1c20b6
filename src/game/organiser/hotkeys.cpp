/*
 * Turns key presses into the same actions as mouse clicks. of_ed maps a key code to a HotKey, and
 * hot_key carries it out, mostly by firing the button a player would have pressed, so keyboard and
 * mouse share one path through fire. Some keys act only if their button is in the current buttons
 * list, which makes them depend on the last draw. Keys with no general handling go to the current
 * page's family.
 */
#include "game/organiser/base/hotkeys.hpp"

#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "sim/world/order_kind.hpp"

namespace game::organiser {

namespace hotkeys {

namespace {

// The crime types of each verb group's buttons, in row order.
constexpr auto G0 = sim::world::verb_group_kinds<0>();
constexpr auto G1 = sim::world::verb_group_kinds<1>();
constexpr auto G2 = sim::world::verb_group_kinds<2>();
constexpr auto G3 = sim::world::verb_group_kinds<3>();

}  // namespace

// The spans view constants that last for the whole program, so callers may keep them. A group
// above 3 gives an empty span, which makes any index test against its size fail.
std::span<const std::uint8_t> verb_group(std::size_t group) {
  switch (group) {
    case 0:
      return G0;
    case 1:
      return G1;
    case 2:
      return G2;
    case 3:
      return G3;
    default:
      return {};
  }
}

std::optional<HotKey> HotKey::of_ed(std::uint32_t key, bool ctrl, bool fan) {
  using K = Kind;
  // The fan letters are tried first and carry a verb group and a position in it, so 'E' is group
  // 2, position 2. Letters not listed fall through to the common keys below.
  if (fan) {
    switch (key) {
      case 'A':
        return HotKey{K::Verb, 3, 1};
      case 'E':
        return HotKey{K::Verb, 2, 2};
      case 'I':
        return HotKey{K::Verb, 2, 1};
      case 'P':
        return HotKey{K::Verb, 0, 3};
      case 'R':
        return HotKey{K::Verb, 1, 3};
      default:
        break;
    }
  }
  // The range is turned into an index from 0 to 7, so 0x72 gives 2. hot_key uses it directly to
  // index NAV_PAGES.
  if (key >= 0x70 && key <= 0x77) return HotKey{K::Page, static_cast<std::uint8_t>(key - 0x70), 0};
  if (key >= 0x31 && key <= 0x38) return HotKey{K::LtTab, static_cast<std::uint8_t>(key - 0x31), 0};
  switch (key) {
    case 'C':
      return HotKey{K::Clipboard};
    case 'H':
      return HotKey{K::Hoods};
    case 'V':
      return HotKey{K::Vehicles};
    case 'W':
      return HotKey{K::Mode2};
    case 'L':
      return ctrl ? std::optional(HotKey{K::LoadPanel}) : std::nullopt;
    case 'S':
      return ctrl ? std::optional(HotKey{K::SavePanel}) : std::nullopt;
    case 'Q':
      return ctrl ? std::optional(HotKey{K::Quit}) : std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace hotkeys

using hotkeys::HotKey;

std::optional<HotKey> Organiser::hot_key_of(std::uint32_t key, bool ctrl) const { return HotKey::of_ed(key, ctrl, fan); }

// Returns the first match in drawing order, unlike hit, which searches from the end. The pointer
// refers into buttons and is good only until that list changes.
const Btn* Organiser::on_screen(const std::function<bool(const Btn&)>& pick) const {
  for (const Hit& h : buttons)
    if (pick(h.btn)) return &h.btn;
  return nullptr;
}

OrgOutcome Organiser::fire_on_screen(session::Session& s, const std::function<bool(const Btn&)>& pick) {
  const Btn* b = on_screen(pick);
  if (!b) return OrgOutcome::stay();
  // Copied so that the argument does not depend on buttons, which may change while the action
  // runs.
  const Btn copy = *b;
  return fire(s, copy, 0, 0);
}

// An empty result means the key was not taken and the caller may use it elsewhere; stay means it
// was taken but nothing more follows. Keys pass through untouched while an edit field has focus,
// and are swallowed when covered is set.
std::optional<OrgOutcome> Organiser::hot_key(session::Session& s, std::uint32_t key, bool ctrl, bool covered) {
  using HK = HotKey::Kind;
  using B = Btn::Kind;
  const std::optional<HotKey> k = hot_key_of(key, ctrl);
  if (!k || edit_focus()) return std::nullopt;
  if (covered) return OrgOutcome::stay();
  auto is = [](B kind, std::int64_t a) { return [=](const Btn& b) { return b.kind == kind && b.a == a; }; };
  switch (k->kind) {
    case HK::Quit:
      save_on_end = true;
      end_turn = 4;
      return OrgOutcome::stay();
    case HK::LoadPanel:
    case HK::SavePanel: {
      orders::placement_close(*this, s);
      const pages::OptPanel want = k->kind == HK::LoadPanel ? pages::OptPanel::Load : pages::OptPanel::Save;
      OrgOutcome out;
      // The page has to change before the panel is tested, since the test reads the state after
      // that move. If both steps fire, the outcome of the second is returned.
      if (page != Page::Options) out = fire(s, Btn::nav(7), 0, 0);
      if (pages.options.panel != want) out = fire(s, Btn::pg(pages::PgBtn::panel(want)), 0, 0);
      return out;
    }
    case HK::Verb: {
      if (page != Page::Lieutenants && page != Page::Recruit) return OrgOutcome::stay();
      if (!on_screen(is(B::Rep, REP_ORDERS))) return OrgOutcome::stay();
      if (k->b >= hotkeys::verb_group(k->a).size()) return OrgOutcome::stay();
      // Clears the same pending state as click does before firing, so an armed button cannot
      // outlive the key press.
      held.reset();
      asked_act = {};
      // Opens the orders list and then the category if they are not showing, because the verb
      // button belongs to that category. The outcomes of these two steps are dropped.
      if (!reports.ui.orders_shown()) fire(s, Btn::of(B::Rep, REP_ORDERS), 0, 0);
      if (!reports.ui.category_shown(static_cast<std::uint8_t>(k->a))) fire(s, Btn::of(B::Rep, REP_CAT, k->a), 0, 0);
      // States are laid out eight to a group, so group 2, position 1 is entry 17. The targets are
      // fetched after the steps above, and a verb in state 2 is not fired.
      if (orders::targets_for(orders, s)->verb_states()[8u * k->a + k->b] != 2)
        return fire(s, Btn::of(B::Rep, REP_VERB, k->b), 0, 0);
      return OrgOutcome::stay();
    }
    default:
      break;
  }
  if (k->kind == HK::Page) {
    if (page == NAV_PAGES[k->a]) return OrgOutcome::stay();
    return fire(s, Btn::nav(k->a), 0, 0);
  }
  // A key that the family does not handle still counts as taken.
  return family(page).key(*this, s, page, *k).value_or(OrgOutcome::stay());
}

}  // namespace game::organiser
