#include "sim/orders/order_issue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::orders::order_issue;
using plans_fx::Class;
using plans_fx::ObjData;
using plans_fx::ObjId;
using plans_fx::Owner;
using plans_fx::World;
namespace p = formats::save::objects::person;

TEST(LawyerType, CrimeTypesToOrderTypes) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {{25, 41}, {26, 38}, {27, 39}, {28, 40},
                                                         {29, 43}, {30, 42}, {24, 0},  {31, 0}};
  for (const auto& [crime, order] : cases) EXPECT_EQ(lawyer_type(crime), order) << int{crime};
}

TEST(LawyerJobList, GiveFlagsDuplicatesAndRemoveRenumbersTheLinks) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lawyer = w.add_object(Class::T1B, ObjData(p::Type1B{}), Owner{ids.gang, "t1b"});
  w.obj_mut(lawyer).data.get<Class::T1B>()->f_124 = 4;
  p::RouteHead bribe;
  bribe.f_10 = 41;
  bribe.f_20 = 600;
  EXPECT_EQ(lawyer_give(w, lawyer, bribe, true, ids.rival), (std::pair<std::uint32_t, bool>{4, false}));
  EXPECT_EQ(lawyer_give(w, lawyer, bribe, false, std::nullopt), (std::pair<std::uint32_t, bool>{5, false}));
  EXPECT_EQ(lawyer_give(w, lawyer, bribe, true, ids.rival), (std::pair<std::uint32_t, bool>{6, true}));
  const auto& items = w.obj(lawyer).data.get<Class::T1B>()->items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].head.bits_0c[0] & 0x08, 0x08);
  EXPECT_EQ(lawyer_give(w, ids.hoods[0], bribe, false, std::nullopt), (std::pair<std::uint32_t, bool>{0, false}));

  // Job 5 is the second: the third job's link moves from 2 to 1.
  EXPECT_TRUE(lawyer_job_remove(w, lawyer, 5));
  EXPECT_FALSE(lawyer_job_remove(w, lawyer, 5));
  std::vector<std::string> links;
  for (const auto& l : w.obj(lawyer).links) links.push_back(base::cat(l.field, "@", l.at[0]));
  EXPECT_EQ(links, (std::vector<std::string>{"items@0", "items@1"}));
  EXPECT_EQ(w.obj(lawyer).data.get<Class::T1B>()->items.size(), 2u);
}

}  // namespace
