// The weekly reference repair on the worlds of the synthetic saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/text.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "load_fx.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

using sim::world::World;
using sim::world::object::Link;
using sim::world::object::ObjId;

struct Refs {
  std::vector<std::vector<Link>> links;
  std::vector<std::vector<sim::world::object::ChildList>> children;
  std::vector<Link> game_links;
  sim::world::GameLists lists;
  std::vector<std::string> all;  // every target the world holds, sorted
  bool operator==(const Refs&) const = default;
};

Refs refs_of(const World& w) {
  Refs r;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    // The repair may rebuild a list at the end of the links: the order of
    // the names does not count, the order within one name does.
    auto links = w.obj(id).links;
    std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.field < b.field; });
    r.links.push_back(std::move(links));
    r.children.push_back(w.obj(id).children);
  }
  r.game_links = w.game_links.links();
  r.lists = w.lists;
  for (const auto& ref : sim::lifecycle::all_refs(w)) r.all.push_back(sim::world::object::debug(ref));
  std::sort(r.all.begin(), r.all.end());
  return r;
}

TEST(WeekFixReferencesOnSaves, EverySyntheticSaveIsLeftAsItIsAndCountsTheSameTwice) {
  std::vector<synth::SaveSpec> specs;
  for (std::size_t gangs = 2; gangs <= 8; ++gangs) {
    specs.push_back({gangs, 7, 5, true, static_cast<std::uint32_t>(gangs)});
    specs.push_back({gangs, 8, 6, false, static_cast<std::uint32_t>(10 + gangs)});
  }
  specs.push_back(synth::large_city_spec());
  for (const auto& spec : specs) {
    SCOPED_TRACE(base::cat(spec.gangs, " gangs ", spec.width, " x ", spec.height, spec.save_layout ? "" : " scenario"));
    auto loaded = sim::lifecycle::from_save(load_fx::save_of(spec), {});
    ASSERT_TRUE(loaded) << loaded.error().display();
    World& w = *loaded;
    const Refs before = refs_of(w);
    const auto first = sim::lifecycle::fix_refs::week_fix_references(w);
    EXPECT_EQ(refs_of(w), before);
    EXPECT_EQ(sim::lifecycle::fix_refs::week_fix_references(w), first);
    EXPECT_EQ(refs_of(w), before);
  }
}

}  // namespace
