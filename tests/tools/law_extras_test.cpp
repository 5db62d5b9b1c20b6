// The staff city with the lawyer page's extras: last week's report holds
// gang 0's bribe and extortion orders, each filed by the member carrying it
// and linked to its target, and the city passes the checks every synthetic
// city passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/save/write.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"
#include "synth/city_check.hpp"

namespace {

namespace fs = formats::save;
using sim::world::World;
using sim::world::object::ObjId;

TEST(LawExtras, ReportEntriesCarryGangZerosOrdersWithTheirTargets) {
  synth::CitySpec spec = synth::manifest_of("staff-40x32.sav")->spec;
  spec.law_extras = true;
  auto city = synth::make_city(spec);
  ASSERT_TRUE(city) << city.error().display();
  auto file = fs::write::save_file(*city, std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  auto checked = synth::check_city(*file);
  ASSERT_TRUE(checked) << checked.error();
  auto parsed = fs::parse_fan(*file);
  ASSERT_TRUE(parsed) << parsed.error().display();
  auto loaded = sim::lifecycle::from_save(std::move(parsed->first), {});
  ASSERT_TRUE(loaded) << loaded.error().display();
  const World& w = *loaded;

  // The order or plan of the week of the member with the entry's game id
  // whose serial the entry holds, and its target object.
  namespace rec = fs::objects::person;
  struct Order {
    std::uint8_t crime;
    std::optional<ObjId> target;
    bool plan;
  };
  const auto order_of = [&](std::uint32_t game_id, std::uint16_t serial) -> std::optional<Order> {
    for (ObjId id = 0; id < w.objects.size(); ++id) {
      const auto& o = w.obj(id);
      const auto* a = o.data.actor();
      const auto* hb = o.data.part<rec::HoodBase>();
      const auto* p = o.data.part<rec::Person>();
      if (w.is_dead(id) || !a || !hb || !p || a->game_id != game_id || (hb->flags & 0x1F) != 0) continue;
      const auto target = [&](std::string_view field, std::uint32_t at) -> std::optional<ObjId> {
        for (const auto& l : o.links)
          if (l.field == field && l.at[0] == at) return l.target.to();
        return std::nullopt;
      };
      if (p->route && static_cast<std::uint16_t>(p->route->head.order_id) == serial)
        return Order{p->route->head.order_type, target("route.+0x1C", 0), false};
      for (std::size_t i = 0; i < hb->routes.size(); ++i)
        if (static_cast<std::uint16_t>(hb->routes[i].head.order_id) == serial)
          return Order{hb->routes[i].head.order_type, target("routes_88.+0x1C", static_cast<std::uint32_t>(i)), false};
      if (const auto* lt = o.data.get<sim::world::object::Class::Lieutenant>())
        for (std::size_t j = 0; j < lt->plans_b.size(); ++j)
          if (static_cast<std::uint16_t>(lt->plans_b[j].head.order_id) == serial)
            return Order{lt->plans_b[j].head.order_type, std::nullopt, true};
    }
    return std::nullopt;
  };
  // The week start's own entries come first.
  const auto& entries = w.game.report.entries;
  std::vector<std::size_t> orders;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (std::holds_alternative<fs::report::WithObject>(entries[i].data)) orders.push_back(i);
  ASSERT_EQ(orders.size(), 2u);
  for (std::size_t i : orders) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].kind, 0u);
    const auto& r = std::get<fs::report::WithObject>(entries[i].data);
    EXPECT_EQ(r.object.order_type, i == orders[0] ? 17 : 18);
    const auto order = order_of(entries[i].v_04, r.object.order_id);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->crime, r.object.order_type);
    std::optional<ObjId> linked;
    for (const auto& l : w.game_links.links())
      if (l.field == "report.object" && l.at[0] == i) linked = l.target.to();
    if (order->plan) {
      // A plan of the week keeps no target through a save: the report does.
      ASSERT_TRUE(linked);
      EXPECT_FALSE(w.is_dead(*linked));
    } else {
      EXPECT_EQ(linked, order->target);
    }
  }
}

}  // namespace
