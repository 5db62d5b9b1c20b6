#pragma once
// The value registered for every clickable rectangle of an organiser frame.
#include <cstdint>

#include "game/organiser/pages/buttons.hpp"

namespace game::organiser {

// A button: the variant (its tag byte) and its payload. Variants with a
// sub-type keep the sub-type's variant in `a` and its value in `b` (and a
// nested one's value in `c`); variants with plain payloads keep them in
// order in `a` and `b`.
struct Btn {
  enum class Kind : std::uint8_t {
    Page,
    HitStreets,
    Help,
    Person,
    Group,
    Skills,
    SkillsMode,
    Scroll,
    Act,
    Offer,
    Nav,
    Holder,
    Market,
    Res,
    CancelBribe,
    Pg,
    Ord,
    Rep,
    Clip,
    Biz,
    Acc,
    Law,
    LtMap,
    TeamLt,
    Swap,
    SwapTo,
    MoveHood,
    RecCat,
    RecScroll,
    GangTab,
    GangsMap,
    GangSkill,
    GangScroll,
    Informer,
    Tick,
    SnitchAccept,
    SnitchReject,
    PayEdit,
    PayStep,
    RecPay,
    Mode,
    PromoteHood,
    Send,
    LtDemote,
    LtPay,
    LtTabEmpty,
    HoodPay,
    BoxBtn,
    BoxClose,
    BoxFrame,
  };
  Kind kind = Kind::Page;
  std::int64_t a = 0, b = 0, c = 0;

  static Btn of(Kind k, std::int64_t a = 0, std::int64_t b = 0, std::int64_t c = 0) { return {k, a, b, c}; }
  static Btn pg(pages::PgBtn p) { return {Kind::Pg, static_cast<std::int64_t>(p.kind), p.value, 0}; }
  static Btn nav(std::uint8_t i) { return {Kind::Nav, i, 0, 0}; }
  static Btn box_btn(std::uint32_t id, std::uint8_t index) { return {Kind::BoxBtn, id, index, 0}; }
  static Btn box_close(std::uint32_t id) { return {Kind::BoxClose, id, 0, 0}; }
  static Btn box_frame(std::uint32_t id) { return {Kind::BoxFrame, id, 0, 0}; }
  static Btn holder(std::uint32_t person) { return {Kind::Holder, person, 0, 0}; }
  static Btn person(std::uint32_t person) { return {Kind::Person, person, 0, 0}; }
  static Btn team_lt(std::uint32_t person) { return {Kind::TeamLt, person, 0, 0}; }

  bool is_box() const { return kind == Kind::BoxBtn || kind == Kind::BoxClose || kind == Kind::BoxFrame; }
  // The box a box button belongs to (for the box variants only).
  std::uint32_t box_id() const { return static_cast<std::uint32_t>(a); }
  // The page button of a Pg.
  pages::PgBtn page_btn() const { return {static_cast<pages::PgBtn::Kind>(a), b}; }

  bool operator==(const Btn&) const = default;
};

}  // namespace game::organiser
