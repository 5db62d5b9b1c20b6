#pragma once
// The organiser's money pages' own state, kept while the organiser is open.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "game/organiser/base/frame_tips.hpp"
#include "game/organiser/base/money/legal.hpp"
#include "game/views/plan/coords.hpp"
#include "sim/economy/business_sheet.hpp"

namespace game::organiser::money {

// The accountant's finance sheet figures, worked out once per page entry.
struct Sheet {
  std::string week;
  std::string risk;
  std::array<std::int32_t, 17> amounts{};
  std::int32_t fbi = 0;  // the FBI's suspicion of the gang
  // The gang record's wage mode: present (1) and its byte.
  std::array<std::uint8_t, 2> wage_mode{};
  bool operator==(const Sheet&) const = default;
};
// A game played to a number of weeks: its game type byte (3) and the limit.
struct WeekLimit {
  std::uint8_t game_type = 0;
  std::int32_t weeks = 0;
  bool operator==(const WeekLimit&) const = default;
};

// One business of the business sheet: its building's name, who runs it
// ("Headquarters", "Gang", the holder's last name or "Protection") and its row.
struct SheetEntry {
  std::string name, holder;
  sim::economy::business_sheet::Row row;
  bool operator==(const SheetEntry&) const = default;
};
// The business sheet: the entries taken when it opened, the first shown
// entry (a multiple of 11), the sort direction and column 0 to 7 (8 and up
// read as 0), and the filter (0 all, 1 run by the gang, 2 protection). It
// is shown while `State::tab_panel2` is on.
struct BizUi {
  std::vector<SheetEntry> entries;
  std::uint32_t scroll = 0;
  bool descending = false;
  std::uint8_t key = 6, filter = 0;
  bool operator==(const BizUi&) const = default;
};

// The accountant's audit card: new (0) while an order is set up, view (1)
// while a queued audit is shown at `position`; the refusal line, the target,
// the accountant, the option word (bits 0x002 and 0x100) and whether the box
// asking about a repeated audit shows.
struct AuditCard {
  std::uint8_t mode = 0;
  std::uint32_t position = 0;
  std::string message;
  std::optional<std::uint32_t> target;
  std::uint32_t accountant = 0;
  std::uint16_t options = 0;
  bool again = false;
  bool operator==(const AuditCard&) const = default;
};

// The lawyer's job card: new (0) while a job is set up, view (1) while the
// queued job at `position` is shown; the refusal line, the target, the
// area's tiles, the lawyer, the money, the option word (bits 0x002 and
// 0x100), the job kind (25 to 30), whether the repeat box shows and the
// serial of the job it asks about.
struct LawCard {
  std::uint8_t mode = 0;
  std::uint32_t position = 0;
  std::string message;
  std::optional<std::uint32_t> target;
  bool again = false;
  formats::save::objects::BitGrid area;
  std::uint32_t lawyer = 0;
  std::int32_t money = 0;
  std::uint16_t options = 0;
  std::uint8_t kind = 25;
  std::uint32_t serial = 0;  // the job the repeat box asks about
  bool operator==(const LawCard&) const = default;
};

struct State {
  // The accountant's and the lawyer's pay editor belongs to the page.
  bool acc_pay = false, law_pay = false;
  // The staff pages' one open tab.
  std::optional<std::uint8_t> staff_tab;
  // The staff pages' right-hand panel: 2 the plan map, 4 the rooftop view,
  // 7 the business sheet; the accountant's none until its page picks one.
  std::optional<std::uint8_t> acc_side;
  // The lawyer's: 0 until the page is entered, 2 the plan map, 4 the
  // rooftop view, 8 the list panel.
  std::uint8_t law_side = 0;
  // The accountant's tax and audit panels are open.
  bool tax_open = false, audit_open = false;
  // The shown entry of the lawyer's legal list.
  std::int32_t law_scroll = 0;
  bool orders_view = false, crimes_view = false, legal_view = false;
  // The tab panel switches of the staff pages' tabs 0, 3 and 4.
  bool tab_panel = false, tab_panel2 = false;
  // The payroll row chosen; the clipboard list's position.
  std::optional<std::uint32_t> payroll;
  std::int32_t clip_pos = 0;
  // The lawyer's crimes view: the chosen crime kind and the list position.
  std::uint8_t crime_kind = 0;
  std::int32_t crime_pos = 0;
  // The law card's chosen police kind.
  std::uint8_t police_kind = 0;
  // Whether a text field held the keyboard when the clipboard opened.
  bool clip_had_focus = false;
  // The accountant page: the finance figures, whether the accountant takes
  // no orders now, his picture frame 0 to 12, and the game's week limit.
  std::optional<Sheet> sheet;
  bool acc_refused = false;
  std::uint8_t acc_frame = 0;
  WeekLimit week_limit;
  // The accountant's map panel's view once set.
  std::optional<views::plan::View> acc_view;
  BizUi biz;
  // The open audit card and the last asked view position.
  std::optional<AuditCard> audit_card;
  std::uint32_t audit_pos = 0;
  // The lawyer page: its six tabs' and four job categories' states (0
  // usable, 2 greyed), the tiles marked on its map, and the police kind
  // areas of the area job card with their presence bytes.
  std::array<std::uint8_t, 10> law_states{};
  std::vector<std::pair<std::int32_t, std::int32_t>> law_marks;
  std::vector<formats::save::objects::BitGrid> police_grids;
  std::array<std::uint8_t, 11> police_present{};
  // The lawyer's open job card and the queue position last shown on it.
  std::optional<LawCard> law_card;
  std::uint32_t law_job_pos = 0;
  // The legal list taken when its tab opened (shown at `law_scroll`) and
  // the shown person of its case.
  std::vector<LegalNode> legal;
  std::uint32_t legal_who = 0;
  // The tooltips the last frame registered, kept for the pointer's tests.
  FrameTips tips;
  // The job kind of the open law card, none without one.
  std::optional<std::uint8_t> law_card_kind() const {
    return law_card ? std::optional<std::uint8_t>(law_card->kind) : std::nullopt;
  }
  // The box asking about a repeated job (the lawyer's card) or audit, over
  // its page's card.
  bool card_again(bool lawyer) const {
    return lawyer ? law_card && law_card->again : audit_card && audit_card->again;
  }
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::money
