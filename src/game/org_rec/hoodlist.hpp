/*
 * Tells the table walk in fields.hpp where each record of the page lies in the executable.
 * HoodListPage is the outer set and nests HoodCard and PipRow, whose own tables are shifted to
 * each array element by way of their origin. No field here is optional, so load_set gives no page
 * at all when one record fails to read. Pips stands apart from the tables and names the pips of a
 * row that a skill level shows.
 */
#pragma once
// Records of the organiser's hood list page: four hood cards, the skill
// panel of the selected hood, its buttons and the wage editor.
#include <array>
#include <optional>

#include "game/org_rec/fields.hpp"

namespace game::org_rec {

using SprPair = Pair<SprRec>;
using BtnPair = Pair<BtnRec>;
using TextPair = Pair<TextRec>;
using XyPair = Pair<Xy>;

// One skill bar: five full pips and, 30 bytes on, five half pips.
struct PipRow {
  std::array<SprPair, 5> full;
  std::array<SprPair, 5> half;

  bool operator==(const PipRow&) const = default;
};
template <>
struct Fields<PipRow> {
  // With a zero origin the entries are plain offsets and the row's address becomes the whole
  // shift: for the row at 0x7ABA1C, half[2] is read at 0x7ABA1C + 30 + 2 * 6 = 0x7ABA46.
  static constexpr std::uint32_t origin = 0;
  static constexpr auto list = std::tuple{
      Field<PipRow, std::array<SprPair, 5>>{&PipRow::full, "full", 0, 6},
      Field<PipRow, std::array<SprPair, 5>>{&PipRow::half, "half", 30, 6},
  };
};

struct HoodCard {
  SprPair back, highlight, portrait;
  TextPair name1, name2, name3;
  // Laid out like a PipRow, the half pips 30 bytes after the full ones, but held as two fields of
  // the card.
  std::array<SprPair, 5> pips_full, pips_half;
  SprPair overlay_a, overlay_b, overlay_c;
  TextPair demand_text, wage_text;

  bool operator==(const HoodCard&) const = default;
};
template <>
struct Fields<HoodCard> {
  using S = HoodCard;
  // The walk subtracts this from a card's address, so card k shifts every entry by 214 * k; the
  // back of card 1 is read at 0x7AB466 + 214 = 0x7AB53C.
  static constexpr std::uint32_t origin = 0x7AB460;  // card 0
  // The portrait lies only 4 bytes before name1 while a picture record reads 6, so its last two
  // bytes are the x of name1; only its position is its own.
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::back, "back", 0x7AB466},
      Field<S, SprPair>{&S::highlight, "highlight", 0x7AB46C},
      Field<S, SprPair>{&S::portrait, "portrait", 0x7AB472},
      Field<S, TextPair>{&S::name1, "name1", 0x7AB476},
      Field<S, TextPair>{&S::name2, "name2", 0x7AB48A},
      Field<S, TextPair>{&S::name3, "name3", 0x7AB49E},
      Field<S, std::array<SprPair, 5>>{&S::pips_full, "pips_full", 0x7AB4B2, 6},
      Field<S, std::array<SprPair, 5>>{&S::pips_half, "pips_half", 0x7AB4D0, 6},
      Field<S, SprPair>{&S::overlay_a, "overlay_a", 0x7AB4F6},
      Field<S, SprPair>{&S::overlay_b, "overlay_b", 0x7AB4FC},
      Field<S, SprPair>{&S::overlay_c, "overlay_c", 0x7AB508},
      Field<S, TextPair>{&S::demand_text, "demand_text", 0x7AB514},
      Field<S, TextPair>{&S::wage_text, "wage_text", 0x7AB528},
  };
};

struct HoodListPage {
  std::array<HoodCard, 4> cards;
  std::array<Caption, 11> captions;
  std::array<PipRow, 11> pips;
  SprPair background, list_frame;
  std::array<BtnPair, 5> actions;  // Sack, Kill, PromoteHood, PayEdit, Send
  Group skill_tabs;
  BtnPair mode_btn, scroll_up, scroll_down;
  SprPair pay_panel;
  BtnPair pay_up, pay_down;
  XyPair pay_box_pos, pay_box_size;
  SprPair pay_digits, cash_label;
  XyPair cash_box_pos, cash_box_size;
  SprPair cash_digits;

  static std::optional<HoodListPage> load(Bytes exe);
  bool operator==(const HoodListPage&) const = default;
};
template <>
struct Fields<HoodListPage> {
  using S = HoodListPage;
  // Entries follow the members, not the addresses, and that order is what addresses and
  // each_record report. The background shares its address with card 0's origin without overlap, as
  // the card's first record starts 6 bytes later.
  static constexpr auto list = std::tuple{
      Field<S, std::array<HoodCard, 4>>{&S::cards, "cards", 0x7AB460, 214},
      Field<S, std::array<Caption, 11>>{&S::captions, "captions", 0x7AB914, 24},
      Field<S, std::array<PipRow, 11>>{&S::pips, "pips", 0x7ABA1C, 60},
      Field<S, SprPair>{&S::background, "background", 0x7AB460},
      Field<S, SprPair>{&S::list_frame, "list_frame", 0x7AB90E},
      Field<S, std::array<BtnPair, 5>>{&S::actions, "actions", 0x7ABCBE, 14},
      Field<S, Group>{&S::skill_tabs, "skill_tabs", 0x7ABD6E},
      Field<S, BtnPair>{&S::mode_btn, "mode_btn", 0x7ABD7E},
      Field<S, BtnPair>{&S::scroll_up, "scroll_up", 0x7ABD92},
      Field<S, BtnPair>{&S::scroll_down, "scroll_down", 0x7ABDA0},
      Field<S, SprPair>{&S::pay_panel, "pay_panel", 0x7ABD28},
      Field<S, BtnPair>{&S::pay_up, "pay_up", 0x7ABD2E},
      Field<S, BtnPair>{&S::pay_down, "pay_down", 0x7ABD3C},
      Field<S, XyPair>{&S::pay_box_pos, "pay_box_pos", 0x7ABD4A},
      Field<S, XyPair>{&S::pay_box_size, "pay_box_size", 0x7ABD4E},
      Field<S, SprPair>{&S::pay_digits, "pay_digits", 0x7ABD1A},
      Field<S, SprPair>{&S::cash_label, "cash_label", 0x7ABD52},
      Field<S, XyPair>{&S::cash_box_pos, "cash_box_pos", 0x7ABD58},
      Field<S, XyPair>{&S::cash_box_size, "cash_box_size", 0x7ABD5C},
      Field<S, SprPair>{&S::cash_digits, "cash_digits", 0x7ABD60},
  };
};

// The pips a skill bar of level 0..10 shows: level / 2 full pips in order,
// then for an odd level the half pip of index min(level / 2, 4).
struct Pips {
  // Level 7 gives full = 3, pips 0 to 2, and half = 3; level 10 gives full = 5 and no half.
  std::size_t full = 0;
  // An index into the half pips, not a count; empty for an even level.
  std::optional<std::size_t> half;

  bool operator==(const Pips&) const = default;
};
Pips skill_pips(std::uint32_t level);

}  // namespace game::org_rec
