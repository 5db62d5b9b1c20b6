/*
 * Ties the members of four plain record structs to the executable addresses they are read from.
 * Each struct has a Fields specialisation listing member pointer, name and 800-layout address, and
 * its load() hands that table to load_set, so the exe bytes go in and a filled struct or nothing
 * comes out. Pair, Group and NumBox members hold both layouts, and the reader picks one while
 * drawing. A new member needs a row in its table too, since the struct alone carries no address.
 */
#pragma once
// Records of the organiser's resources page (its two halves and the groups
// above them) and the records the organiser frame draws on every page.
#include <array>
#include <optional>

#include "game/org_rec/hoodlist.hpp"

namespace game::org_rec {

struct ResLeft {
  SprPair back_weapons;
  std::array<SprPair, 6> weapon_icons;
  std::array<BtnPair, 6> weapon_btns;
  // Each box brings its own size, unlike ResRight, where one size serves all the counts.
  std::array<NumBox, 6> weapon_nums;
  SprPair digits, back_vehicles;
  std::array<SprPair, 3> vehicle_icons;
  std::array<BtnPair, 3> vehicle_btns;
  std::array<NumBox, 3> vehicle_nums;

  static std::optional<ResLeft> load(Bytes exe);
  bool operator==(const ResLeft&) const = default;
};
// The table is found by type: load_set<ResLeft> takes its addresses from this specialisation.
template <>
struct Fields<ResLeft> {
  using S = ResLeft;
  // The last number of an array row is the step between elements: weapon icon 2 lies at 0x7AE6E6 +
  // 2 * 28 = 0x7AE71E. Icons and buttons alternate, each button 14 bytes after its icon, hence the
  // step of 28 for both. The weapon number boxes need listed addresses because the digits record
  // at 0x7AE796 sits between the first and the second: the first gap is 22 bytes, the others 8.
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::back_weapons, "back_weapons", 0x7AE6E0},
      Field<S, std::array<SprPair, 6>>{&S::weapon_icons, "weapon_icons", 0x7AE6E6, 28},
      Field<S, std::array<BtnPair, 6>>{&S::weapon_btns, "weapon_btns", 0x7AE6F4, 28},
      FieldAt<S, std::array<NumBox, 6>, 6>{
          &S::weapon_nums, "weapon_nums", {0x7AE78E, 0x7AE7A4, 0x7AE7AC, 0x7AE7B4, 0x7AE7BC, 0x7AE7C4}},
      Field<S, SprPair>{&S::digits, "digits", 0x7AE796},
      Field<S, SprPair>{&S::back_vehicles, "back_vehicles", 0x7AE7CC},
      Field<S, std::array<SprPair, 3>>{&S::vehicle_icons, "vehicle_icons", 0x7AE7D2, 14},
      Field<S, std::array<BtnPair, 3>>{&S::vehicle_btns, "vehicle_btns", 0x7AE7FC, 14},
      FieldAt<S, std::array<NumBox, 3>, 3>{&S::vehicle_nums, "vehicle_nums", {0x7AE826, 0x7AE82E, 0x7AE836}},
  };
};

struct ResRight {
  // Read from the address that BldPayRecs uses for pay_digits, a record that has no 640 twin.
  SprPair price_digits;  // one resolution, held as both variants
  SprPair back_weapons;
  std::array<SprPair, 6> weapon_icons;
  std::array<BtnPair, 6> weapon_btns;
  std::array<XyPair, 6> weapon_num_pos;
  // Lies 4 bytes after the first weapon position (0x7AE4C4 + 4 = 0x7AE4C8), so it is the first
  // box's size applied to the others.
  XyPair num_size;  // every stock count's box
  SprPair digits, back_vehicles;
  std::array<SprPair, 3> vehicle_icons;
  std::array<BtnPair, 3> vehicle_btns;
  std::array<XyPair, 3> vehicle_num_pos;
  // Index 0 and index 1 here match the same index in market_back, so a market's buttons and
  // backdrop are picked with one number.
  std::array<BtnPair, 2> market_open, market_close;  // weapons, vehicles
  std::array<SprPair, 2> market_back;
  // The index is the weapon kind and not the order in the executable: kind 0 is the fourth record
  // (0x7AE540), kind 1 the first (0x7AE516).
  std::array<BtnPair, 6> market_weapon_btns;  // by weapon kind
  std::array<BtnPair, 3> market_vehicle_btns;
  SprPair deal_back;
  std::array<BtnPair, 2> deal_deco;
  XyPair price_box_pos, price_box_size;
  SprPair cash_label;
  XyPair cash_box_pos, cash_box_size;
  SprPair cash_digits, deal_top;
  BtnPair deal_accept, deal_reject;

