#pragma once
// The shared art's fonts and sheets and the organiser's two art sets of the
// synthetic installation, with their shapes for the tests that read them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/spr.hpp"

namespace synth::fonts {
struct Style;
}

namespace synth::art {

// A sprite table (.spr) holding these sprites, each with its own pixel block.
std::vector<std::uint8_t> spr_file(const std::vector<formats::spr::Sprite>& sprites);

// The frame sheet (Graphics/Sprites.spr), 60 sprites: the window frame's
// pieces, each with no offset (top-left corners 0, 16, 17, 18: 68 x 21 with
// two, two, one and no title buttons; top-right corner 1: 36 x 21; title bar
// 2: 32 x 21; left and right edges 3, 4: 4 x 32; bottom corners 5, 6: 36 x 36,
// clear inside; bottom edge 7: 32 x 4), so the borders are 4, 4, 21, 4. Every
// other sprite i is (1 + 7i % 40) x (1 + 5i % 40), centred above its point.
std::vector<formats::spr::Sprite> frame_sheet();

// The installation's fonts: the text font (Graphics/TextFont.spr), the
// 800 interface font, the tooltip font and the newspaper's headline, title
// and leader fonts, drawn from Liberation (fonts.hpp); empty when the
// typeface cannot be had.
enum class Font : std::uint8_t { Text, Interface, Tooltip, Headline, Title, Leader };
// The first of the organiser palette's 32 greys, dark to light.
inline constexpr std::uint8_t ORG_GREY = 0;
std::vector<formats::spr::Sprite> font(Font f);
// The boxes' buttons (Graphics/Buttons.spr), 64 x 20 each in the shared
// palette, every even sprite a button with its word and the next one the
// same pressed: 0 Back, 2 Next, 4 Cancel, 6 Yes, 8 No, 10 OK, 12 Retry, 14
// Close, then numbered ones.
std::vector<formats::spr::Sprite> box_buttons();
const fonts::Style& font_style(Font f);
std::vector<formats::spr::Sprite> text_font();

// Sheet files of an organiser art set, by sheet number.
inline constexpr std::array<std::string_view, 30> ORG_SHEETS = {
    "LieutenantsLeftScreen.spr", "LieutenantsLeftScreen1.spr", "LieutenantsRightScreen.spr",
    "LieutenantsRightScreen1.spr", "MapScreen.spr", "ClipboardScreen.spr", "ClipboardScreen1.spr",
    "OrderScreen.spr", "OrderScreen1.spr", "LawyerLeftScreen.spr", "LawyerLeftScreen1.spr",
    "LawyerRightScreen.spr", "LawyerRightScreen1.spr", "AccountantLeftScreen.spr", "AccountantLeftScreen1.spr",
    "AccountantRightScreen.spr", "SP_Resources.spr", "SP_Resources1.spr", "NewsScreen.spr", "NewsScreen1.spr",
    "GraphScreen.spr", "GraphScreen1.spr", "SaveAndLoad.spr", "SaveAndLoad1.spr", "DiplomacyScreen.spr",
    "DiplomacyScreen1.spr", "ClipboardB.spr", "MoneyClip.spr", "PageBottom.spr", "ClipboardC.spr"};
// Sprites per organiser sheet. Sheets 0 and 2 begin with the tab strips
// (sprite 0, four tabs with their pages' names) and their raised tabs (1 to
// 4, 84 x 46), sheets 1 and 3 with the leaves of the pages (345 x 500);
// every other sprite i of sheet s is a button (28 + 4 ((3s + i) % 8)) x
// (16 + 2 (i % 3)) in its sheet's colour showing its number, with offsets
// (i % 3 - 1, i % 2). The 640 set's are four fifths of the size.
inline constexpr std::size_t ORG_SHEET_SPRITES = 40;
// The options page's sheet (SaveAndLoad.spr) holds pictures up to number 68.
inline constexpr std::size_t OPTIONS_SHEET = 22, OPTIONS_SHEET_SPRITES = 70;
formats::spr::Sprite org_sprite(std::size_t sheet, std::size_t index, bool small);
// How many pictures an organiser sheet holds.
std::size_t org_sheet_size(std::size_t sheet);
// The organiser's colour table (the palette of its pictures): ramps of 32
// shades, dark to light, of grey (from 0), paper, blue, green, red, gold,
// wood and teal.
std::array<std::uint32_t, 256> org_palette();
// The book ("Newspaper.bmp", two leaves on a desk) or the desk alone
// ("Newspaper1024.bmp"), as an 8-bit bitmap file.
std::vector<std::uint8_t> org_bitmap(unsigned width, unsigned height, bool desk);
// The clipboard's sheet (ClipboardScreen.spr) holds one picture more after
// the others: the board, an opaque panel with a border, four fifths of its
// size in the 640 set.
inline constexpr std::size_t CLIP_SHEET = 5, CLIP_BOARD = 40;
// The map sheet (MapScreen.spr) ends with the street and help buttons'
// pictures, each plain, lit and pressed (80 x 22).
inline constexpr std::uint8_t FOOT_SHEET = 4, FOOT_STREET = 40, FOOT_HELP = 43;
std::vector<formats::spr::Sprite> foot_buttons(bool small);
inline constexpr std::uint16_t CLIP_BOARD_W = 360, CLIP_BOARD_H = 440;
formats::spr::Sprite clip_board(bool small);

}  // namespace synth::art
