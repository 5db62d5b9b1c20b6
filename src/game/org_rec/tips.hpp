#pragma once
// Tooltip areas of the organiser: a per-thread registry, open while one
// organiser frame is drawn. Later areas lie above earlier ones.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/records.hpp"

namespace game::org_rec {

struct RecTip {
  std::int32_t x = 0, y = 0, w = 0, h = 0;  // 800 drawing space
  std::int32_t anchor_x = 0, anchor_y = 0;  // where the tooltip box goes
  std::uint16_t tip = 0;   // 0: none; 0xF000 + n: text n of the frame
  std::uint16_t help = 0;  // 0: none

  bool operator==(const RecTip&) const = default;
};

// The areas of this frame (none while closed) and its texts.
extern thread_local std::optional<std::vector<RecTip>> TIPS;
extern thread_local std::vector<std::string> TIP_TEXTS;

void tips_begin();
std::vector<RecTip> tips_end();
std::vector<std::string> tip_texts_take();
std::uint64_t tips_mark();
void tips_drop_since(std::uint64_t mark);

// Each does nothing while the registry is closed.
void tip_push(const RecTip& area);
void tip_block(const gfx::Rect& r);
void tip_push_text(const gfx::Rect& r, std::int32_t anchor_x, std::int32_t anchor_y, std::string text);
void tip_btn(const gfx::Frame& f, const Pair<BtnRec>& btn, const gfx::Rect& r, std::int32_t ox, std::int32_t oy);
void tip_text(const gfx::Frame& f, const Pair<TextRec>& box, std::int32_t ox, std::int32_t oy);
void tip_group(const gfx::Frame& f, const org_art::OrgArt& art, const Group& g, std::span<const gfx::Rect> rects,
               std::int32_t ox, std::int32_t oy);

}  // namespace game::org_rec
