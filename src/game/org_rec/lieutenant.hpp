/*
 * Maps the lieutenant page's records to their addresses, in sets that load separately. LtCard,
 * LtHoodCard and LtTabs have one table each, while LtPayEd has two tables for one type, so the
 * same editor code can serve the lieutenant and the hood. PipRow and the pair aliases come from
 * the hood list page. The tables give no origin, so these sets can be walked on their own but not
 * nested as an element of another set's table.
 */
#pragma once
// Records of the organiser's lieutenant page: the lieutenant's card, the
// selected hood's card, the two pay editors and the lieutenant tabs.
#include <array>
#include <optional>
#include <vector>

#include "game/org_rec/hoodlist.hpp"

namespace game::org_rec {

struct LtCard {
  SprPair back, portrait, inset, wage_box;
  TextPair name1, name2, name3, demand_text, wage_text;
  SprPair meter, num_digits;
  // Parallel arrays: box k is num_pos[k] with num_size[k]. The three sizes follow the three
  // positions, 0x7AA87C + 3 * 4 = 0x7AA888.
  std::array<XyPair, 3> num_pos, num_size;
  std::array<BtnPair, 5> actions;  // Sack, Kill, LtDemote, SkillsMode, LtPay
  SprPair list_back;
  std::array<Caption, 11> captions;
  // Each row is a nested set of 60 bytes: half[3] of row 2 is read at 0x7AA9E8 + 2 * 60 + 30 + 3 *
  // 6 = 0x7AAA90.
  std::array<PipRow, 11> pips;

  static std::optional<LtCard> load(Bytes exe);
  bool operator==(const LtCard&) const = default;
};
template <>
struct Fields<LtCard> {
  using S = LtCard;
  // The portrait is 4 bytes before the inset but reads 6, so its last two bytes are the inset's x
  // and only its position is its own.
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::back, "back", 0x7AA7C6},
      Field<S, SprPair>{&S::portrait, "portrait", 0x7AA7CC},
      Field<S, SprPair>{&S::inset, "inset", 0x7AA7D0},
      Field<S, SprPair>{&S::wage_box, "wage_box", 0x7AA840},
      Field<S, TextPair>{&S::name1, "name1", 0x7AA7E4},
      Field<S, TextPair>{&S::name2, "name2", 0x7AA7F8},
      Field<S, TextPair>{&S::name3, "name3", 0x7AA80C},
      Field<S, TextPair>{&S::demand_text, "demand_text", 0x7AA846},
      Field<S, TextPair>{&S::wage_text, "wage_text", 0x7AA85A},
      Field<S, SprPair>{&S::meter, "meter", 0x7AA7D6},
      Field<S, SprPair>{&S::num_digits, "num_digits", 0x7AA86E},
      Field<S, std::array<XyPair, 3>>{&S::num_pos, "num_pos", 0x7AA87C, 4},
      Field<S, std::array<XyPair, 3>>{&S::num_size, "num_size", 0x7AA888, 4},
      Field<S, std::array<BtnPair, 5>>{&S::actions, "actions", 0x7AA894, 14},
      Field<S, SprPair>{&S::list_back, "list_back", 0x7AA8DA},
      Field<S, std::array<Caption, 11>>{&S::captions, "captions", 0x7AA8E0, 24},
      Field<S, std::array<PipRow, 11>>{&S::pips, "pips", 0x7AA9E8, 60},
  };
};

struct LtHoodCard {
  SprPair back, portrait, frame;
  TextPair name1, name2, name3;
  SprPair wage_box;
  TextPair demand_text, wage_text;
  std::array<BtnPair, 5> actions;  // ToPool, Sack, Kill, Promote, HoodPay
  SprPair overlay_a, overlay_b;

  static std::optional<LtHoodCard> load(Bytes exe);
  bool operator==(const LtHoodCard&) const = default;
};
template <>
struct Fields<LtHoodCard> {
  using S = LtHoodCard;
  // Here too the portrait's last two bytes belong to the next record, the x of frame at 0x7AAD48.
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::back, "back", 0x7AAD3E},
      Field<S, SprPair>{&S::portrait, "portrait", 0x7AAD44},
      Field<S, SprPair>{&S::frame, "frame", 0x7AAD48},
      Field<S, TextPair>{&S::name1, "name1", 0x7AAD4E},
      Field<S, TextPair>{&S::name2, "name2", 0x7AAD62},
      Field<S, TextPair>{&S::name3, "name3", 0x7AAD76},
      Field<S, SprPair>{&S::wage_box, "wage_box", 0x7AAD8A},
      Field<S, TextPair>{&S::demand_text, "demand_text", 0x7AAD90},
      Field<S, TextPair>{&S::wage_text, "wage_text", 0x7AADA4},
      Field<S, std::array<BtnPair, 5>>{&S::actions, "actions", 0x7AADB8, 14},
      Field<S, SprPair>{&S::overlay_a, "overlay_a", 0x7AADFE},
      Field<S, SprPair>{&S::overlay_b, "overlay_b", 0x7AAE04},
  };
};

