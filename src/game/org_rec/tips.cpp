/*
 * Turns organiser records into tooltip areas on the registry attached to the frame. Each area
 * joins a screen rectangle, an anchor point and the tip and help numbers, with 0 meaning none. The
 * record helpers pick the 800 record or its 640 twin by f.scaled640, and in 640 mode they ignore
 * the origin and leave the anchor in unscaled 640 coordinates. A caller can take a mark and later
 * drop the areas added after it.
 */
#include "game/org_rec/tips.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace game::org_rec {

namespace {

using gfx::wrap32;

void append(const gfx::Frame& f, const gfx::Rect& r, std::int64_t ax, std::int64_t ay, std::uint16_t tip,
            std::uint16_t help) {
  f.tips->areas.push_back({r.x, r.y, r.w, r.h, wrap32(ax), wrap32(ay), tip, help});
}

}  // namespace

std::uint64_t tips_mark(const gfx::Frame& f) { return f.tips ? f.tips->areas.size() : 0; }

// The size test keeps resize from growing the list when it is already shorter than the mark.
// Stored texts are not dropped.
void tips_drop_since(const gfx::Frame& f, std::uint64_t mark) {
  if (f.tips && f.tips->areas.size() >= mark) f.tips->areas.resize(static_cast<std::size_t>(mark));
}

void tip_push(const gfx::Frame& f, const RecTip& a) {
  if (f.tips && (a.tip != 0 || a.help != 0)) f.tips->areas.push_back(a);
}

// Adds an area with neither tip nor help, which tip_push would refuse. Lying above earlier areas,
// it covers them.
void tip_block(const gfx::Frame& f, const gfx::Rect& r) {
  if (f.tips) append(f, r, 0, 0, 0, 0);
}

void tip_push_text(const gfx::Frame& f, const gfx::Rect& r, std::int32_t ax, std::int32_t ay, std::string text) {
  if (!f.tips) return;
  std::vector<std::string>& texts = f.tips->texts;
  texts.push_back(std::move(text));
  const std::size_t n = texts.size() - 1;
  // From the 4097th text on, the number would wrap to the played game's own
  // tooltip numbers: no area.
  if (n >= 0x1000) return;
  // The first text gets 0xF000 and the 4096th 0xFFFF, the last 16-bit number.
  append(f, r, ax, ay, static_cast<std::uint16_t>(0xF000 + n), 0);
}

void tip_btn(const gfx::Frame& f, const Pair<BtnRec>& btn, const gfx::Rect& r, std::int32_t ox, std::int32_t oy) {
  if (!f.tips) return;
  const BtnRec& b = f.scaled640 ? btn.r640 : btn.r800;
  if (b.help == 0 && b.tip == 0) return;
  const std::int64_t ax = f.scaled640 ? std::int64_t{b.x} + 5 : std::int64_t{ox} + b.x + 5;
  const std::int64_t ay = f.scaled640 ? std::int64_t{b.y} - 10 : std::int64_t{oy} + b.y - 10;
  append(f, r, ax, ay, b.tip, b.help);
}

void tip_text(const gfx::Frame& f, const Pair<TextRec>& box, std::int32_t ox, std::int32_t oy) {
  if (!f.tips) return;
  const TextRec& t = f.scaled640 ? box.r640 : box.r800;
  if (t.help == 0 && t.tip == 0) return;
  if (!f.scaled640) {
    const std::int64_t x = std::int64_t{ox} + t.x, y = std::int64_t{oy} + t.y;
    append(f, {wrap32(x), wrap32(y), wrap32(std::int64_t{t.w} + 1), wrap32(std::int64_t{t.h} + 1)}, x, y + t.h + 5,
           t.tip, t.help);
    return;
  }
  const std::int32_t x = virt_640(t.x), y = virt_640(t.y);
  // The far edge is virt_640 of x + w + 1, matching the extra pixel of the 800 branch. With x 10
  // and w 20 the left edge is 53 >> 2 = 13, the right 158 >> 2 = 39, the width 26.
  const std::int64_t x1 = (5 * (std::int64_t{t.x} + t.w) + 8) >> 2, y1 = (5 * (std::int64_t{t.y} + t.h) + 8) >> 2;
  append(f, {x, y, wrap32(x1 - x), wrap32(y1 - y)}, t.x, std::int64_t{t.y} + t.h + 5, t.tip, t.help);
}

void tip_group(const gfx::Frame& f, const org_art::OrgArt& art, const Group& g, std::span<const gfx::Rect> rects,
               std::int32_t ox, std::int32_t oy) {
  if (!f.tips) return;
  const GroupHead& h = f.scaled640 ? g.h640 : g.h800;
  const std::vector<Xy>& list = f.scaled640 ? g.l640 : g.l800;
  const std::int64_t a = f.scaled640 ? std::int64_t{h.x} : std::int64_t{ox} + h.x;
  const std::int64_t b = f.scaled640 ? std::int64_t{h.y} : std::int64_t{oy} + h.y;
  if (h.tip == 0 && h.help == 0) return;
  std::int64_t w = 0, ht = 0;
  // The first member's state 1 sprite stands for the size of them all; without it the size stays
  // 0.
  if (const auto* s = art.find(h.file, h.first1)) {
    w = s->width;
    ht = s->height;
  }
  const std::size_t n = std::min(list.size(), rects.size());
  for (std::size_t k = 0; k < n; ++k) {
    const std::int64_t px = list[k].x, py = list[k].y;
    std::int64_t ax = a, ay = b;
    // The row of the coordinate table decides on which side of the member the tip is anchored; an
    // unlisted row keeps the group's own position.
    switch (h.list) {
      case 0:
      case 10: ax = a + w + 10, ay = b + ht / 2 + py; break;
      case 3:
      case 9: ax = a + px + w + 5, ay = b + py; break;
      case 4: ax = a + px, ay = b + ht + 5; break;
      case 5: ax = a - 45, ay = b + py; break;
      case 1:
      case 2:
      case 6:
      case 7:
      case 8: ax = a - 55, ay = b + py; break;
      default: break;
    }
    const auto kk = static_cast<std::uint16_t>(k);
    // Numbers run on from the head's: tip 100 gives the third member 102. A head number of 0 stays
    // 0 for the whole row.
    const std::uint16_t tip = h.tip ? static_cast<std::uint16_t>(h.tip + kk) : 0;
    const std::uint16_t help = h.help ? static_cast<std::uint16_t>(h.help + kk) : 0;
    if (tip == 0 && help == 0) continue;
    append(f, rects[k], ax, ay, tip, help);
  }
}

}  // namespace game::org_rec
