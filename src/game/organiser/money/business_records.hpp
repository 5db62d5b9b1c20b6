#pragma once
// The business card's layout records, read once from the played game's
// executable: its tab strip, the front panel, the level row and the cost
// panel's figures.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/org_rec/fields.hpp"
#include "game/org_rec/records.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

inline constexpr std::uint32_t BIZ_TABS_AT = formats::exe_addr::BIZ_TABS_AT + 444, BIZ_FRONT_BASE = formats::exe_addr::BIZ_FRONT_BASE, BIZ_CARD_BASE = formats::exe_addr::BIZ_CARD_BASE;

struct BizRecs {
  org_rec::Group tabs;
  SprPair front_back;
  std::array<BtnPair, 10> front_btns;  // Ok, Cancel, the eight directions
  std::array<TextPair, 8> front_rows;
  SprPair panel_back;
  XyPair cost_pos, cost_size;
  SprPair cost_font;
  XyPair cash_pos, cash_size;
  SprPair cash_font;
  BtnPair level_down, level_up;
  SprPair gauge;  // frames 0 to 4

  // Whole or absent; `seen` collects the records' addresses in reading order.
  static std::optional<BizRecs> load(Bytes exe, std::vector<org_rec::walk::Lister::Entry>* seen = nullptr);
  bool operator==(const BizRecs&) const = default;
};
// The table over the organiser's executable, read once; null when absent.
const BizRecs* biz_recs();

}  // namespace game::organiser::money
