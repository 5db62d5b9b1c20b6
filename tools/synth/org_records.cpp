// Layout records of the organiser in the synthetic executable.
#include "synth/org_records.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "synth/art.hpp"
#include "synth/install.hpp"
#include "synth/org_design.hpp"
#include "synth/pe.hpp"

namespace synth::org_records {

namespace {

constexpr std::uint32_t TWIN = 19696;
// The accountant's clipboard tabs and, in orders mode, the audit order
// button in their place, at the foot of the page below the finance sheet.
constexpr std::uint32_t ACC_TABS = 0x7AD758 + 0x1DE, ACC_AUDIT = 0x7AD758 + 0x1EE;
constexpr std::array<std::int32_t, 2> ACC_TABS_AT = {40, 505};
constexpr std::uint32_t LABELS = 0x7AF600;
// The lawyer's crimes and legal list on the left page below the report
// tabs, clear of the map panel whose marks it shows: background, paging
// buttons and the five rows.
constexpr std::uint32_t LAW_LIST = 0x7ACEE8;
constexpr std::array<std::array<std::int32_t, 3>, 8> LAW_LIST_AT = {{
    {0x1AA, 30, 456}, {0x1B0, 300, 540}, {0x1BE, 330, 540}, {0x1F6, 40, 462},
    {0x20A, 40, 476}, {0x21E, 40, 490}, {0x232, 40, 504}, {0x246, 40, 518},
}};
// The accountant's portrait on the left page below the finance sheet's
// captions, clear of the business sheet on the right.
constexpr std::uint32_t ACC_PORTRAIT = 0x7AD758 + 28;
constexpr std::array<std::int32_t, 2> ACC_PORTRAIT_AT = {300, 460};
// The official card on the right half of the page, clear of the clipboard
// board on the left: picture, portrait, frame, the four texts, the button.
constexpr std::uint32_t OFFICIAL = 0x7AD758;
constexpr std::array<std::array<std::int32_t, 3>, 8> OFFICIAL_AT = {{
    {556, 450, 90}, {562, 470, 110}, {566, 466, 106}, {572, 570, 120},
    {592, 570, 145}, {612, 570, 180}, {632, 570, 205}, {652, 570, 240},
}};

// Addresses as the layout tables print them: the first record, how many,
// how far apart, and for rows of records how many rows how far apart.
struct Run {
  Kind kind;
  std::uint32_t va;
  std::uint32_t count = 1, step = 0, rows = 1, row_step = 0;
};

// Group heads: coordinate row, members (800, 640).
struct GroupShape {
  std::uint8_t row, count800, count640;
};

// The clipboard window on the board over the left half of the page: the
// tab strip and the sub-list strip as two stairs side by side at the top,
// the mode pair and the close button right of them, the eleven rows below
// with their marks at their left, the scroll buttons at their right and the
// typed search under them.
constexpr std::uint32_t CLIP = 0x7AC8E0;
constexpr std::uint8_t CLIP_SHEET = art::CLIP_SHEET;
constexpr std::int32_t CLIP_ROWS_X = 46, CLIP_ROWS_Y = 250, CLIP_ROW_STEP = 22;
// The sub strips of each mode's tabs, by their sub-lists; mode 2 has none.
constexpr std::array<std::uint8_t, 8> CLIP_SUBS_0 = {7, 3, 1, 7, 4, 1, 4, 3};
constexpr std::array<std::uint8_t, 7> CLIP_SUBS_1 = {8, 8, 8, 6, 7, 7, 7}, CLIP_SUBS_3 = {6, 3, 7, 4, 1, 4, 3};

std::map<std::uint32_t, GroupShape> clip_groups() {
  std::map<std::uint32_t, GroupShape> m = {
      {CLIP + 0x00C, {2, 2, 2}},  {CLIP + 0x01C, {0, 8, 8}}, {CLIP + 0x0AC, {0, 7, 7}},
      {CLIP + 0x1AC, {0, 2, 2}},  {CLIP + 0x12C, {0, 7, 7}},
  };
  for (std::uint32_t t = 0; t < CLIP_SUBS_0.size(); ++t) m.emplace(CLIP + 0x02C + 16 * t, GroupShape{1, CLIP_SUBS_0[t], CLIP_SUBS_0[t]});
  for (std::uint32_t t = 0; t < CLIP_SUBS_1.size(); ++t) {
    m.emplace(CLIP + 0x0BC + 16 * t, GroupShape{1, CLIP_SUBS_1[t], CLIP_SUBS_1[t]});
    m.emplace(CLIP + 0x13C + 16 * t, GroupShape{1, CLIP_SUBS_3[t], CLIP_SUBS_3[t]});
  }
  return m;
}

struct ClipPlace {
  std::int32_t x, y, w = 0, h = 0;
  std::uint8_t sprite = 0;
};
// Where a clipboard record stands in the 800 layout; none for the others.
std::optional<ClipPlace> clip_place(std::uint32_t va) {
  if (va < CLIP || va >= CLIP + 0x362) return std::nullopt;
  const std::uint32_t off = va - CLIP;
  if (off == 0x000) return ClipPlace{20, 80, 0, 0, art::CLIP_BOARD};
  if (off == 0x006) return ClipPlace{28, 86, 0, 0, 1};
  if (off == 0x00C) return ClipPlace{290, 84};
  if (off == 0x01C || off == 0x0AC || off == 0x1AC || off == 0x12C) return ClipPlace{24, 84};
  if (off >= 0x02C && off < 0x1AC) return ClipPlace{124, 84};
  if (off == 0x1CC) return ClipPlace{356, 86, 0, 0, 2};
  if (off == 0x1DA) return ClipPlace{320, CLIP_ROWS_Y, 0, 0, 5};
  if (off == 0x1E8) return ClipPlace{320, CLIP_ROWS_Y + CLIP_ROW_STEP * 10, 0, 0, 8};
  // The search box: at most 24 characters, hit 240 pixels wide.
  if (off == 0x1F6) return ClipPlace{CLIP_ROWS_X, CLIP_ROWS_Y + CLIP_ROW_STEP * 11 + 8, 24, 240};
  if (off >= 0x202 && off < 0x2DE)
    return ClipPlace{CLIP_ROWS_X, CLIP_ROWS_Y + CLIP_ROW_STEP * static_cast<std::int32_t>((off - 0x202) / 20), 250, 15};
  if (off >= 0x2DE) {
    const std::uint32_t i = (off - (off >= 0x320 ? 0x320 : 0x2DE)) / 6;
    return ClipPlace{28, CLIP_ROWS_Y + 6 + CLIP_ROW_STEP * static_cast<std::int32_t>(i), 0, 0,
                     static_cast<std::uint8_t>(off >= 0x320 ? 11 : 12)};
  }
  return std::nullopt;
}

const std::map<std::uint32_t, GroupShape>& groups() {
  static const std::map<std::uint32_t, GroupShape> g = {
      {0x7AA7B0, {0, 10, 10}}, {0x7AAE10, {4, 6, 6}},  {0x7AAF9A, {5, 6, 6}}, {0x7AAFD8, {6, 3, 3}},
      {0x7AB000, {10, 4, 4}},  {0x7AB2BA, {7, 3, 3}},  {0x7ABD6E, {1, 11, 11}}, {0x7AC728, {2, 3, 3}},
      {0x7AEBDE, {3, 8, 7}},   {0x7AEF28, {8, 1, 1}},  {0x7AEF38, {9, 3, 3}},
      {0x7AC7F8, {2, 3, 3}},   {0x7AC808, {1, 10, 10}},
      {0x7AD038, {4, 6, 6}},   {0x7AD048, {10, 4, 4}},  {0x7AD54A, {1, 11, 11}},
      {0x7AC8E0 + 444, {4, 5, 5}},
      {ACC_TABS, {4, 5, 5}},   {ACC_AUDIT, {8, 1, 1}},
  };
  static const std::map<std::uint32_t, GroupShape> all = [&] {
    std::map<std::uint32_t, GroupShape> m = g;
    for (const auto& [va, shape] : clip_groups()) m.emplace(va, shape);
    return m;
  }();
  return all;
}
constexpr std::array<std::array<std::uint32_t, 2>, 11> ROWS = {{
    {0x7AB2D0, 0x7AB2E8}, {0x7AB300, 0x7AB320}, {0x7AB340, 0x7AB358}, {0x7AB370, 0x7AB388},
    {0x7AB3A0, 0x7AB3B0}, {0x7AB3E8, 0x7AB3F8}, {0x7AB408, 0x7AB418}, {0x7AB3C8, 0x7AB3D8},
    {0x7AB438, 0x7AB43C}, {0x7AB440, 0x7AB448}, {0x7AB450, 0x7AB458},
}};
// The item pictures of the resources page: first record, first number,
// step between records, count.
constexpr std::array<std::array<std::uint32_t, 4>, 4> PICTURE_NUMBERS = {{
    {0x7AE6E6, 233, 28, 6}, {0x7AE7D2, 233, 14, 3}, {0x7AE41C, 245, 28, 6}, {0x7AE602, 245, 14, 3},
}};
constexpr std::array<std::uint8_t, 11> ROW_ROOM = {12, 16, 12, 12, 8, 8, 8, 8, 2, 4, 4};

std::vector<Run> runs() {
  using K = Kind;
  std::vector<Run> v;
  // Hood list page: four cards 214 bytes apart.
  for (std::uint32_t c = 0; c < 4; ++c) {
    const std::uint32_t d = 214 * c;
    for (Run r : {Run{K::Spr, 0x7AB466}, {K::Spr, 0x7AB46C}, {K::Spr, 0x7AB472}, {K::Text, 0x7AB476},
                  {K::Text, 0x7AB48A}, {K::Text, 0x7AB49E}, {K::Spr, 0x7AB4B2, 5, 6}, {K::Spr, 0x7AB4D0, 5, 6},
                  {K::Spr, 0x7AB4F6}, {K::Spr, 0x7AB4FC}, {K::Spr, 0x7AB508}, {K::Text, 0x7AB514},
                  {K::Text, 0x7AB528}}) {
      r.va += d;
      v.push_back(r);
    }
  }
  v.insert(v.end(), {{K::Caption, 0x7AB914, 11, 24}, {K::Spr, 0x7ABA1C, 5, 6, 11, 60}, {K::Spr, 0x7ABA3A, 5, 6, 11, 60},
                     {K::Spr, 0x7AB460}, {K::Spr, 0x7AB90E}, {K::Btn, 0x7ABCBE, 5, 14}, {K::Group, 0x7ABD6E},
                     {K::Btn, 0x7ABD7E}, {K::Btn, 0x7ABD92}, {K::Btn, 0x7ABDA0}, {K::Spr, 0x7ABD28}, {K::Btn, 0x7ABD2E},
                     {K::Btn, 0x7ABD3C}, {K::Xy, 0x7ABD4A}, {K::Xy, 0x7ABD4E}, {K::Spr, 0x7ABD1A}, {K::Spr, 0x7ABD52},
                     {K::Xy, 0x7ABD58}, {K::Xy, 0x7ABD5C}, {K::Spr, 0x7ABD60}});
  // Recruit page.
  for (std::uint32_t c = 0; c < 4; ++c) {
    const std::uint32_t d = 214 * c;
    for (Run r : {Run{K::Spr, 0x7ABDEE}, {K::Spr, 0x7ABDF4}, {K::Spr, 0x7ABDFA}, {K::Text, 0x7ABDFE},
                  {K::Text, 0x7ABE12}, {K::Text, 0x7ABE26}, {K::Spr, 0x7ABE90}, {K::Spr, 0x7ABE96},
                  {K::Text, 0x7ABEB0}}) {
      r.va += d;
      v.push_back(r);
    }
  }
  v.insert(v.end(), {{K::Caption, 0x7AC29C, 11, 24}, {K::Spr, 0x7AC3A4, 5, 6, 11, 60}, {K::Spr, 0x7AC3C2, 5, 6, 11, 60},
                     {K::Spr, 0x7ABDE8}, {K::Spr, 0x7AC296}, {K::Btn, 0x7AC662}, {K::Btn, 0x7AC670}, {K::Btn, 0x7AC67E},
                     {K::Btn, 0x7AC68C}, {K::Btn, 0x7AC69A}, {K::Btn, 0x7AC714}, {K::Group, 0x7AC728},
                     {K::Btn, 0x7AC738}, {K::Btn, 0x7AC746}, {K::Btn, 0x7AC78C}});
  // Diplomacy page and informer.
  v.insert(v.end(), {{K::Spr, 0x7AEBD8}, {K::Group, 0x7AEBDE}, {K::Group, 0x7AEF28}, {K::Spr, 0x7AEBEE},
                     {K::Spr, 0x7AEBF4}, {K::Spr, 0x7AEBF8}, {K::Spr, 0x7AEBFE}, {K::Text, 0x7AEC04},
                     {K::Text, 0x7AEC18}, {K::Text, 0x7AEC2C}, {K::Text, 0x7AEC40}, {K::Spr, 0x7AEC94},
                     {K::Spr, 0x7AEC8E}, {K::Btn, 0x7AEC9A, 5, 14}, {K::Spr, 0x7AED26, 5, 6},
                     {K::Spr, 0x7AED44, 5, 6, 4, 30}, {K::Group, 0x7AEF38}});
  v.insert(v.end(), {{K::Spr, 0x7AEDF8}, {K::Spr, 0x7AEDF2}, {K::Spr, 0x7AEDFE, 5, 14}, {K::Btn, 0x7AECE0, 5, 14},
                     {K::Spr, 0x7AEE62, 5, 36}, {K::Spr, 0x7AEF78}, {K::Text, 0x7AEF7E, 7, 20}, {K::Spr, 0x7AF00A},
                     {K::Xy, 0x7AF02C}, {K::Xy, 0x7AF030}, {K::Spr, 0x7AAECA}, {K::Spr, 0x7AF034}, {K::Xy, 0x7AF03A},
                     {K::Xy, 0x7AF03E}, {K::Spr, 0x7AAEE6}, {K::Spr, 0x7AF050}, {K::Btn, 0x7AF056},
                     {K::Btn, 0x7AF064}});
  // Lieutenant page.
  v.insert(v.end(), {{K::Spr, 0x7AA7C6}, {K::Spr, 0x7AA7CC}, {K::Spr, 0x7AA7D0}, {K::Spr, 0x7AA840},
                     {K::Text, 0x7AA7E4}, {K::Text, 0x7AA7F8}, {K::Text, 0x7AA80C}, {K::Text, 0x7AA846},
                     {K::Text, 0x7AA85A}, {K::Spr, 0x7AA7D6}, {K::Spr, 0x7AA86E}, {K::Xy, 0x7AA87C, 3, 4},
                     {K::Xy, 0x7AA888, 3, 4}, {K::Btn, 0x7AA894, 5, 14}, {K::Spr, 0x7AA8DA},
                     {K::Caption, 0x7AA8E0, 11, 24}, {K::Spr, 0x7AA9E8, 5, 6, 11, 60},
                     {K::Spr, 0x7AA9E8 + 30, 5, 6, 11, 60}});
  v.insert(v.end(), {{K::Spr, 0x7AAD3E}, {K::Spr, 0x7AAD44}, {K::Spr, 0x7AAD48}, {K::Text, 0x7AAD4E},
                     {K::Text, 0x7AAD62}, {K::Text, 0x7AAD76}, {K::Spr, 0x7AAD8A}, {K::Text, 0x7AAD90},
                     {K::Text, 0x7AADA4}, {K::Btn, 0x7AADB8, 5, 14}, {K::Spr, 0x7AADFE}, {K::Spr, 0x7AAE04}});
  v.insert(v.end(), {{K::Spr, 0x7AB010}, {K::Btn, 0x7AB016}, {K::Btn, 0x7AB024}, {K::Xy, 0x7AB032}, {K::Xy, 0x7AAEC6},
                     {K::Spr, 0x7AB03A}, {K::Spr, 0x7AB048}, {K::Xy, 0x7AB04E}, {K::Xy, 0x7AB052}, {K::Spr, 0x7AB056}});
  v.insert(v.end(), {{K::Spr, 0x7AB086}, {K::Btn, 0x7AB08C}, {K::Btn, 0x7AB09A}, {K::Xy, 0x7AB0A8}, {K::Xy, 0x7AAF3C},
                     {K::Spr, 0x7AB0B0}, {K::Xy, 0x7AB0B6}, {K::Xy, 0x7AB0BA}, {K::Spr, 0x7AB0BE}});
  v.insert(v.end(), {{K::Group, 0x7AAE10}, {K::Spr, 0x7AAE20, 8, 14}, {K::Btn, 0x7AAC7C}, {K::Text, 0x7AAC8A, 9, 20}});
  // Staff cards: the accountant's, then the lawyer's.
  v.insert(v.end(), {{K::Spr, 0x7AD768}, {K::Spr, 0x7AD76E}, {K::Spr, 0x7AD774}, {K::Spr, 0x7AD790}, {K::Spr, 0x7AD796},
                     {K::Spr, 0x7AD7F6}, {K::Text, 0x7AD7BA}, {K::Text, 0x7AD7CE}, {K::Text, 0x7AD7E2},
                     {K::Text, 0x7AD810}, {K::Text, 0x7AD7FC}, {K::Btn, 0x7AD824, 4, 14}, {K::Spr, 0x7AD7A4},
                     {K::Xy, 0x7AD7B2}, {K::Xy, 0x7AD7B6}, {K::Spr, 0x7AD77E}, {K::Spr, 0x7AD784},
                     {K::Spr, 0x7AD85C, 5, 6}, {K::Spr, 0x7AD87A, 5, 6}});
  v.insert(v.end(), {{K::Spr, 0x7ACEF8}, {K::Spr, 0x7ACEFE}, {K::Spr, 0x7ACF04}, {K::Spr, 0x7ACF1A}, {K::Spr, 0x7ACF20},
                     {K::Spr, 0x7ACF80}, {K::Text, 0x7ACF44}, {K::Text, 0x7ACF58}, {K::Text, 0x7ACF6C},
                     {K::Text, 0x7ACF9A}, {K::Text, 0x7ACF86}, {K::Btn, 0x7ACFAE, 3, 14}, {K::Btn, 0x7AD01C},
                     {K::Btn, 0x7AD02A}, {K::Spr, 0x7ACF2E}, {K::Xy, 0x7ACF3C}, {K::Xy, 0x7ACF40}, {K::Spr, 0x7ACF08},
                     {K::Spr, 0x7ACF0E}, {K::Spr, 0x7ACFD8, 5, 6}, {K::Spr, 0x7ACFF6, 5, 6}});
  // Accountant page: page buttons, tax window, audit window, official card.
  constexpr std::uint32_t A = 0x7AD758, B = 0x7ADFB0, C = 0x7AC7F0;
  v.insert(v.end(), {{K::Btn, A + 450}, {K::Btn, A + 464}, {K::Caption, 0x7ADA40, 8, 24}, {K::Text, A + 936, 8, 20},
                     {K::Caption, A + 680}, {K::Text, A + 704}, {K::Spr, A + 666}, {K::Spr, A + 724},
                     {K::Btn, A + 730}, {K::Spr, A + 32}, {K::Group, ACC_TABS}, {K::Group, ACC_AUDIT}, {K::Caption, A + 1264, 3, 24}, {K::Spr, A + 1238, 4, 6},
                     {K::Text, A + 1336, 3, 20}, {K::Text, A + 1132}, {K::Text, A + 1152}, {K::Text, A + 1218},
                     {K::Text, A + 1198}, {K::Spr, A + 1102}, {K::Spr, A + 1106}, {K::Spr, A + 556},
                     {K::Spr, A + 562}, {K::Spr, A + 566}, {K::Text, A + 572, 4, 20}, {K::Btn, A + 652}});
  // Its finance panel, map panel and pay editor.
  v.insert(v.end(), {{K::Spr, B + 44}, {K::Btn, B + 244}, {K::Spr, B + 284}, {K::Spr, B + 258}, {K::Text, B + 264},
                     {K::Spr, B + 1108}, {K::Spr, B + 1114}, {K::Text, B + 712}, {K::Group, C + 8},
                     {K::Group, C + 24}, {K::Btn, C + 40}, {K::Spr, B + 50}, {K::Btn, B + 56}, {K::Btn, B + 70},
                     {K::Xy, B + 84}, {K::Xy, B + 88}, {K::Spr, B + 92}, {K::Spr, B + 182}, {K::Xy, B + 188},
                     {K::Xy, B + 192}, {K::Spr, B + 196}});
  for (std::uint32_t o : {292, 316, 360, 404, 448, 512, 556, 600, 732, 776, 908, 932, 976, 1020, 820, 864, 1064, 644, 688})
    v.push_back({K::Caption, B + o});
  for (std::uint32_t o : {340, 384, 428, 472, 492, 536, 580, 624, 756, 800, 956, 1000, 1044, 844, 888, 1088, 668})
    v.push_back({K::Text, B + o});
  // The building window's pay editor: single records.
  v.insert(v.end(), {{K::SprSingle, 0x7A5A68}, {K::BtnSingle, 0x7A5A6E}, {K::BtnSingle, 0x7A5A7C},
                     {K::XySingle, 0x7A5A8A}, {K::XySingle, 0x7A5A8E}, {K::SprSingle, 0x7A5A92},
                     {K::SprSingle, 0x7A5AA0}, {K::XySingle, 0x7A5AA6}, {K::XySingle, 0x7A5AAA},
                     {K::SprSingle, 0x7A5AAE}});
  // Resources page, left half.
  v.insert(v.end(), {{K::Spr, 0x7AE6E0}, {K::Spr, 0x7AE6E6, 6, 28}, {K::Btn, 0x7AE6F4, 6, 28}});
  for (std::uint32_t a : {0x7AE78E, 0x7AE7A4, 0x7AE7AC, 0x7AE7B4, 0x7AE7BC, 0x7AE7C4}) v.insert(v.end(), {{K::Xy, a}, {K::Xy, a + 4}});
  v.insert(v.end(), {{K::Spr, 0x7AE796}, {K::Spr, 0x7AE7CC}, {K::Spr, 0x7AE7D2, 3, 14}, {K::Btn, 0x7AE7FC, 3, 14}});
  for (std::uint32_t a : {0x7AE826, 0x7AE82E, 0x7AE836}) v.insert(v.end(), {{K::Xy, a}, {K::Xy, a + 4}});
  // Right half.
  v.insert(v.end(), {{K::Spr, 0x7AE416}, {K::Spr, 0x7AE41C, 6, 28}, {K::Btn, 0x7AE42A, 6, 28}});
  for (std::uint32_t a : {0x7AE4C4, 0x7AE4DA, 0x7AE4E2, 0x7AE4EA, 0x7AE4F2, 0x7AE4FA}) v.push_back({K::Xy, a});
  v.insert(v.end(), {{K::Xy, 0x7AE4C8}, {K::Spr, 0x7AE4CC}, {K::Spr, 0x7AE5FC}, {K::Spr, 0x7AE602, 3, 14},
                     {K::Btn, 0x7AE652, 3, 14}, {K::Xy, 0x7AE63A, 3, 8}, {K::Btn, 0x7AE502}, {K::Btn, 0x7AE67C},
                     {K::Btn, 0x7AE5E0}, {K::Btn, 0x7AE6BA}, {K::Spr, 0x7AE510}, {K::Spr, 0x7AE68A}});
  for (std::uint32_t a : {0x7AE540, 0x7AE516, 0x7AE532, 0x7AE524, 0x7AE55C, 0x7AE54E}) v.push_back({K::Btn, a});
  v.insert(v.end(), {{K::Btn, 0x7AE690, 3, 14}, {K::Spr, 0x7AE56A}, {K::Btn, 0x7AE570}, {K::Btn, 0x7AE57E},
                     {K::Xy, 0x7AE58C}, {K::Xy, 0x7AE590}, {K::Spr, 0x7AE594}, {K::Xy, 0x7AE59A}, {K::Xy, 0x7AE59E},
                     {K::Spr, 0x7AE5A2}, {K::Spr, 0x7AE5B0}, {K::Btn, 0x7AE5B6}, {K::Btn, 0x7AE5C4}});
  // Lawyer page: most-wanted and candidate boxes, keys, crime and case
  // panels, the wage editor.
  constexpr std::uint32_t LA = 0x7ACEE8, LB = 0x7AD460;
  v.insert(v.end(), {{K::Spr, LB + 250, 6, 84}, {K::Spr, LB + 254, 6, 84}, {K::Text, LB + 266, 3, 20, 6, 84}});
  for (std::uint32_t a : {602u, 686u, 756u, 826u, 896u, 966u}) {
    const std::uint32_t b = a == 602 ? 636 : a + 34, c = b + 4, d = a == 602 ? 658 : a + 42;
    v.insert(v.end(), {{K::Spr, LA + a}, {K::Spr, LA + a + 4, 3, 12}, {K::Xy, LA + b}, {K::Xy, LA + c},
                       {K::Text, LA + d}});
  }
  v.insert(v.end(), {{K::Group, LA + 0x150}, {K::Group, LA + 0x160}, {K::Btn, LB + 0xC8}, {K::Spr, LB},
                     {K::Group, LB + 0xEA}, {K::Spr, LA + 0x1AA}, {K::Btn, LA + 0x1B0}, {K::Btn, LA + 0x1BE},
                     {K::Text, LA + 0x1F6, 5, 20}, {K::Spr, LA + 0x284}, {K::Spr, LA + 0x44E}, {K::Btn, LA + 0x454},
                     {K::Btn, LA + 0x462}, {K::Text, LA + 0x470, 3, 20}, {K::Spr, LB + 6}, {K::Btn, LB + 0xC},
                     {K::Btn, LB + 0x1A}, {K::Xy, LB + 0x28}, {K::Xy, LB + 0x2C}, {K::Spr, LB + 0x30},
                     {K::Spr, LB + 0x8A}, {K::Xy, LB + 0x90}, {K::Xy, LB + 0x94}, {K::Spr, LB + 0x98}});
  // Groups and buttons above the pages; the frame's common records.
  v.insert(v.end(), {{K::Group, 0x7AA7B0}, {K::Group, 0x7AAF9A}, {K::Btn, 0x7AAFCA}, {K::Group, 0x7AAFD8},
                     {K::Group, 0x7AB000}, {K::Btn, 0x7AB15E}, {K::Btn, 0x7AB16C}, {K::Group, 0x7AB2BA}});
  // The resources page's third drop-zone column.
  v.push_back({K::Btn, 0x7AB0EE});
  // The job card's two tables: pictures, buttons, the four text rows.
  for (std::uint32_t t : {0x7ACC48u, 0x7ACC48u + 260}) {
    if (t == 0x7ACC48u) v.push_back({K::Spr, t});
    // The men digits' record is read both as a picture and as a button.
    v.insert(v.end(), {{K::Spr, t + 6}, {K::Btn, t + 12, 6, 14}, {K::Btn, t + 96},
                       {K::Btn, t + 110, 2, 14}, {K::Btn, t + 152}, {K::Text, t + 166, 4, 20}});
  }
  // The business card: its tab strip, front panel, cost panel and level row.
  v.insert(v.end(), {{K::Group, 0x7AC8E0 + 444}, {K::Spr, 0x7AB000 + 378}, {K::Btn, 0x7AB000 + 384, 10, 14},
                     {K::Text, 0x7AB000 + 538, 8, 20}, {K::Spr, 0x7ACC48 + 506}, {K::Xy, 0x7ACC48 + 540, 2, 4},
                     {K::Spr, 0x7ACC48 + 548}, {K::Xy, 0x7ACC48 + 568, 2, 4}, {K::Spr, 0x7ACC48 + 576},
                     {K::Spr, 0x7ACC48 + 624}, {K::Btn, 0x7ACC48 + 638, 2, 14}});
  // The clipboard window.
  v.insert(v.end(), {{K::Spr, CLIP}, {K::Spr, CLIP + 0x006}, {K::Btn, CLIP + 0x1CC, 3, 14}, {K::Text, CLIP + 0x1F6},
                     {K::Text, CLIP + 0x202, 11, 20}, {K::Spr, CLIP + 0x2DE, 22, 6}});
  for (const auto& [va, shape] : clip_groups()) v.push_back({K::Group, va});
  return v;
}

std::uint32_t length(Kind k) {
  switch (k) {
    case Kind::Xy:
    case Kind::XySingle: return 4;
    case Kind::Spr:
    case Kind::SprSingle: return 6;
    case Kind::Btn:
    case Kind::BtnSingle: return 14;
    case Kind::Text: return 20;
    case Kind::Group: return 16;
    case Kind::Caption: return 24;
  }
  return 0;
}

std::size_t caption_index(std::uint32_t va) {
  std::size_t n = 0;
  for (const Rec& r : records()) {
    if (r.va == va) return n;
    if (r.kind == Kind::Caption) ++n;
  }
  return n;
}

struct Out {
  std::vector<std::uint8_t> b;
  void u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void i16(std::int32_t v) { u16(static_cast<std::uint16_t>(v)); }
};

std::vector<std::uint8_t> bytes_of(const Rec& r, bool twin) {
  const Value v = value(r, twin);
  Out o;
  o.i16(v.x);
  o.i16(v.y);
  switch (r.kind) {
    case Kind::Xy:
    case Kind::XySingle: break;
    case Kind::Spr:
    case Kind::SprSingle:
      o.u8(v.file);
      o.u8(v.sprite);
      break;
    case Kind::Btn:
    case Kind::BtnSingle:
      o.u8(v.file);
      for (auto s : v.sprites) o.u8(s);
      o.u16(v.w8);
      o.u16(v.help);
      o.u16(v.tip);
      break;
    case Kind::Text:
    case Kind::Caption:
      o.u16(static_cast<unsigned>(v.w));
      o.u16(static_cast<unsigned>(v.h));
      o.u8(v.ink);
      for (auto c : v.b9) o.u8(c);
      o.u8(v.b12);
      o.u8(v.b13);
      o.u16(0xEEEE);
      o.u16(v.help);
      o.u16(v.tip);
      if (r.kind == Kind::Caption && !twin) {
        const std::uint32_t at = LABELS + 40 * static_cast<std::uint32_t>(caption_index(r.va));
        o.u16(at & 0xFFFF);
        o.u16(at >> 16);
      }
      break;
    case Kind::Group:
      for (auto c : {v.list, v.file, v.bg, v.first1, v.first2, v.count}) o.u8(c);
      o.u16(v.w10);
      o.u16(v.help);
      o.u16(v.tip);
      break;
  }
  return o.b;
}

// The lieutenant tabs stand in the bottom left corner, clear of the map
// panel; their x is also the first of the resources page's drop-zone
// columns, so it lies left of the second (the page tab group's x, 96).
constexpr std::uint32_t LT_TABS = 0x7AAE10;
constexpr std::uint32_t PAGE_TABS_LEFT = 0x7AA7B0, PAGE_TABS_RIGHT = 0x7AB000, MODE_BUTTONS = 0x7AAFD8;
// The street button and the help button: record, x, first picture.
constexpr std::array<std::tuple<std::uint32_t, std::int32_t, std::uint8_t>, 2> FOOT_BUTTONS = {{
    {0x7AB15E, 630, art::FOOT_STREET}, {0x7AB16C, 540, art::FOOT_HELP}}};
constexpr std::int32_t FOOT_Y = 550;
constexpr std::array<std::int32_t, 2> LT_TABS_AT = {30, 470};

// The finance sheet's texts stand as a sheet across the accountant page:
// a caption column wide enough for the longest label at either size and an
// amount column, one line per step, the risk word on the last line and the
// week below it.
std::optional<std::array<std::int32_t, 4>> sheet_box(std::uint32_t va) {
  constexpr std::uint32_t B = 0x7ADFB0;
  constexpr std::int32_t X0 = 30, X1 = 470, Y0 = 60, STEP = 20;
  constexpr std::array<std::uint32_t, 19> CAPS = {292, 316, 360, 404, 448, 512, 556, 600, 732, 776,
                                                  908, 932, 976, 1020, 820, 864, 1064, 644, 688};
  constexpr std::array<std::uint32_t, 17> VALS = {340, 384, 428, 472, 492, 536, 580, 624, 756,
                                                  800, 956, 1000, 1044, 844, 888, 1088, 668};
  // The line of each caption and amount (amount 4 shares caption 4).
  constexpr std::array<std::int32_t, 19> CAP_LINE = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  constexpr std::array<std::int32_t, 17> VAL_LINE = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18};
  for (std::size_t i = 0; i < CAPS.size(); ++i)
    if (va == B + CAPS[i]) return std::array<std::int32_t, 4>{X0, Y0 + STEP * CAP_LINE[i], X1 - X0 - 10, 14};
  for (std::size_t i = 0; i < VALS.size(); ++i)
    if (va == B + VALS[i]) return std::array<std::int32_t, 4>{X1, Y0 + STEP * VAL_LINE[i], 110, 14};
  if (va == B + 712) return std::array<std::int32_t, 4>{X1, Y0 + STEP * 19, 110, 14};
  if (va == B + 264) return std::array<std::int32_t, 4>{X0, Y0 + STEP * 21, 200, 14};
  return std::nullopt;
}

// The slot list's records: name i at 444 + 20 i, date i at 684 + 20 i and
// the title at 310 from the options page's base.
bool write_slot_list(PeImage& exe) {
  bool ok = true;
  for (bool twin : {false, true}) {
    const auto fit = [twin](std::int32_t v) { return twin ? v * 4 / 5 : v; };
    const std::uint32_t base = OPTIONS_BASE - (twin ? TWIN : 0);
    for (std::uint32_t i = 0; i < 12; ++i)
      for (const auto& [off, box] : {std::pair{444u, SLOT_NAME_BOX}, {684u, SLOT_DATE_BOX}}) {
        Out o;
        o.i16(fit(box[0]));
        o.i16(fit(box[1] + static_cast<std::int32_t>(SLOT_ROW_STEP * i)));
        o.u16(static_cast<unsigned>(fit(box[2])));
        o.u16(static_cast<unsigned>(fit(box[3])));
        o.u8(SLOT_INKS[0]);
        o.u8(SLOT_INKS[1]);
        o.u8(SLOT_INKS[2]);
        o.u8(0);
        for (int k = 0; k < 8; ++k) o.u8(0);  // no help, no tooltip
        ok = exe.put(base + off + 20 * i, o.b) && ok;
      }
    Out t;
    t.i16(fit(SLOT_TITLE_AT[0]));
    t.i16(fit(SLOT_TITLE_AT[1]));
    t.u8(SLOT_TITLE_SHEET);
    t.u8(SLOT_TITLE_SPRITE);
    ok = exe.put(base + 310, t.b) && ok;
  }
  return ok;
}

// The sound panels' records: knobs at 412 and 418, the knobs' travel at 302,
// the track rows at 944 + 20 i.
bool write_sound_panels(PeImage& exe) {
  bool ok = true;
  for (bool twin : {false, true}) {
    const auto fit = [twin](std::int32_t v) { return twin ? v * 4 / 5 : v; };
    const std::uint32_t base = OPTIONS_BASE - (twin ? TWIN : 0);
    for (std::uint32_t k = 0; k < 2; ++k) {
      Out o;
      o.i16(fit(KNOB_AT[k][0]));
      o.i16(fit(KNOB_AT[k][1]));
      o.u8(22);
      o.u8(KNOB_SPRITE);
      ok = exe.put(base + 412 + 6 * k, o.b) && ok;
    }
    Out t;
    t.u16(static_cast<unsigned>(fit(KNOB_TRAVEL)));
    ok = exe.put(base + 302, t.b) && ok;
    for (std::uint32_t i = 0; i < 4; ++i) {
      Out o;
      o.i16(fit(TRACK_BOX[0]));
      o.i16(fit(TRACK_BOX[1] + static_cast<std::int32_t>(TRACK_ROW_STEP * i)));
      o.u16(static_cast<unsigned>(fit(TRACK_BOX[2])));
      o.u16(static_cast<unsigned>(fit(TRACK_BOX[3])));
      for (std::uint8_t b : {SLOT_INKS[0], SLOT_INKS[1], SLOT_INKS[2], std::uint8_t{0}}) o.u8(b);
      for (int k = 0; k < 8; ++k) o.u8(0);
      ok = exe.put(base + 944 + 20 * i, o.b) && ok;
    }
  }
  return ok;
}

}  // namespace

