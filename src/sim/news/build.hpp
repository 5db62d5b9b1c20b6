#pragma once
// The weekly paper built from the world after the weekly turn.
#include <cstdint>
#include <vector>

#include "sim/news/inputs.hpp"
#include "sim/news/newspaper.hpp"

namespace formats::names {
struct Names;
}

namespace sim::world {
struct World;
}

namespace sim::news {

// The week's build: ages the tips, refreshes the election leader, adds the
// milestones to the gangs, lets the gangs learn the week's buildings and
// takes the back page's draw when it uses it.
Newspaper news_build(world::World& w, const formats::names::Names* names, bool ge1);
// Front and back page only, with the caller's draw; changes nothing.
Newspaper build_with(const world::World& w, const formats::names::Names* names, std::uint32_t draw, bool ge1);
Newspaper build(const world::World& w, const formats::names::Names* names, std::uint32_t draw);
void age_tips(std::vector<Tip>& tips);
// The gangs learn the buildings bought or finished this week, except where
// the news is censored for them.
void learn_report_buildings(world::World& w, bool ge1);

}  // namespace sim::news
