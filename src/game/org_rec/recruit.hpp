#pragma once
// Records of the organiser's recruit page: four recruit cards in three
// categories, the skill panel, the hire buttons and the wage button.
#include <array>
#include <optional>

#include "game/org_rec/hoodlist.hpp"

namespace game::org_rec {

struct RecruitCard {
  SprPair back, highlight, portrait;
  TextPair name1, name2, name3;
  SprPair frame_a, frame_b;
  TextPair wage_text;

  bool operator==(const RecruitCard&) const = default;
};
template <>
struct Fields<RecruitCard> {
  using S = RecruitCard;
  static constexpr std::uint32_t origin = 0x7ABDE8;  // card 0
  static constexpr auto list = std::tuple{
      Field<S, SprPair>{&S::back, "back", 0x7ABDEE},
      Field<S, SprPair>{&S::highlight, "highlight", 0x7ABDF4},
      Field<S, SprPair>{&S::portrait, "portrait", 0x7ABDFA},
      Field<S, TextPair>{&S::name1, "name1", 0x7ABDFE},
      Field<S, TextPair>{&S::name2, "name2", 0x7ABE12},
      Field<S, TextPair>{&S::name3, "name3", 0x7ABE26},
      Field<S, SprPair>{&S::frame_a, "frame_a", 0x7ABE90},
      Field<S, SprPair>{&S::frame_b, "frame_b", 0x7ABE96},
      Field<S, TextPair>{&S::wage_text, "wage_text", 0x7ABEB0},
  };
};

struct RecruitPage {
  std::array<RecruitCard, 4> cards;
  std::array<Caption, 11> captions;
  std::array<PipRow, 11> pips;
  SprPair background, list_frame;
  BtnPair hire_a;   // hire kind 2, long layout
  BtnPair pay_btn;  // both layouts
  BtnPair hire_b;   // hire kind 1, long layout
  BtnPair hire_c;   // hire kind 0, long layout
  BtnPair hire_d;   // hire kind 0, short layout
  BtnPair back_btn;
  Group category_tabs;
  BtnPair scroll_up, scroll_down, hire_all;

  static std::optional<RecruitPage> load(Bytes exe);
  // The buttons of a category's layout in drawing order: pay_btn and hire_d
  // for categories 0 and 1, hire_a, pay_btn, hire_b and hire_c for 2.
  std::vector<const BtnPair*> layout(std::uint8_t category) const;
  bool operator==(const RecruitPage&) const = default;
};
template <>
struct Fields<RecruitPage> {
  using S = RecruitPage;
  static constexpr auto list = std::tuple{
      Field<S, std::array<RecruitCard, 4>>{&S::cards, "cards", 0x7ABDE8, 214},
      Field<S, std::array<Caption, 11>>{&S::captions, "captions", 0x7AC29C, 24},
      Field<S, std::array<PipRow, 11>>{&S::pips, "pips", 0x7AC3A4, 60},
      Field<S, SprPair>{&S::background, "background", 0x7ABDE8},
      Field<S, SprPair>{&S::list_frame, "list_frame", 0x7AC296},
      Field<S, BtnPair>{&S::hire_a, "hire_a", 0x7AC662},
      Field<S, BtnPair>{&S::pay_btn, "pay_btn", 0x7AC670},
      Field<S, BtnPair>{&S::hire_b, "hire_b", 0x7AC67E},
      Field<S, BtnPair>{&S::hire_c, "hire_c", 0x7AC68C},
      Field<S, BtnPair>{&S::hire_d, "hire_d", 0x7AC69A},
      Field<S, BtnPair>{&S::back_btn, "back_btn", 0x7AC714},
      Field<S, Group>{&S::category_tabs, "category_tabs", 0x7AC728},
      Field<S, BtnPair>{&S::scroll_up, "scroll_up", 0x7AC738},
      Field<S, BtnPair>{&S::scroll_down, "scroll_down", 0x7AC746},
      Field<S, BtnPair>{&S::hire_all, "hire_all", 0x7AC78C},
  };
};

}  // namespace game::org_rec
