/*
 * Turns page names into page values and back, builds the label tables, finds the player's gang and
 * a gang's ink, and creates the organiser. The label tables are built on first use and shared from
 * then on. `open` builds on `make` and differs only in starting on the news page. The page value
 * also decides which family of page state is handed out.
 */
#include "game/organiser/base/organiser.hpp"

#include <algorithm>

#include "formats/tables/ui_text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/fixes.hpp"
#include "game/gfx/gang_colour.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser {

namespace {

// Two pages have two accepted names each, gangs and news, and `names` lists both. "lieutenants" is
// not in the table; `named` and `names` add it themselves.
constexpr std::pair<std::string_view, Page::Value> NAMES[] = {
    {"recruit", Page::Recruit}, {"accountant", Page::Accountant}, {"gangs", Page::Gangs},
    {"diplomacy", Page::Gangs}, {"lawyer", Page::Lawyer},         {"resources", Page::Resources},
    {"newspaper", Page::News},  {"news", Page::News},             {"graphs", Page::Graphs},
    {"maps", Page::Maps},       {"options", Page::Options},
};

// Indexed by the page's value, so the order must follow the values in `Page`.
constexpr std::string_view PAGE_NAMES[] = {"Lieutenants", "Recruit", "Accountant", "Gangs", "Lawyer",
                                           "Resources",   "News",    "Graphs",     "Maps",  "Options"};

constexpr std::array<std::uint8_t, 4> INKS = {188, 8, 227, 209};

}  // namespace

std::optional<Page> Page::named(std::string_view name) {
  if (name == "lieutenants") return Page{Lieutenants};
  for (auto [n, page] : NAMES)
    if (n == name) return Page{page};
  return std::nullopt;
}

std::vector<std::string_view> Page::names() {
  std::vector<std::string_view> out = {"lieutenants"};
  for (auto [n, page] : NAMES) out.push_back(n);
  return out;
}

// An unknown name gives the lieutenants page. Call `named` instead where a wrong name must be
// noticed.
Page Page::from_name(std::string_view name) { return named(name).value_or(Page{Lieutenants}); }

std::string_view Page::name() const { return value < std::size(PAGE_NAMES) ? PAGE_NAMES[value] : "?"; }

const std::array<PageLabel, 6>& PAGES() {
  static const std::array<PageLabel, 6> table = [] {
    namespace ui = formats::tables::ui_text;
    return std::array<PageLabel, 6>{{
        {Page::Lieutenants, std::string(ui::tip(100))},
        {Page::Recruit, std::string(ui::tip(152))},
        {Page::Accountant, std::string(ui::tip(101))},
        {Page::Lawyer, std::string(ui::tip(102))},
        {Page::Resources, "Resources"},
        {Page::Gangs, "Gangs"},
    }};
  }();
  return table;
}

const std::array<std::string, 5>& STANCES() {
  static const std::array<std::string, 5> table = [] {
    namespace ui = formats::tables::ui_text;
    return std::array<std::string, 5>{std::string(ui::exe(formats::exe_addr::ALLIANCE)), "Peace", std::string(ui::exe(formats::exe_addr::STAY_AWAY)),
                                      std::string(ui::exe(formats::exe_addr::CEASE_FIRE)), "War"};
  }();
  return table;
}

std::uint32_t player_gang(const session::Session& s) {
  const auto& slots = s.world.gang_slots;
  if (slots.empty()) return 0;
  return slots[std::min<std::size_t>(s.world.player_gang, slots.size() - 1)].gang;
}

std::uint8_t gang_ink_index(const sim::world::World& w, std::uint32_t gang, bool use640) {
  const std::uint32_t slot = w.gang_slot_index(gang);
  // A gang without a colour entry counts as colour 0 and so gets ink 188.
  const std::uint8_t colour = slot < w.gang_colours.size() ? w.gang_colours[slot] : 0;
  if (colour < 4) return INKS[colour];
  // Colours from 4 up need more than four gang bytes and the loaded art. If either is missing, or
  // no ink is found, the result is 0.
  if (w.gang_bytes() <= 4) return 0;
  const org_art::OrgArt* art = org_art::get(use640);
  if (!art) return 0;
  return gfx::gang_colour::ink_index(art->colours, gfx::gang_colour::BASE_INKS, colour).value_or(0);
}

Organiser Organiser::make() {
  Organiser o;
  o.faults = shell::fixes::global().organiser_faults();
  // Loaded once here; a later change of the global value does not reach an organiser already made.
  o.fan = shell::edition::RUNNING_FAN.load();
  return o;
}

Organiser Organiser::open() {
  Organiser o = make();
  o.page = Page::News;
  return o;
}

PageFamily& Organiser::family(Page p) {
  // The const overload holds the one mapping. Casting const away is defined here because this
  // overload runs on a non-const organiser.
  return const_cast<PageFamily&>(static_cast<const Organiser&>(*this).family(p));
}

const PageFamily& Organiser::family(Page p) const {
  switch (p) {
    case Page::Accountant:
    case Page::Lawyer: return money;
    case Page::News:
    case Page::Graphs:
    case Page::Options: return pages;
    case Page::Maps: return maps;
    // Lieutenants, recruit, gangs and resources share the people family, and so would a page value
    // added without a case.
    default: return people;
  }
}

}  // namespace game::organiser
