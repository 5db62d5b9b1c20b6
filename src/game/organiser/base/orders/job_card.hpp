#pragma once
// The job card: the order class of a crime type, its two layout tables, its
// opening, its rows and its drawing, and the target of a stored order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/org_rec/fields.hpp"
#include "game/org_rec/records.hpp"
#include "game/organiser/base/card_kinds.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/world/order_kind.hpp"
#include "formats/exe_addr.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::organiser {
struct Organiser;
struct Page;
}

namespace game::organiser::money {
struct State;
}

namespace game::organiser::orders {

struct State;

// The order class (0 to 30) of each crime type 0 to 43, and the crime type
// whose crime-table row describes each class.
using organiser::CLASS_OF_TYPE;
using organiser::TYPE_OF_CLASS;
// The same with class 0 for a crime type above 43.
constexpr std::uint8_t class_of(std::uint8_t crime) { return crime < CLASS_OF_TYPE.size() ? CLASS_OF_TYPE[crime] : 0; }

// The card's third option slot: 0 the Repeat button, 1 the Public button,
// 2 none (Public drawn disabled).
constexpr std::uint8_t option_rec(std::uint8_t crime) {
  return static_cast<std::uint8_t>(sim::world::third_option_of(crime));
}
// The option bits the card offers for a crime type.
constexpr std::uint16_t allowed_flags(std::uint8_t crime) {
  const std::uint8_t r = option_rec(crime);
  return r == 1 ? 0x302 : r == 0 ? 0x106 : 0x102;
}

// One of the card's two layout tables: the lieutenants page's (with the
// picture drawn over the finished card) and the one beside the big map.
inline constexpr std::uint32_t JOB_CARD_BASE = formats::exe_addr::BIZ_CARD_BASE, SPREAD_OFFSET = 260;
struct JobRecs {
  using Spr = org_rec::Pair<org_rec::SprRec>;
  using Btn = org_rec::Pair<org_rec::BtnRec>;
  using Text = org_rec::Pair<org_rec::TextRec>;
  Spr back;
  std::optional<Spr> top;
  Btn close, opt_priority, opt_repeat, opt_wait, opt_public, give;
  Spr men_digits;
  Btn men_tip;  // the digits' record read as a button, for its tooltip
  Btn prev, next, edit;
  std::array<Text, 4> boxes;

  // Whole or absent; `spread` reads the second table; `seen` collects the
  // records' addresses in reading order.
  static std::optional<JobRecs> load(org_rec::Bytes exe, bool spread,
                                     std::vector<org_rec::walk::Lister::Entry>* seen = nullptr);
  bool operator==(const JobRecs&) const = default;
};
// The process's tables over the organiser's executable, read once; null when absent.
const JobRecs* card_recs();
const JobRecs* spread_recs();

// The most men the card offers the lieutenant for a crime type, 1 to 255.
std::uint8_t manpower_max(const sim::world::World& w, std::uint32_t lt, std::uint8_t crime);
// Men fitted to the frames of the digits' sheet, at least 1.
std::int32_t fit_men(const org_art::OrgArt& oa, const org_rec::SprRec& digits, std::int32_t men);
// Registers the men digits' tooltip over `drawn`.
void manpower_tip(const gfx::Frame& f, const org_art::OrgArt& oa, const JobRecs& r, const gfx::Rect& drawn,
                  std::int32_t ox, std::int32_t oy);

// The four rows of a new order: the person, the order word, the target, nothing.
std::array<std::string, 4> rows(const session::Session& s, std::optional<std::uint32_t> person, std::uint8_t crime,
                                const std::optional<sim::orders::order_issue::Target>& target);
// The four rows of the new order the card shows for lieutenant `lt`, a
// card's own texts in place of its rows (its wrapped text left out).
std::array<std::string, 4> new_card_rows(const State& st, const session::Session& s, std::uint32_t lt);
// The four rows of a stored order.
std::array<std::string, 4> viewed_order_rows(const session::Session& s, std::optional<std::uint32_t> person,
                                             const sim::orders::order_issue::PlanLine& line);
// The text broken at spaces into lines no wider than `width` in the art's
// font; a word wider than that stands alone.
std::vector<std::string> wrap_text(const gfx::Art& art, std::string_view text, std::int32_t width);

// The target a stored order names: its person, else the building at its
// tile when it covers no cells and the tile lies on the city.
std::optional<sim::orders::order_issue::Target> plan_target(const sim::world::World& w,
                                                            const sim::orders::order_issue::PlanLine& line);

// Opens the job card on a crime type, from a stored order when one is given.
void card_open(Organiser& o, session::Session& s, std::uint8_t crime,
               const std::optional<sim::orders::order_issue::PlanLine>& from);

// Draws the card with the page table or, `spread`, the one beside the big
// map; false when it was not drawn (no art, table or lieutenant, or a
// viewed lieutenant without plans).
bool jobcard_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool spread);
// The same over a given art and table.
bool jobcard(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const JobRecs& r,
             session::Session& s, bool spread);
// The card shows an order being composed, not a stored one.
bool is_new(const State& st);
// Whether the job card of page `p` (the staff pages' lawyer's or audit card,
// else the orders card) is being set up rather than showing a queued job.
bool card_in_setup(const State& st, const money::State& staff, Page p);

}  // namespace game::organiser::orders