const std::vector<Rec>& records() {
  static const std::vector<Rec> all = [] {
    std::map<std::uint32_t, Kind> at;
    for (const Run& r : runs())
      for (std::uint32_t k = 0; k < r.rows; ++k)
        for (std::uint32_t j = 0; j < r.count; ++j) at.emplace(r.va + k * r.row_step + j * r.step, r.kind);
    std::vector<Rec> out;
    for (auto it = at.begin(); it != at.end(); ++it) {
      auto next = std::next(it);
      const bool whole = next == at.end() || next->first >= it->first + length(it->second);
      out.push_back({it->first, it->second, whole});
    }
    return out;
  }();
  return all;
}

// The business card's front-panel rows stand in a column below the map
// panel, clear of the lieutenants page's other texts.
std::optional<std::array<std::int32_t, 4>> front_row_box(std::uint32_t va) {
  constexpr std::uint32_t B = 0x7AB000 + 538;
  if (va < B || va >= B + 8 * 20 || (va - B) % 20 != 0) return std::nullopt;
  return std::array<std::int32_t, 4>{590, 490 + 13 * static_cast<std::int32_t>((va - B) / 20), 180, 12};
}

namespace {

Value designed(const Rec& r, const org_design::Place& p0, bool twin) {
  const bool text = r.kind == Kind::Text || r.kind == Kind::Caption;
  const org_design::Place p = twin ? org_design::twin_of(p0, text) : p0;
  Value v;
  v.x = p.x, v.y = p.y, v.w = p.w, v.h = p.h;
  v.file = p.file, v.sprite = p.sprite, v.sprites = p.sprites;
  v.help = p.help, v.tip = p.tip;
  v.ink = p.ink, v.b9 = p.b9, v.b12 = p.b12, v.b13 = p.b13;
  v.list = p.list, v.bg = p.bg, v.first1 = p.first1, v.first2 = p.first2, v.count = p.count;
  if (r.kind == Kind::Group) v.sprite = p.bg;
  // The search box's record ends 12 bytes into the first row's: its last
  // bytes are the row's place and sizes in the same layout.
  if (r.va == CLIP + 0x1F6) {
    const Value row = value({CLIP + 0x202, Kind::Text, true}, twin);
    v.b12 = static_cast<std::uint8_t>(row.x & 0xFF);
    v.b13 = static_cast<std::uint8_t>((row.x >> 8) & 0xFF);
    v.help = static_cast<std::uint16_t>(row.w);
    v.tip = static_cast<std::uint16_t>(row.h);
  }
  return v;
}

}  // namespace