  static std::optional<ResRight> load(Bytes exe);
  bool operator==(const ResRight&) const = default;
};
template <>
struct Fields<ResRight> {
  using S = ResRight;
  // Listed addresses are taken in index order, so sorting those of market_weapon_btns would give
  // buttons to the wrong weapon kinds. The two markets' records lie far apart, at 0x7AE502 and
  // 0x7AE67C for market_open, which is why they are listed and not stepped.
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::price_digits, "price_digits", 0x7A5A92, 0, 0, true},
      Field<S, SprPair>{&S::back_weapons, "back_weapons", 0x7AE416},
      Field<S, std::array<SprPair, 6>>{&S::weapon_icons, "weapon_icons", 0x7AE41C, 28},
      Field<S, std::array<BtnPair, 6>>{&S::weapon_btns, "weapon_btns", 0x7AE42A, 28},
      FieldAt<S, std::array<XyPair, 6>, 6>{
          &S::weapon_num_pos, "weapon_num_pos", {0x7AE4C4, 0x7AE4DA, 0x7AE4E2, 0x7AE4EA, 0x7AE4F2, 0x7AE4FA}},
      Field<S, XyPair>{&S::num_size, "num_size", 0x7AE4C8},
      Field<S, SprPair>{&S::digits, "digits", 0x7AE4CC},
      Field<S, SprPair>{&S::back_vehicles, "back_vehicles", 0x7AE5FC},
      Field<S, std::array<SprPair, 3>>{&S::vehicle_icons, "vehicle_icons", 0x7AE602, 14},
      Field<S, std::array<BtnPair, 3>>{&S::vehicle_btns, "vehicle_btns", 0x7AE652, 14},
      Field<S, std::array<XyPair, 3>>{&S::vehicle_num_pos, "vehicle_num_pos", 0x7AE63A, 8},
      FieldAt<S, std::array<BtnPair, 2>, 2>{&S::market_open, "market_open", {0x7AE502, 0x7AE67C}},
      FieldAt<S, std::array<BtnPair, 2>, 2>{&S::market_close, "market_close", {0x7AE5E0, 0x7AE6BA}},
      FieldAt<S, std::array<SprPair, 2>, 2>{&S::market_back, "market_back", {0x7AE510, 0x7AE68A}},
      FieldAt<S, std::array<BtnPair, 6>, 6>{&S::market_weapon_btns,
                                            "market_weapon_btns",
                                            {0x7AE540, 0x7AE516, 0x7AE532, 0x7AE524, 0x7AE55C, 0x7AE54E}},
      Field<S, std::array<BtnPair, 3>>{&S::market_vehicle_btns, "market_vehicle_btns", 0x7AE690, 14},
      Field<S, SprPair>{&S::deal_back, "deal_back", 0x7AE56A},
      FieldAt<S, std::array<BtnPair, 2>, 2>{&S::deal_deco, "deal_deco", {0x7AE570, 0x7AE57E}},
      Field<S, XyPair>{&S::price_box_pos, "price_box_pos", 0x7AE58C},
      Field<S, XyPair>{&S::price_box_size, "price_box_size", 0x7AE590},
      Field<S, SprPair>{&S::cash_label, "cash_label", 0x7AE594},
      Field<S, XyPair>{&S::cash_box_pos, "cash_box_pos", 0x7AE59A},
      Field<S, XyPair>{&S::cash_box_size, "cash_box_size", 0x7AE59E},
      Field<S, SprPair>{&S::cash_digits, "cash_digits", 0x7AE5A2},
      Field<S, SprPair>{&S::deal_top, "deal_top", 0x7AE5B0},
      Field<S, BtnPair>{&S::deal_accept, "deal_accept", 0x7AE5B6},
      Field<S, BtnPair>{&S::deal_reject, "deal_reject", 0x7AE5C4},
  };
};

// Its head is loaded a second time from the address in Common, so the two copies are equal but
// independent.
struct ResTop {
  Group head;  // the same record as Common's page_group_a
  Group res_group;
  BtnPair res_btn;
  Group modes;

  static std::optional<ResTop> load(Bytes exe);
  bool operator==(const ResTop&) const = default;
};
template <>
struct Fields<ResTop> {
  using S = ResTop;
  static constexpr auto list = std::tuple{
      Field<S, Group>{&S::head, "head", 0x7AA7B0},
      Field<S, Group>{&S::res_group, "res_group", 0x7AAF9A},
      Field<S, BtnPair>{&S::res_btn, "res_btn", 0x7AAFCA},
      Field<S, Group>{&S::modes, "modes", 0x7AAFD8},
  };
};

struct Common {
  Group page_group_a, page_group_b;
  BtnPair streets_btn, help_btn;
  // The one optional member among these structs: test it before use.
  std::optional<Group> card_group;

  static std::optional<Common> load(Bytes exe);
  bool operator==(const Common&) const = default;
};
template <>
struct Fields<Common> {
  using S = Common;
  // The two buttons are neighbours: 0x7AB15E plus the 14 bytes of a button record gives 0x7AB16C.
  static constexpr auto list = std::tuple{
      Field<S, Group>{&S::page_group_a, "page_group_a", 0x7AA7B0},
      Field<S, Group>{&S::page_group_b, "page_group_b", 0x7AB000},
      Field<S, BtnPair>{&S::streets_btn, "streets_btn", 0x7AB15E},
      Field<S, BtnPair>{&S::help_btn, "help_btn", 0x7AB16C},
      Field<S, std::optional<Group>>{&S::card_group, "card_group", 0x7AB2BA},
  };
};

}  // namespace game::org_rec
