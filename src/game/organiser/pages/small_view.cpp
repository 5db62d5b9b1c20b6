/*
 * Sends a rectangle's four edges through map_edge_640 one by one and rebuilds its size from the
 * results, passing payload through untouched.
 */
#include "game/organiser/pages/small_view.hpp"

#include "game/org_art/org_art.hpp"

namespace game::organiser::pages {

ViewRect small_view(const ViewRect& r) {
  const org_art::OrgArt* art = org_art::get(true);
  const std::optional<org_art::MapEdges> none;
  const std::optional<org_art::MapEdges>& edges = art ? art->edge640 : none;
  auto edge = [&](std::uint64_t axis, std::int64_t v) {
    return org_art::map_edge_640(edges, axis, gfx::wrap32(v));
  };
  // Far edges are summed in 64 bits, so x + w cannot overflow before wrap32.
  const std::int32_t x0 = edge(0, r.x), x1 = edge(0, std::int64_t{r.x} + r.w);
  const std::int32_t y0 = edge(1, r.y), y1 = edge(1, std::int64_t{r.y} + r.h);
  return {x0, y0, gfx::wrap32(std::int64_t{x1} - x0), gfx::wrap32(std::int64_t{y1} - y0), r.payload};
}

}  // namespace game::organiser::pages
