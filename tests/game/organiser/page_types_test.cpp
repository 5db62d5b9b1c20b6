#include "game/organiser/base/page_types.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "support/street_world.hpp"

namespace game::organiser {
namespace {

using K = Btn::Kind;

// Every button kind has exactly one action, in one page's or panel's table,
// and the types stand in page order, each page with its family's object.
TEST(PageTypes, EveryButtonKindHasOneRowAndEveryPageAFamily) {
  Organiser o = Organiser::make();
  const std::array<const PageFamily*, 10> family = {&o.people, &o.people, &o.money, &o.people, &o.money,
                                                     &o.people, &o.pages,  &o.pages, &o.maps,   &o.pages};
  std::map<int, std::string> owner;
  auto add = [&](std::string_view who, std::span<const ButtonRow> rows) {
    for (const ButtonRow& r : rows) {
      const auto [at, fresh] = owner.emplace(static_cast<int>(r.kind), std::string(who));
      EXPECT_TRUE(fresh) << "kind " << int(r.kind) << " in " << who << " and " << at->second;
      EXPECT_NE(r.act, nullptr) << who;
    }
  };
  for (std::size_t i = 0; i < page_types().size(); ++i) {
    const PageType& t = page_types()[i];
    EXPECT_EQ(t.page, i);
    EXPECT_EQ(&page_type(static_cast<Page::Value>(i)), &t);
    EXPECT_EQ(&o.family(static_cast<Page::Value>(i)), family.at(i)) << Page(static_cast<Page::Value>(i)).name();
    add(Page(static_cast<Page::Value>(i)).name(), t.buttons);
  }
  for (const PanelType& p : panel_types()) add(p.name, p.buttons);
  for (int k = 0; k <= static_cast<int>(K::BoxFrame); ++k) {
    EXPECT_TRUE(owner.contains(k)) << "kind " << k << " has no row";
    EXPECT_NE(action_of(static_cast<K>(k)), nullptr) << "kind " << k;
  }
  EXPECT_EQ(owner.size(), static_cast<std::size_t>(K::BoxFrame) + 1);
}

// What the row of a kind does, fired through the table as the frame fires a
// button: a page tab opens its page, the options page's panel buttons open
// their panel, and a tab of the page shown keeps it.
TEST(PageTypes, ARowDoesWhatItsButtonSays) {
  session::Session s;
  s.world = test_support::tile_world(2, 2);
  for (std::uint8_t k = 0; k < NAV_PAGES.size(); ++k) {
    for (const Page from : {Page(Page::Lieutenants), Page(Page::Options)}) {
      Organiser o = Organiser::make();
      o.page = from;
      const Btn b = Btn::nav(k);
      const Action act = action_of(b.kind);
      ASSERT_NE(act, nullptr);
      (void)act(o, s, b, 0, 0);
      EXPECT_EQ(o.page, NAV_PAGES[k]) << "tab " << int{k} << " from " << from.name();
    }
  }
  for (const pages::OptPanel want : {pages::OptPanel::Load, pages::OptPanel::Save}) {
    Organiser o = Organiser::make();
    o.page = Page::Options;
    const Btn b = Btn::pg(pages::PgBtn::panel(want));
    (void)action_of(b.kind)(o, s, b, 0, 0);
    EXPECT_EQ(o.pages.options.panel, want);
    EXPECT_EQ(o.page, Page::Options);
  }
}

}  // namespace
}  // namespace game::organiser
