#pragma once
// The accountant's and the lawyer's staff cards, one structure placed by a
// descriptor per card, and the building window's pay editor.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/org_rec/hoodlist.hpp"

namespace game::org_rec {

// Where one staff card's records lie: offsets from its base.
struct StaffSpec {
  std::array<std::optional<std::uint32_t>, 4> actions;
  std::array<std::optional<std::uint32_t>, 2> extra;
  std::uint32_t base = 0;
  // portrait, overlay_c, meter, name1, name2, name3, wage_box, wage_text,
  // demand_text, num_digits, num_pos, num_size, overlay_a, overlay_b, first
  // full pip, first half pip.
  std::array<std::uint32_t, 16> offsets{};
};
inline constexpr StaffSpec ACC_SPEC = {
    {204, 218, 232, 246}, {std::nullopt, std::nullopt}, 0x7AD758,
    {28, 56, 62, 98, 118, 138, 158, 184, 164, 76, 90, 94, 38, 44, 260, 290}};
inline constexpr StaffSpec LAW_SPEC = {
    {198, 212, 226, std::nullopt}, {308, 322}, 0x7ACEE8,
    {28, 50, 56, 92, 112, 132, 152, 178, 158, 70, 84, 88, 32, 38, 240, 270}};

struct StaffPip {
  SprPair full, half;
  bool operator==(const StaffPip&) const = default;
};

struct StaffCard {
  SprPair back, inset, portrait, overlay_c, meter, wage_box;
  TextPair name1, name2, name3, wage_text, demand_text;
  std::vector<BtnPair> actions;  // Sack, Kill, the staff's third button, EvadeTax (accountant)
  std::vector<BtnPair> extra;    // drawn disabled on the passive card
  SprPair num_digits;
  XyPair num_pos, num_size;
  SprPair overlay_a, overlay_b;
  std::array<StaffPip, 5> pips;

  static std::optional<StaffCard> load(Bytes exe, const StaffSpec& spec);
  bool operator==(const StaffCard&) const = default;
};
// Every record address of a staff card in loading order.
std::vector<walk::Lister::Entry> staff_addresses(const StaffSpec& spec);

namespace walk {
// A staff card's records in loading order, placed by the descriptor.
template <class Card, class F>
bool staff(Card& c, const StaffSpec& s, F& f) {
  const auto& o = s.offsets;
  auto at = [&](std::uint32_t off) { return s.base + off; };
  auto list = [&](auto& out, const auto& offs) {
    if constexpr (F::loading) out.clear();
    std::size_t i = 0;
    for (const auto& off : offs) {
      if (!off) continue;
      if constexpr (F::loading) out.emplace_back();
      if (!f(out[i++], at(*off), false)) return false;
    }
    return true;
  };
  if (!(f(c.back, at(16), false) && f(c.inset, at(22), false) && f(c.portrait, at(o[0]), false) &&
        f(c.overlay_c, at(o[1]), false) && f(c.meter, at(o[2]), false) && f(c.wage_box, at(o[6]), false) &&
        f(c.name1, at(o[3]), false) && f(c.name2, at(o[4]), false) && f(c.name3, at(o[5]), false) &&
        f(c.wage_text, at(o[7]), false) && f(c.demand_text, at(o[8]), false)))
    return false;
  if (!list(c.actions, s.actions) || !list(c.extra, s.extra)) return false;
  if (!(f(c.num_digits, at(o[9]), false) && f(c.num_pos, at(o[10]), false) && f(c.num_size, at(o[11]), false) &&
        f(c.overlay_a, at(o[12]), false) && f(c.overlay_b, at(o[13]), false)))
    return false;
  for (std::uint32_t i = 0; i < 5; ++i)
    if (!f(c.pips[i].full, at(o[14] + 6 * i), false) || !f(c.pips[i].half, at(o[15] + 6 * i), false)) return false;
  return true;
}
}  // namespace walk

// Calls f(record, va) for every record of a loaded staff card.
template <class F>
void each_record(const StaffCard& c, const StaffSpec& spec, F&& f) {
  walk::Visit<std::remove_reference_t<F>> v{f};
  walk::staff(c, spec, v);
}

// The building window's pay editor: single records, no twins.
struct BldPayRecs {
  SprRec pay_panel;
  BtnRec pay_up, pay_down;
  Xy pay_box_pos, pay_box_size;
  SprRec pay_digits, cash_label;
  Xy cash_box_pos, cash_box_size;
  SprRec cash_digits;

  static std::optional<BldPayRecs> load(Bytes exe);
  bool operator==(const BldPayRecs&) const = default;
};
template <>
struct Fields<BldPayRecs> {
  using S = BldPayRecs;
  static constexpr auto list = std::tuple{
      Field<S, SprRec>{&S::pay_panel, "pay_panel", 0x7A5A68},
      Field<S, BtnRec>{&S::pay_up, "pay_up", 0x7A5A6E},
      Field<S, BtnRec>{&S::pay_down, "pay_down", 0x7A5A7C},
      Field<S, Xy>{&S::pay_box_pos, "pay_box_pos", 0x7A5A8A},
      Field<S, Xy>{&S::pay_box_size, "pay_box_size", 0x7A5A8E},
      Field<S, SprRec>{&S::pay_digits, "pay_digits", 0x7A5A92},
      Field<S, SprRec>{&S::cash_label, "cash_label", 0x7A5AA0},
      Field<S, Xy>{&S::cash_box_pos, "cash_box_pos", 0x7A5AA6},
      Field<S, Xy>{&S::cash_box_size, "cash_box_size", 0x7A5AAA},
      Field<S, SprRec>{&S::cash_digits, "cash_digits", 0x7A5AAE},
  };
};

}  // namespace game::org_rec