// One pay editor: the lieutenant's, or (second) the hood's.
struct LtPayEd {
  SprPair pay_panel;
  BtnPair pay_up, pay_down;
  XyPair pay_box_pos, pay_box_size;
  SprPair pay_digits, cash_label;
  XyPair cash_box_pos, cash_box_size;
  SprPair cash_digits;

  static std::optional<LtPayEd> load(Bytes exe, bool second);
  bool operator==(const LtPayEd&) const = default;
};
namespace pay_ed {
using S = LtPayEd;
// The pay box's size lies well before its position, whereas the cash box's size follows its
// position by 4 bytes; neither address can be derived from the other by one rule.
inline constexpr auto LIEUTENANT = std::tuple{
    Field<S, SprPair>{&S::pay_panel, "pay_panel", 0x7AB010},
    Field<S, BtnPair>{&S::pay_up, "pay_up", 0x7AB016},
    Field<S, BtnPair>{&S::pay_down, "pay_down", 0x7AB024},
    Field<S, XyPair>{&S::pay_box_pos, "pay_box_pos", 0x7AB032},
    Field<S, XyPair>{&S::pay_box_size, "pay_box_size", 0x7AAEC6},
    Field<S, SprPair>{&S::pay_digits, "pay_digits", 0x7AB03A},
    Field<S, SprPair>{&S::cash_label, "cash_label", 0x7AB048},
    Field<S, XyPair>{&S::cash_box_pos, "cash_box_pos", 0x7AB04E},
    Field<S, XyPair>{&S::cash_box_size, "cash_box_size", 0x7AB052},
    Field<S, SprPair>{&S::cash_digits, "cash_digits", 0x7AB056},
};
// A shifted copy of the table above would not do: the panel, buttons and pay box lie 0x76 further
// on, the cash fields only 0x68, and pay_digits is the same record for both editors.
inline constexpr auto HOOD = std::tuple{
    Field<S, SprPair>{&S::pay_panel, "pay_panel", 0x7AB086},
    Field<S, BtnPair>{&S::pay_up, "pay_up", 0x7AB08C},
    Field<S, BtnPair>{&S::pay_down, "pay_down", 0x7AB09A},
    Field<S, XyPair>{&S::pay_box_pos, "pay_box_pos", 0x7AB0A8},
    Field<S, XyPair>{&S::pay_box_size, "pay_box_size", 0x7AAF3C},
    Field<S, SprPair>{&S::pay_digits, "pay_digits", 0x7AB03A},
    Field<S, SprPair>{&S::cash_label, "cash_label", 0x7AB0B0},
    Field<S, XyPair>{&S::cash_box_pos, "cash_box_pos", 0x7AB0B6},
    Field<S, XyPair>{&S::cash_box_size, "cash_box_size", 0x7AB0BA},
    Field<S, SprPair>{&S::cash_digits, "cash_digits", 0x7AB0BE},
};
}  // namespace pay_ed
template <>
struct Fields<LtPayEd> {
  // The default table, so load_set or addresses called without a list gives the lieutenant's
  // editor; the hood's needs pay_ed::HOOD passed in.
  static constexpr auto list = pay_ed::LIEUTENANT;
};

struct LtTabs {
  Group tab_group;
  // The 640 head carries its own count, so an index taken from the 640 members is not bound to fit
  // here. A walk over Fields<LtTabs>::list does not reach these meters, so addresses and
  // each_record leave them out.
  std::vector<SprPair> tab_meters;  // one per member of tab_group's 800 head
  BtnPair skills_toggle;
  std::array<TextPair, 9> rows;

  static std::optional<LtTabs> load(Bytes exe);
  bool operator==(const LtTabs&) const = default;
};
// The first meter comes right after the 16-byte group head at 0x7AAE10. With the stride below,
// meter 3 is at 0x7AAE20 + 3 * 14 = 0x7AAE4A.
inline constexpr std::uint32_t TAB_METERS = 0x7AAE20;
inline constexpr std::uint32_t TAB_METER_STRIDE = 14;
template <>
struct Fields<LtTabs> {
  using S = LtTabs;
  // tab_meters follow tab_group, counted by it (LtTabs::load).
  static constexpr auto list = std::tuple{
      Field<S, Group>{&S::tab_group, "tab_group", 0x7AAE10},
      Field<S, BtnPair>{&S::skills_toggle, "skills_toggle", 0x7AAC7C},
      Field<S, std::array<TextPair, 9>>{&S::rows, "rows", 0x7AAC8A, 20},
  };
};

}  // namespace game::org_rec
