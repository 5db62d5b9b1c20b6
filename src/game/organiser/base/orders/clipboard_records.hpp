#pragma once
// The clipboard window's layout records, the accountant tabs' records and
// the clipboard's open button, read from the played game's executable. Each
// table is whole or absent, loaded once per process on first use.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/org_rec/fields.hpp"
#include "game/org_rec/records.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::orders {

using org_rec::Bytes;
using org_rec::Group;
using org_rec::Pair;

inline constexpr std::uint32_t RECS_BASE = formats::exe_addr::BIZ_TABS_AT, ACC_RECS_BASE = formats::exe_addr::ACC_A, BTN_81A = formats::exe_addr::BTN_81A + 0x81A;
// The typed-search limit without the records.
inline constexpr std::size_t TYPED_LIMIT = 24;

struct Recs {
  Pair<org_rec::SprRec> board, board_over;
  Group mode_strip;
  std::array<Group, 4> tab_strips;             // one per mode
  std::array<Group, 8> sub_strips_0;            // mode 0, one per tab
  std::array<Group, 7> sub_strips_1, sub_strips_3;  // modes 1 and 3; mode 2 has none
  Pair<org_rec::BtnRec> close_btn, up_btn, down_btn;
  Pair<org_rec::TextRec> search_box;  // w: the most characters typed
  std::array<Pair<org_rec::TextRec>, 11> row_boxes;
  std::array<Pair<org_rec::SprRec>, 11> row_marks_3, row_marks;

  static std::optional<Recs> load(Bytes exe);
  // The 800 x 600 address of every record, in loading order.
  static std::vector<std::uint32_t> addresses();
  // The sub-list strips of a mode, one per tab.
  std::span<const Group> sub_strips(std::size_t mode) const;
  // The search box's limit, at least 1.
  std::size_t typed_limit() const;
  bool operator==(const Recs&) const = default;
};

struct AccRecs {
  Pair<org_rec::BtnRec> reports_btn, orders_btn;
  Group tabs, audit_btn;

  static std::optional<AccRecs> load(Bytes exe);
  bool operator==(const AccRecs&) const = default;
};

std::optional<Pair<org_rec::BtnRec>> load_btn_81a(Bytes exe);
}  // namespace game::organiser::orders

template <>
struct game::org_rec::Fields<game::organiser::orders::Recs> {
  using S = game::organiser::orders::Recs;
  static constexpr std::uint32_t B = game::organiser::orders::RECS_BASE;
  static constexpr auto list = std::tuple{
      Field<S, Pair<SprRec>>{&S::board, "board", B + 0x000},
      Field<S, Pair<SprRec>>{&S::board_over, "board_over", B + 0x006},
      Field<S, Group>{&S::mode_strip, "mode_strip", B + 0x00C},
      FieldAt<S, std::array<Group, 4>, 4>{&S::tab_strips, "tab_strips", {B + 0x01C, B + 0x0AC, B + 0x1AC, B + 0x12C}},
      Field<S, std::array<Group, 8>>{&S::sub_strips_0, "sub_strips_0", B + 0x02C, 16},
      Field<S, std::array<Group, 7>>{&S::sub_strips_1, "sub_strips_1", B + 0x0BC, 16},
      Field<S, std::array<Group, 7>>{&S::sub_strips_3, "sub_strips_3", B + 0x13C, 16},
      Field<S, Pair<BtnRec>>{&S::close_btn, "close_btn", B + 0x1CC},
      Field<S, Pair<BtnRec>>{&S::up_btn, "up_btn", B + 0x1DA},
      Field<S, Pair<BtnRec>>{&S::down_btn, "down_btn", B + 0x1E8},
      Field<S, std::array<Pair<TextRec>, 11>>{&S::row_boxes, "row_boxes", B + 0x202, 20},
      Field<S, std::array<Pair<SprRec>, 11>>{&S::row_marks_3, "row_marks_3", B + 0x2DE, 6},
      Field<S, std::array<Pair<SprRec>, 11>>{&S::row_marks, "row_marks", B + 0x320, 6},
      Field<S, Pair<TextRec>>{&S::search_box, "search_box", B + 0x1F6},
  };
};

template <>
struct game::org_rec::Fields<game::organiser::orders::AccRecs> {
  using S = game::organiser::orders::AccRecs;
  static constexpr std::uint32_t B = game::organiser::orders::ACC_RECS_BASE;
  static constexpr auto list = std::tuple{
      Field<S, Pair<BtnRec>>{&S::reports_btn, "reports_btn", B + 0x1C2},
      Field<S, Pair<BtnRec>>{&S::orders_btn, "orders_btn", B + 0x1D0},
      Field<S, Group>{&S::tabs, "tabs", B + 0x1DE},
      Field<S, Group>{&S::audit_btn, "audit_btn", B + 0x1EE},
  };
};

namespace game::organiser::orders {

// The process's tables over the organiser's executable; null when absent.
const Recs* recs();
const AccRecs* acc_recs();
const Pair<org_rec::BtnRec>* btn_81a();
// The clipboard's typed-search limit: the search box's, 24 without the records.
std::size_t typed_limit();
// Loads the three tables.
void warm_up_recs();

}  // namespace game::organiser::orders
