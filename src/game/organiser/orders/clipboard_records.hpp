#pragma once
// The clipboard window's layout records, the accountant tabs' records and
// the clipboard's open button, read from the played game's executable. Each
// table is whole or absent, loaded once per process on first use.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/org_rec/records.hpp"

namespace game::organiser::orders {

using org_rec::Bytes;
using org_rec::Group;
using org_rec::Pair;

inline constexpr std::uint32_t RECS_BASE = 0x7AC8E0, ACC_RECS_BASE = 0x7AD758, BTN_81A = 0x7AA7B0 + 0x81A;
// The typed-search limit without the records.
inline constexpr std::size_t TYPED_LIMIT = 24;

struct Recs {
  Pair<org_rec::SprRec> board, board_over;
  Group mode_strip;
  std::array<Group, 4> tab_strips;             // one per mode
  std::array<std::vector<Group>, 4> sub_strips;  // per mode, one per tab; none in mode 2
  Pair<org_rec::BtnRec> close_btn, up_btn, down_btn;
  Pair<org_rec::TextRec> search_box;  // w: the most characters typed
  std::array<Pair<org_rec::TextRec>, 11> row_boxes;
  std::array<Pair<org_rec::SprRec>, 11> row_marks_3, row_marks;

  static std::optional<Recs> load(Bytes exe);
  // The 800 x 600 address of every record, in loading order.
  static std::vector<std::uint32_t> addresses();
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

// The process's tables over the organiser's executable; null when absent.
const Recs* recs();
const AccRecs* acc_recs();
const Pair<org_rec::BtnRec>* btn_81a();
// The clipboard's typed-search limit: the search box's, 24 without the records.
std::size_t typed_limit();
// Loads the three tables.
void warm_up_recs();

}  // namespace game::organiser::orders
