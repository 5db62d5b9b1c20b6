#pragma once
// Tooltip areas of the organiser, registered in the registry attached to
// the frame being drawn (gfx::Frame::tips). Later areas lie above earlier
// ones.
#include <cstdint>
#include <span>
#include <string>

#include "game/gfx/frame.hpp"
#include "game/gfx/tip_areas.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/records.hpp"

namespace game::org_rec {

using RecTip = gfx::TipArea;

// Attaches `areas` to `f` while it lives, then what was attached before.
class TipsOn {
 public:
  TipsOn(gfx::Frame& f, gfx::TipAreas& areas) : f_(f), old_(f.tips) { f.tips = &areas; }
  ~TipsOn() { f_.tips = old_; }
  TipsOn(const TipsOn&) = delete;
  TipsOn& operator=(const TipsOn&) = delete;

 private:
  gfx::Frame& f_;
  gfx::TipAreas* old_;
};

std::uint64_t tips_mark(const gfx::Frame& f);
void tips_drop_since(const gfx::Frame& f, std::uint64_t mark);

// Each does nothing without a registry on the frame.
void tip_push(const gfx::Frame& f, const RecTip& area);
void tip_block(const gfx::Frame& f, const gfx::Rect& r);
void tip_push_text(const gfx::Frame& f, const gfx::Rect& r, std::int32_t anchor_x, std::int32_t anchor_y,
                   std::string text);
void tip_btn(const gfx::Frame& f, const Pair<BtnRec>& btn, const gfx::Rect& r, std::int32_t ox, std::int32_t oy);
void tip_text(const gfx::Frame& f, const Pair<TextRec>& box, std::int32_t ox, std::int32_t oy);
void tip_group(const gfx::Frame& f, const org_art::OrgArt& art, const Group& g, std::span<const gfx::Rect> rects,
               std::int32_t ox, std::int32_t oy);

}  // namespace game::org_rec