Value value(const Rec& r, bool twin) {
  const std::uint32_t a = r.va;
  if (const auto& places = org_design::design().places; places.contains(a)) return designed(r, places.at(a), twin);
  Value v;
  v.x = 20 + static_cast<std::int32_t>(a * 37 % 700);
  v.y = 12 + static_cast<std::int32_t>(a * 53 % 560);
  v.w = 30 + static_cast<std::int32_t>(a % 150);
  v.h = 8 + static_cast<std::int32_t>(a % 24);
  if (const auto box = sheet_box(a)) std::tie(v.x, v.y, v.w, v.h) = std::tuple(box->at(0), box->at(1), box->at(2), box->at(3));
  if (const auto box = front_row_box(a)) std::tie(v.x, v.y, v.w, v.h) = std::tuple(box->at(0), box->at(1), box->at(2), box->at(3));
  if (a == ACC_TABS || a == ACC_AUDIT) std::tie(v.x, v.y) = std::tuple(ACC_TABS_AT[0], ACC_TABS_AT[1]);
  if (a == LT_TABS) std::tie(v.x, v.y) = std::tuple(LT_TABS_AT[0], LT_TABS_AT[1]);
  // The street and help buttons at the foot of the right-hand page, with
  // pictures of their own.
  for (const auto& [va, x, first] : FOOT_BUTTONS)
    if (a == va) std::tie(v.x, v.y) = std::tuple(x, FOOT_Y);
  // The tab strips' records: where the 640 layout draws the strips.
  if (a == PAGE_TABS_LEFT) std::tie(v.x, v.y) = std::tuple(51, 0);
  // The mode buttons above the left page's cards, clear of the map panel.
  if (a == MODE_BUTTONS) std::tie(v.x, v.y) = std::tuple(250, 52);
  if (a == PAGE_TABS_RIGHT) std::tie(v.x, v.y) = std::tuple(408, 0);
  if (a == ACC_PORTRAIT) std::tie(v.x, v.y) = std::tuple(ACC_PORTRAIT_AT[0], ACC_PORTRAIT_AT[1]);
  for (const auto& [off, x, y] : LAW_LIST_AT)
    if (a == LAW_LIST + static_cast<std::uint32_t>(off)) std::tie(v.x, v.y) = std::tuple(x, y);
  for (const auto& [off, x, y] : OFFICIAL_AT)
    if (a == OFFICIAL + static_cast<std::uint32_t>(off)) std::tie(v.x, v.y) = std::tuple(x, y);
  const std::optional<ClipPlace> clip = clip_place(a);
  if (clip) std::tie(v.x, v.y, v.w, v.h) = std::tuple(clip->x, clip->y, clip->w, clip->h);
  if (twin) {
    v.x = v.x * 4 / 5;
    v.y = v.y * 4 / 5;
    // The search box's first size is a count of characters.
    if (clip && a != CLIP + 0x1F6) v.w = v.w * 4 / 5;
    if (clip) v.h = v.h * 4 / 5;
  }
  v.file = static_cast<std::uint8_t>((a >> 1) % 28);
  v.sprite = static_cast<std::uint8_t>((a >> 2) % 37);
  // The tab strips' sheets begin with the strips and their raised tabs,
  // which name pages: other records take the numbered buttons after them.
  const bool tab_sheet = v.file == 0 || v.file == 2;
  if (tab_sheet && v.sprite <= 4) v.sprite = static_cast<std::uint8_t>(v.sprite + 5);
  v.sprites = {v.sprite, static_cast<std::uint8_t>(v.sprite + 1), static_cast<std::uint8_t>(v.sprite + 2)};
  v.w8 = static_cast<std::uint16_t>(a & 0xFFFF);
  v.help = a % 5 == 0 ? 0 : static_cast<std::uint16_t>(a % 300 + 1);
  v.tip = a % 7 == 0 ? 0 : static_cast<std::uint16_t>(a % 400 + 1);
  // A dark shade of one of the organiser palette's ramps.
  v.ink = static_cast<std::uint8_t>(32 * (a % 8) + a % 5);
  v.b9 = {static_cast<std::uint8_t>(a % 3), static_cast<std::uint8_t>(a % 5), static_cast<std::uint8_t>(a % 7)};
  v.b12 = static_cast<std::uint8_t>(a % 11);
  v.b13 = static_cast<std::uint8_t>(a % 13);
  if (r.kind == Kind::Group) {
    const GroupShape& g = groups().at(a);
    v.list = g.row;
    v.count = twin ? g.count640 : g.count800;
    v.bg = v.sprite;
    v.first1 = tab_sheet ? 5 : 3;
    v.first2 = 20;
    v.w10 = static_cast<std::uint16_t>(a >> 4);
    v.help = g.row % 2 ? 0 : static_cast<std::uint16_t>(200 + g.row);
    v.tip = static_cast<std::uint16_t>(100 + g.row);
  }
  for (const auto& [va, x, first] : FOOT_BUTTONS)
    if (a == va) {
      v.file = art::FOOT_SHEET;
      v.sprite = first;
      v.sprites = {first, static_cast<std::uint8_t>(first + 1), static_cast<std::uint8_t>(first + 2)};
    }
  if (clip) {
    v.file = CLIP_SHEET;
    if (r.kind != Kind::Group) v.sprite = clip->sprite;
    v.sprites = {v.sprite, static_cast<std::uint8_t>(v.sprite + 1), static_cast<std::uint8_t>(v.sprite + 2)};
    // Rows: plain, hovered and highlighted inks, and no help or tooltip.
    if (r.kind == Kind::Text) {
      v.ink = 56;
      v.b9 = {0, 160, 0};
      v.b12 = 96;
      v.help = 0;
      v.tip = 0;
    }
    // Strips: tabs, sub-lists and modes each with their own cells.
    // The first row's record begins 12 bytes into the search box's.
    if (a == CLIP + 0x1F6) {
      const Value row = value({CLIP + 0x202, Kind::Text, true}, twin);
      v.b12 = static_cast<std::uint8_t>(row.x & 0xFF);
      v.b13 = static_cast<std::uint8_t>((row.x >> 8) & 0xFF);
      v.help = static_cast<std::uint16_t>(row.w);
      v.tip = static_cast<std::uint16_t>(row.h);
    }
    if (r.kind == Kind::Group) {
      const std::uint32_t off = a - CLIP;
      const bool sub = off >= 0x02C && off < 0x1AC && off != 0x0AC && off != 0x12C;
      v.bg = 0;
      v.first1 = off == 0x00C ? 36 : sub ? 19 : 1;
      v.first2 = off == 0x00C ? 38 : sub ? 28 : 10;
    }
  }
  return v;
}

