/*
 * Maps the records of the gangs page and its informer panel to their addresses in the executable.
 * Each struct holds the loaded records, and its Fields specialisation ties every member to a name
 * and an address. The two small functions at the end turn an attitude and a gang index into
 * positions in the stance arrays of DiplomacyPage.
 */
#pragma once
// Records of the organiser's gangs page (diplomacy) and its informer panel
// with the informer's offer box.
#include <array>
#include <optional>

#include "game/org_rec/hoodlist.hpp"

namespace game::org_rec {

// The informer panel with its five rows and report lines, followed by the offer box with its
// price, cash and two buttons.
struct SnitchRecs {
  SprPair informer_back, informer_frame;
  std::array<SprPair, 5> row_marks;
  std::array<BtnPair, 5> row_tips;
  std::array<SprPair, 5> ticks;
  SprPair report_frame;
  std::array<TextPair, 7> report_lines;
  SprPair offer_back;
  XyPair price_box_pos, price_box_size;
  SprPair price_digits, cash_label;
  XyPair cash_box_pos, cash_box_size;
  SprPair cash_digits, offer_frame;
  BtnPair accept, reject;

  static std::optional<SnitchRecs> load(Bytes exe);
  bool operator==(const SnitchRecs&) const = default;
};
template <>
struct Fields<SnitchRecs> {
  using S = SnitchRecs;
  static constexpr std::uint32_t origin = 0;
  // The number after an array's address is the distance in bytes between its elements.
  // report_lines starts at 0x7AEF7E with seven entries 20 bytes apart, so it ends at 0x7AF00A,
  // just where offer_back begins. The two digit fonts lie well below the other records.
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::informer_back, "informer_back", 0x7AEDF8},
      Field<S, SprPair>{&S::informer_frame, "informer_frame", 0x7AEDF2},
      Field<S, std::array<SprPair, 5>>{&S::row_marks, "row_marks", 0x7AEDFE, 14},
      Field<S, std::array<BtnPair, 5>>{&S::row_tips, "row_tips", 0x7AECE0, 14},
      Field<S, std::array<SprPair, 5>>{&S::ticks, "ticks", 0x7AEE62, 36},
      Field<S, SprPair>{&S::report_frame, "report_frame", 0x7AEF78},
      Field<S, std::array<TextPair, 7>>{&S::report_lines, "report_lines", 0x7AEF7E, 20},
      Field<S, SprPair>{&S::offer_back, "offer_back", 0x7AF00A},
      Field<S, XyPair>{&S::price_box_pos, "price_box_pos", 0x7AF02C},
      Field<S, XyPair>{&S::price_box_size, "price_box_size", 0x7AF030},
      Field<S, SprPair>{&S::price_digits, "price_digits", 0x7AAECA},
      Field<S, SprPair>{&S::cash_label, "cash_label", 0x7AF034},
      Field<S, XyPair>{&S::cash_box_pos, "cash_box_pos", 0x7AF03A},
      Field<S, XyPair>{&S::cash_box_size, "cash_box_size", 0x7AF03E},
      Field<S, SprPair>{&S::cash_digits, "cash_digits", 0x7AAEE6},
      Field<S, SprPair>{&S::offer_frame, "offer_frame", 0x7AF050},
      Field<S, BtnPair>{&S::accept, "accept", 0x7AF056},
      Field<S, BtnPair>{&S::reject, "reject", 0x7AF064},
  };
};

// Nests the informer's records as an optional, so the page can be held without them.
struct DiplomacyPage {
  SprPair background;
  Group gang_tabs, map_group;
  SprPair panel_back, portrait, leader_overlay, portrait_frame;
  TextPair text1, text2, text3, text4;
  SprPair offer_back_a, offer_back_b;
  std::array<BtnPair, 5> offers;
  std::array<SprPair, 5> stance_icons;
  std::array<std::array<SprPair, 5>, 4> stance_rows;  // row m in gang m's colours
  Group informer_tabs;
  std::optional<SnitchRecs> informer;

  static std::optional<DiplomacyPage> load(Bytes exe);
  bool operator==(const DiplomacyPage&) const = default;
};
template <>
struct Fields<DiplomacyPage> {
  using S = DiplomacyPage;
  // stance_rows has two distances: 6 bytes between icons and 30 between rows, five icons to a row.
  // Row 2, icon 3 is at 0x7AED44 + 60 + 18 = 0x7AED92. The informer entry has address 0 because
  // SnitchRecs lists full addresses itself.
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::background, "background", 0x7AEBD8},
      Field<S, Group>{&S::gang_tabs, "gang_tabs", 0x7AEBDE},
      Field<S, Group>{&S::map_group, "map_group", 0x7AEF28},
      Field<S, SprPair>{&S::panel_back, "panel_back", 0x7AEBEE},
      Field<S, SprPair>{&S::portrait, "portrait", 0x7AEBF4},
      Field<S, SprPair>{&S::leader_overlay, "leader_overlay", 0x7AEBF8},
      Field<S, SprPair>{&S::portrait_frame, "portrait_frame", 0x7AEBFE},
      Field<S, TextPair>{&S::text1, "text1", 0x7AEC04},
      Field<S, TextPair>{&S::text2, "text2", 0x7AEC18},
      Field<S, TextPair>{&S::text3, "text3", 0x7AEC2C},
      Field<S, TextPair>{&S::text4, "text4", 0x7AEC40},
      Field<S, SprPair>{&S::offer_back_a, "offer_back_a", 0x7AEC94},
      Field<S, SprPair>{&S::offer_back_b, "offer_back_b", 0x7AEC8E},
      Field<S, std::array<BtnPair, 5>>{&S::offers, "offers", 0x7AEC9A, 14},
      Field<S, std::array<SprPair, 5>>{&S::stance_icons, "stance_icons", 0x7AED26, 6},
      Field<S, std::array<std::array<SprPair, 5>, 4>>{&S::stance_rows, "stance_rows", 0x7AED44, 6, 30},
      Field<S, Group>{&S::informer_tabs, "informer_tabs", 0x7AEF38},
      Field<S, std::optional<SnitchRecs>>{&S::informer, "informer", 0},
  };
};

// The stance icon for an attitude byte: min(v, 4).
constexpr std::size_t stance_icon(std::uint8_t v) { return v < 4 ? v : 4; }
// The row of stance_rows for a gang index, and whether it is drawn through
// that gang's recoloured table (indexes of 4 and more use row 0).
struct StanceRow {
  // Index into stance_rows, from 0 to 3.
  std::size_t row = 0;
  // True when the row's own colours are not the gang's, so the caller must draw with that gang's
  // table.
  bool recoloured = false;
};
// Gang 2 gives row 2 in its own colours; gang 6 gives row 0 with recoloured set.
constexpr StanceRow stance_row(std::uint8_t gang) { return gang < 4 ? StanceRow{gang, false} : StanceRow{0, true}; }

}  // namespace game::org_rec
