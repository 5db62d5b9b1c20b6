#pragma once
// The back page: business items, the default headline and the paper that
// prints the page.
#include <cstdint>
#include <string>
#include <utility>

#include "sim/news/newspaper.hpp"

namespace sim::news {

struct Ctx;

// The headline and subhead of a week without news of its own.
std::pair<std::string, std::string> default_headline(std::uint32_t week, std::uint32_t d);
// Finishes the paper; true when the random value `d` was used.
bool back(const Ctx& ctx, Newspaper& paper, std::uint32_t d, bool ge1);
// The office distance: 96 units a tile, truncated from double precision.
std::int32_t office_distance(std::int64_t dx, std::int64_t dy);

}  // namespace sim::news
