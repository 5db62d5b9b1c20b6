#pragma once
// The front page: the week's headlines, obituaries, police, crime,
// politics and charity items.
#include "sim/news/newspaper.hpp"

namespace sim::news {

struct Ctx;

Newspaper front(const Ctx& ctx);

}  // namespace sim::news
