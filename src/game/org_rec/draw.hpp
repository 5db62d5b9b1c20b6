#pragma once
// Drawing the organiser's layout records: pictures, buttons in a state,
// groups of like elements, and amounts centred in a box. The frame's 640
// flag picks the 800 record or its twin; rectangles are in the 800 space.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/records.hpp"

namespace game::org_rec {

namespace log_draws {
// TVN_ORG_DRAWS is present (any value, also empty); read once.
bool on();
std::string spr_line(std::uint8_t file, std::uint8_t sprite, std::int64_t x, std::int64_t y);
std::string btn_line(const BtnRec& b, std::uint8_t state, std::int64_t x, std::int64_t y);
std::string grp_line(const GroupHead& h, std::int64_t x, std::int64_t y, std::span<const std::uint8_t> states);
}  // namespace log_draws

gfx::Rect draw_spr(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& p, std::uint8_t delta,
                   std::int32_t ox, std::int32_t oy);
gfx::Rect draw_spr_pal(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& p, std::uint8_t delta,
                       std::int32_t ox, std::int32_t oy, const gfx::Colours& table);
// The trace line, then draw_btn_b4.
gfx::Rect draw_btn(gfx::Frame& f, const org_art::OrgArt& art, const Pair<BtnRec>& p, std::uint8_t state,
                   std::int32_t ox, std::int32_t oy);
// The state's sprite (2 for any larger state); registers its tooltip area.
gfx::Rect draw_btn_b4(gfx::Frame& f, const org_art::OrgArt& art, const Pair<BtnRec>& p, std::uint8_t state,
                      std::int32_t ox, std::int32_t oy);
// The background, then member k in states[k] (0, not drawn, when states is
// shorter); one rectangle per member; registers the members' areas.
std::vector<gfx::Rect> draw_group(gfx::Frame& f, const org_art::OrgArt& art, const Group& g,
                                  std::span<const std::uint8_t> states, std::int32_t ox, std::int32_t oy);
// The money sign and the digits of the amount (0 when negative), centred.
void draw_money(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& font, const Pair<Xy>& pos,
                const Pair<Xy>& size, std::int32_t ox, std::int32_t oy, std::int32_t amount);
// The digits of the value's magnitude, centred.
void draw_number(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& font, const Pair<Xy>& pos,
                 const Pair<Xy>& size, std::int32_t ox, std::int32_t oy, std::int32_t value);
// Glyphs `first + code` of a font record, centred in the box as the amounts are.
void draw_glyphs(gfx::Frame& f, const org_art::OrgArt& art, const Pair<SprRec>& font, const Pair<Xy>& pos,
                 const Pair<Xy>& size, std::int32_t ox, std::int32_t oy, const std::vector<std::uint8_t>& codes);
// Money in an explicit box of the 800 layout, placed at the origin plus the box.
void draw_money_at(gfx::Frame& f, const org_art::OrgArt& art, const SprRec& font, std::int32_t bx, std::int32_t by,
                   std::int32_t bw, std::int32_t bh, std::int32_t ox, std::int32_t oy, std::int32_t amount);

}  // namespace game::org_rec
