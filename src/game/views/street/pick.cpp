// What lies under a point of the last frame: through the pick ids, or the
// kept operations where the picture is too large for them, and the person
// under a point through the drawn rectangles.
#include "game/views/street/street.hpp"
#include "sim/world/block_grid.hpp"

namespace game::views::street {

// Pick ids count from 1: 0 means nothing was drawn there, and id n stands for last.items[n - 1].
// Both ways of finding the id share the checks after them.
StreetPick Street::pick(std::int32_t px, std::int32_t py) const {
  if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) return {};
  std::uint32_t id = 0;
  if (!canvas.pick_ids.empty()) {
    id = canvas.pick_ids[std::size_t(py) * std::size_t(canvas.width) + std::size_t(px)];
  } else {
    // Goes from the last operation back to the first and stops at the first one with a non-zero
    // source pixel at the point, so later operations hide earlier ones and index 0 lets the search
    // go on beneath.
    for (auto it = canvas.ops.rbegin(); it != canvas.ops.rend(); ++it) {
      const Op& op = *it;
      if (px < op.x || py < op.y || std::int64_t{px} >= std::int64_t{op.x} + op.w ||
          std::int64_t{py} >= std::int64_t{op.y} + op.h)
        continue;
      const auto src = src_pixels(art, op.src);
      // A source shorter than w x h is skipped here, because the next line indexes it without a
      // check.
      if (src.size() < std::size_t(op.w) * std::size_t(op.h)) continue;
      if (src[std::size_t(py - op.y) * std::size_t(op.w) + std::size_t(px - op.x)] == 0) continue;
      id = op.pick;
      break;
    }
  }
  if (id == 0 || id > last.items.size()) return {};
  const Item& item = last.items[id - 1];
  Thing t = item.thing;
  if (item.drawable != NO_DRAWABLE) {
    if (item.drawable >= last.objects.items.size()) return {};
    t = last.objects.items[item.drawable].thing;
  }
  StreetPick p;
  if (t.tag == Thing::Tag::Tile || t.tag == Thing::Tag::Sub) {
    p.kind = StreetPick::Kind::Tile;
    p.bx = sim::world::block_of(t.x), p.by = sim::world::block_of(t.y), p.tx = t.x, p.ty = t.y;
  } else {
    p.kind = StreetPick::Kind::Thing;
    p.thing = t;
  }
  return p;
}

namespace {
// Kinds 12 to 14 pass whatever their state; kinds 15 to 36 need bits 27 to 29 of it clear. A state
// of 0x08000000 passes for kind 12 but not for kind 15.
bool clickable(const Drawable& d) {
  if (d.kind >= 12 && d.kind <= 14) return true;
  return d.kind >= 15 && d.kind <= 36 && (d.state >> 27 & 7) == 0;
}
}  // namespace

// Tests rectangles, not pixels, so a point in a gap of the figure still hits. A rectangle that
// fails a check does not end the search: the ones recorded before it get their turn.
std::optional<ObjId> Street::person_at(std::int32_t px, std::int32_t py) const {
  for (auto it = canvas.rects.rbegin(); it != canvas.rects.rend(); ++it) {
    const PickRect& r = *it;
    if (px < r.x0 || px >= r.x1 || py < r.y0 || py >= r.y1) continue;
    if (r.pick == 0 || r.pick > last.items.size()) continue;
    const Item& item = last.items[r.pick - 1];
    if (item.kind != 0 && item.kind != 3) continue;
    if (item.drawable == NO_DRAWABLE || item.drawable >= last.objects.items.size()) continue;
    const Drawable& d = last.objects.items[item.drawable];
    if (d.thing.tag != Thing::Tag::Obj || !clickable(d)) continue;
    return d.thing.id;
  }
  return std::nullopt;
}

}  // namespace game::views::street
