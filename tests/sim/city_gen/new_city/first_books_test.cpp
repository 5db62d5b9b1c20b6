#include "sim/city_gen/new_city/first_books.hpp"

#include <gtest/gtest.h>

#include "formats/save/city.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace fb = sim::city_gen::new_city::first_books;
namespace wt = sim::city_gen::week_tail;
using sim::world::object::Class;

TEST(FirstBooks, AllowanceFlagOfTheOpponentsChoice) {
  EXPECT_EQ(fb::allowance_flag(0), 0);
  EXPECT_EQ(fb::allowance_flag(1), 1);
  EXPECT_EQ(fb::allowance_flag(2), 2);
  EXPECT_EQ(fb::allowance_flag(3), 1);
}

// Two gangs, slot 0's with a first gangster (object 2); a 2 x 1 block
// city whose block 1 holds slot 0 in its first gang bytes. (The week's
// routines take every slot to hold a gang, as a new city's do.)
sim::world::World books_world() {
  auto w = world_fx::world_of({world_fx::obj(Class::Gang), world_fx::obj(Class::Gang), world_fx::obj(Class::Gangster)});
  w.gang_slots.resize(2);
  w.gang_slots[0].gang = 0;
  w.gang_slots[1].gang = 1;
  w.objects.at_mut(2).data.get<Class::Gangster>()->takings = 90;
  auto& g = *w.objects.at_mut(0).data.get<Class::Gang>();
  g.size = 6;
  g.f_4d0 = 5;
  w.game.city.width = 2;
  w.game.city.height = 1;
  std::vector<formats::save::city::Block> blocks(2);
  blocks[1].presence[0] = 3;
  w.game.city.blocks = formats::save::city::Blocks::from(std::move(blocks));
  return w;
}

TEST(FirstBooks, BooksClosedAndBestFiguresSet) {
  auto w = books_world();
  const std::vector<sim::city_gen::new_city::start::GangStart> starts(2);
  const std::vector<sim::city_gen::new_city::people::GangMembers> members(2);
  wt::BlockWeek bw;
  bw.takings = {{100, 50}, {7, 7}};
  bw.first_gangsters = {2, std::nullopt};
  fb::close_first_books(w, starts, members, bw, w.game.economy, 1000, 2);
  const auto& g = *w.objects[0].data.get<Class::Gang>();
  const auto bill = sim::city_gen::new_city::people::start_wage_bill(members[0], starts[0].boss, 0);
  const auto s = wt::start_books(1000, 100, 50, bill, 2);
  EXPECT_EQ(g.cash, 1000u);
  EXPECT_EQ(g.legal_income, 100u);
  EXPECT_EQ(g.illegal_income, 50u);
  EXPECT_EQ(g.wages, static_cast<std::uint32_t>(s.books.wages));
  EXPECT_EQ(g.tax, static_cast<std::uint32_t>(s.tax));
  EXPECT_EQ(g.allowance, static_cast<std::uint32_t>(s.allowance));
  EXPECT_EQ(g.f_4d0, 0u);
  EXPECT_EQ(g.record_blocks, 1u);
  EXPECT_EQ(g.record_size, 6u);
  EXPECT_EQ(g.record_income, 150u);
  const auto& first = *w.objects[2].data.get<Class::Gangster>();
  EXPECT_EQ(first.takings_total, 90u);
  EXPECT_EQ(first.takings, 0u);
  const auto& other = *w.objects[1].data.get<Class::Gang>();
  EXPECT_EQ(other.legal_income, 7u);
  EXPECT_EQ(other.record_blocks, 0u);
  EXPECT_EQ(w.rng.drawn, 0u);
}

// The first wages raise the hoods' hostility toward their gang only as a
// short payment does: slot 0's money (1,150) pays half of its hood's 2,000
// (+8), slot 1's pays its hood in full (no change).
TEST(FirstBooks, FirstWagesRaiseHostilityOnlyWhenShort) {
  auto w = books_world();
  for (const auto& [gang, wage] : {std::pair{0u, 2000}, std::pair{1u, 100}}) {
    auto hood = world_fx::obj(Class::Hood);
    auto& base = hood.data.get<Class::Hood>()->base;
    base.wage_paid = static_cast<decltype(base.wage_paid)>(wage);
    base.flags = gang;
    hood.data.actor()->hostility[gang] = 50;
    const auto id = static_cast<sim::world::object::ObjId>(w.objects.size());
    w.objects.push(std::move(hood));
    w.obj_mut(gang).children.push_back(sim::world::object::ChildList{"hoods_a", {id}});
  }
  const std::vector<sim::city_gen::new_city::start::GangStart> starts(2);
  const std::vector<sim::city_gen::new_city::people::GangMembers> members(2);
  wt::BlockWeek bw;
  bw.takings = {{100, 50}, {7, 7}};
  fb::close_first_books(w, starts, members, bw, w.game.economy, 1000, 2);
  EXPECT_EQ(w.objects[3].data.actor()->hostility[0], 58);
  EXPECT_EQ(w.objects[4].data.actor()->hostility[1], 50);
}

}  // namespace