std::array<std::int32_t, 2> coord(std::uint8_t row, std::size_t k, bool twin) {
  const auto kk = static_cast<std::int32_t>(k);
  if (const auto& rows = org_design::design().rows; row < rows.size() && k < rows[row].size()) {
    const auto c = rows[row][k];
    return twin ? std::array<std::int32_t, 2>{c[0] * 4 / 5, c[1] * 4 / 5} : c;
  }
  // Rows 0 and 10 place the tab strips' four tabs side by side, as the
  // strips' pictures show them.
  if ((row == 0 || row == 10) && k < 4) return {twin ? 67 * kk + 1 : 84 * kk + 1, 0};
  // Row 6: the people pages' three mode buttons in a row.
  if (row == 6 && k < 3) return {twin ? 51 * kk : 64 * kk, 0};
  if (twin) return {8 + 24 * kk + row, 4 + 16 * kk};
  return {10 + 30 * kk + row, 5 + 20 * kk};
}

std::string label(std::uint32_t va) {
  // The skill rows of the hood, recruit and lieutenant cards.
  static constexpr std::array<std::string_view, 11> SKILLS = {
      "Overall", "Pistols", "Rifles", "Machine guns", "Fists", "Knives", "Arson", "Bombs", "Intimidation", "Driving",
      "Stealth"};
  // The accountant's books, in the order of their records: each names the
  // figure the page shows beside it.
  static constexpr std::array<std::uint32_t, 19> FINANCE = {292, 316, 360, 404, 448, 512, 556, 600, 732, 776,
                                                            908, 932, 976, 1020, 820, 864, 1064, 644, 688};
  static constexpr std::array<std::string_view, 19> FINANCE_LABELS = {
      "Income this week", "Legal businesses", "Illegal businesses", "Property sold", "Total income", "Profit",
      "Tax due", "Tax paid", "Profit after tax", "Cash in hand", "Spending this week", "Wages", "Bribes",
      "Running costs", "Property", "Net worth", "Other charges", "Hidden income", "Risk of an audit"};
  static constexpr std::array<std::string_view, 8> WEEKS = {"This week",   "Last week",   "2 weeks ago", "3 weeks ago",
                                                            "4 weeks ago", "5 weeks ago", "6 weeks ago", "7 weeks ago"};
  static constexpr std::array<std::string_view, 3> AUDIT = {"Takings", "Hidden", "Declared"};
  for (std::uint32_t base : {0x7AB914u, 0x7AC29Cu, 0x7AA8E0u})
    if (va >= base && va < base + 11 * 24 && (va - base) % 24 == 0) return std::string(SKILLS[(va - base) / 24]);
  for (std::size_t k = 0; k < FINANCE.size(); ++k)
    if (va == 0x7ADFB0 + FINANCE[k]) return std::string(FINANCE_LABELS[k]);
  if (va >= 0x7ADA40 && va < 0x7ADA40 + 8 * 24) return std::string(WEEKS[(va - 0x7ADA40) / 24]);
  if (va == 0x7AD758 + 680) return "Tax the accountant kept back";
  if (va >= 0x7AD758 + 1264 && va < 0x7AD758 + 1264 + 3 * 24) return std::string(AUDIT[(va - 0x7AD758 - 1264) / 24]);
  return "Caption " + std::to_string(caption_index(va));
}

