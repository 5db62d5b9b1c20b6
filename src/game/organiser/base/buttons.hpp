#pragma once
// The value registered for every clickable rectangle of an organiser frame.
#include <cstdint>
#include <optional>

#include "game/organiser/base/pages/buttons.hpp"

namespace game::organiser {

// An action on a person and its payload (a pay step, the receiving
// lieutenant, a hire kind).
struct Act {
  enum class Kind : std::uint8_t { Pay, Sack, Kill, ToPool, Give, Promote, Demote, Hire, HireAll, EvadeTax };
  Kind kind = Kind::Pay;
  std::int64_t value = 0;
  bool operator==(const Act&) const = default;
};

// A hire's payload: the hire kind (0 to 2) and the lieutenant whose team
// the person joins.
constexpr std::int64_t hire_value(std::uint8_t kind, std::optional<std::uint32_t> team) {
  return kind | (team ? (static_cast<std::int64_t>(*team) + 1) << 8 : 0);
}
constexpr std::uint8_t hire_kind(std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
constexpr std::optional<std::uint32_t> hire_team(std::int64_t v) {
  if ((v >> 8) <= 0) return std::nullopt;
  return static_cast<std::uint32_t>((v >> 8) - 1);
}

// The variants of the button sub-types, in the order their tags count.
enum class GroupKind : std::uint8_t { Pool, Squad };
enum class ResKind : std::uint8_t { WeaponIn, VehicleIn, WeaponOut, VehicleOut, Pick, Accept, Reject, Panel, Pic };
namespace orders {
enum class OrdBtn : std::uint8_t {
  Open, Kind, Target, Pick, Men, Radius, Money, Option, Give, Cancel, Card, View, Edit, RecruitType
};
}
namespace reports {
enum class RepBtn : std::uint8_t {
  Reports, Orders, Tab, Cat, Verb, Gang, Prev, Next, Edit, Close, Prisoner, Prev2, Next2, Retry
};
}
namespace clipboard {
enum class ClipBtn : std::uint8_t {
  Open, Mode, Tab, Sub, Close, Up, Down, Row, Bg, Edit, AccReports, AccOrders, AccTab
};
}
namespace bizcard {
enum class BizBtn : std::uint8_t {
  Bg, Tab, Page, Row, FrontBg, FrontOk, FrontCancel, FrontDir, FrontRow, Level, PanelBg, Edit
};
}
namespace bizsheet {
enum class BizBtn : std::uint8_t { Open, Off, Close, Filter, Sort, Up, Down };
}
namespace accountant {
enum class AccBtn : std::uint8_t {
  MapTool, MapOverlay, MapExpand, MapClick, CloseTab, AuditOrder, Card, CardCancel, CardOption, CardConfirm,
  CardPick, CardView, CardEdit, Fire, BoxYes, BoxNo, Vehicles, Biz, Pay
};
}
namespace lawyer {
enum class LawBtn : std::uint8_t {
  Reports, Orders, Tab, Cat, Crime, Prev, Next, CloseTab, WhoPrev, WhoNext, Pay, Vehicles
};
}
namespace ltmap {
enum class MapBtn : std::uint8_t { Tool, Overlay, Expand, Client };
}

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
  static Btn act(Act x) { return {Kind::Act, static_cast<std::int64_t>(x.kind), x.value, 0}; }
  template <class E>
  static Btn sub(Kind k, E e, std::int64_t value = 0) {
    return {k, static_cast<std::int64_t>(e), value, 0};
  }

  bool is_box() const { return kind == Kind::BoxBtn || kind == Kind::BoxClose || kind == Kind::BoxFrame; }
  // The box a box button belongs to (for the box variants only).
  std::uint32_t box_id() const { return static_cast<std::uint32_t>(a); }
  // The page button of a Pg.
  pages::PgBtn page_btn() const { return {static_cast<pages::PgBtn::Kind>(a), b}; }
  // The action of an Act.
  organiser::Act act_of() const { return {static_cast<organiser::Act::Kind>(a), b}; }

  bool operator==(const Btn&) const = default;
};

}  // namespace game::organiser
