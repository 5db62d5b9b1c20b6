/*
 * Collects the button rows of the pages and of the panels shown with them, and finds the action
 * for a button kind. Both tables are built on first use. The action lookup flattens their rows
 * into one array indexed by kind, so a button press needs no search.
 */
#include "game/organiser/base/page_types.hpp"

#include <array>
#include <cstddef>

#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/maps/maps_page.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/money/business_panel.hpp"
#include "game/organiser/money/lawyer_page.hpp"
#include "game/organiser/orders/order_panels.hpp"
#include "game/organiser/people/gangs_page.hpp"
#include "game/organiser/people/lieutenants_page.hpp"
#include "game/organiser/people/recruit_page.hpp"
#include "game/organiser/pages/book_pages.hpp"
#include "game/organiser/base/people/resources_page.hpp"
#include "game/organiser/reports/reports_panel.hpp"

namespace game::organiser {

namespace {

// Relies on BoxFrame being the last kind. A row with a higher kind would be written past the end
// of the array in `actions`.
constexpr std::size_t KIND_COUNT = static_cast<std::size_t>(Btn::Kind::BoxFrame) + 1;

// Rows must stand in the order of the page values, because `page_type` uses the value as the
// index. Pages with empty braces bring no buttons of their own.
const std::array<PageType, 10>& all_pages() {
  static const std::array<PageType, 10> pages = {{
      {Page::Lieutenants, people::LieutenantsPage::buttons()},
      {Page::Recruit, people::RecruitPage::buttons()},
      {Page::Accountant, money::AccountantPage::buttons()},
      {Page::Gangs, people::GangsPage::buttons()},
      {Page::Lawyer, money::LawyerPage::buttons()},
      {Page::Resources, people::ResourcesPage::buttons()},
      {Page::News, {}},
      {Page::Graphs, {}},
      {Page::Maps, maps::MapsPage::buttons()},
      {Page::Options, {}},
  }};
  return pages;
}

const std::array<PanelType, 7>& all_panels() {
  static const std::array<PanelType, 7> panels = {{
      {"frame", frame_buttons()},
      {"orders panel", orders::OrdersPanel::buttons()},
      {"clipboard", orders::Clipboard::buttons()},
      {"reports panel", reports::ReportsPanel::buttons()},
      {"business card", money::BusinessCard::buttons()},
      {"map panels", maps::MapPanel::buttons()},
      {"page buttons", pages::PageButtons::buttons()},
  }};
  return panels;
}

// Kinds without a row keep a null action. Panels are added after pages, so if a kind has several
// rows the last one wins.
std::array<Action, KIND_COUNT> actions() {
  std::array<Action, KIND_COUNT> by_kind{};
  auto add = [&](std::span<const ButtonRow> rows) {
    for (const ButtonRow& r : rows) by_kind[static_cast<std::size_t>(r.kind)] = r.act;
  };
  for (const PageType& p : all_pages()) add(p.buttons);
  for (const PanelType& p : all_panels()) add(p.buttons);
  return by_kind;
}

}  // namespace

// The value is not range-checked; it must be below 10.
const PageType& page_type(Page p) { return all_pages()[p.value]; }
std::span<const PageType> page_types() { return all_pages(); }
std::span<const PanelType> panel_types() { return all_panels(); }

Action action_of(Btn::Kind k) {
  static const std::array<Action, KIND_COUNT> by_kind = actions();
  const auto i = static_cast<std::size_t>(k);
  // A kind past the array gives null, just like a kind without an action, so callers test for null
  // before calling.
  return i < by_kind.size() ? by_kind[i] : nullptr;
}

}  // namespace game::organiser