bool write(PeImage& exe) {
  bool ok = true;
  for (bool twin : {false, true})
    for (const Rec& r : records()) {
      const bool single = r.kind == Kind::SprSingle || r.kind == Kind::BtnSingle || r.kind == Kind::XySingle;
      if (twin && single) continue;
      ok = exe.put(twin ? r.va - TWIN : r.va, bytes_of(r, twin)) && ok;
      if (r.kind == Kind::Caption && !twin) {
        const std::string l = label(r.va);
        std::vector<std::uint8_t> z(40, 0);
        std::copy(l.begin(), l.end(), z.begin());
        ok = exe.put(LABELS + 40 * static_cast<std::uint32_t>(caption_index(r.va)), z) && ok;
      }
    }
  for (std::uint8_t row = 0; row < ROWS.size(); ++row)
    for (bool twin : {false, true})
      for (std::size_t k = 0; k < ROW_ROOM[row]; ++k) {
        const auto c = coord(row, k, twin);
        for (int axis = 0; axis < 2; ++axis) {
          Out o;
          o.u16(static_cast<unsigned>(c[static_cast<std::size_t>(axis)]));
          ok = exe.put(ROWS[row][static_cast<std::size_t>(axis)] - (twin ? TWIN : 0) + 2 * static_cast<std::uint32_t>(k), o.b) && ok;
        }
      }
  for (auto [va, rect] : {std::pair{EDGE_800, EDGE_800_RECT}, {EDGE_640, EDGE_640_RECT},
                          {ACC_MAP_800, ACC_MAP_800_RECT}, {ACC_MAP_640, ACC_MAP_640_RECT}}) {
    Out o;
    for (auto v : rect) o.i16(v);
    ok = exe.put(va, o.b) && ok;
  }
  ok = write_slot_list(exe) && ok;
  ok = write_sound_panels(exe) && ok;
  // The resources page's item pictures, read again as buttons, carry their
  // picture numbers in the button's first word: two numbers per kind.
  for (const auto& [base, first, step, count] : PICTURE_NUMBERS)
    for (std::uint32_t k = 0; k < count; ++k)
      for (bool twin : {false, true}) {
        Out o;
        o.u16(first + 2 * k);
        ok = exe.put(base + k * step + 8 - (twin ? TWIN : 0), o.b) && ok;
      }
  return ok;
}

}  // namespace synth::org_records

namespace synth {

void write_org_records(Install& in) {
  if (!org_records::write(in.exe)) in.error = "organiser records: an address lies outside the executable's sections";
}

}  // namespace synth
