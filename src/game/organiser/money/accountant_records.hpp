#pragma once
// The accountant page's layout records, read once from the played game's
// executable, and the page's small helpers: the gang's accountant, his audit
// target, the frame of his order time, whether a staff member is held, his
// weekly tax cuts, and texts drawn in a text record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/org_rec/fields.hpp"
#include "game/org_rec/records.hpp"
#include "formats/exe_addr.hpp"

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
}
namespace game::session {
struct Session;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

using org_rec::Bytes;
template <class R>
using Pair = org_rec::Pair<R>;
using SprPair = Pair<org_rec::SprRec>;
using BtnPair = Pair<org_rec::BtnRec>;
using TextPair = Pair<org_rec::TextRec>;
using XyPair = Pair<org_rec::Xy>;

// The bases the page's records are counted from.
inline constexpr std::uint32_t ACC_A = formats::exe_addr::ACC_A, ACC_B = formats::exe_addr::ACC_B, ACC_C = formats::exe_addr::ACC_C;
// Where the map rectangle's 640 twin lies.
inline constexpr std::uint32_t MAP_RECT_640 = formats::exe_addr::MAP_RECT_640;

// A text record with the caption its pointer names.
struct Labelled {
  TextPair text;
  std::string caption;
  bool operator==(const Labelled&) const = default;
};
// A page button with the tooltip number stored in its record.
struct PageBtn {
  BtnPair btn;
  std::uint16_t tip = 0;
  bool operator==(const PageBtn&) const = default;
};
struct TaxRow {
  Labelled label;
  TextPair figure;
  bool operator==(const TaxRow&) const = default;
};

struct AccPage {
  std::vector<PageBtn> buttons;  // reports, orders, the four staff actions, the clipboard
  // The tax window.
  std::vector<TaxRow> tax_rows;  // 8
  Labelled tax_heading;  // its box and caption
  TextPair tax_total_box;
  SprPair tax_back, tax_front;
  BtnPair tax_close;
  SprPair no_accountant;
  // The audit window.
  std::vector<Labelled> audit_captions;     // 3
  std::array<SprPair, 4> audit_pics;
  std::array<TextPair, 3> audit_money;      // f1, f1 - f2, f2
  std::array<TextPair, 4> audit_texts;      // two name parts, building, wage
  SprPair audit_portrait, audit_front;
  // The official card.
  SprPair off_back, off_portrait, off_front;
  std::array<TextPair, 4> off_texts;
  BtnPair off_fire;
  // The finance panel.
  SprPair fin_back;
  BtnPair fin_close;
  SprPair fin_sheet, fin_week_back;
  TextPair fin_week;
  std::array<SprPair, 2> wage_icons;
  TextPair risk;
  std::vector<Labelled> fin_labels;  // 19
  std::vector<TextPair> fin_values;  // 17
  // The map panel.
  org_rec::Group map_tools, map_overlays;
  BtnPair map_expand;
  std::array<std::int32_t, 4> map800{}, map640{};  // x, y, width, height
  // The pay editor.
  SprPair pay_panel;
  BtnPair pay_up, pay_down;
  XyPair pay_pos, pay_size;
  SprPair pay_digits, cash_label;
  XyPair cash_pos, cash_size;
  SprPair cash_digits;
  // Tooltip numbers: tab group, audit order, map tools, map overlays, map
  // expand, finance close.
  std::array<std::uint16_t, 6> tips{};

  // Every record, or none as soon as one is missing; `seen` collects the
  // records' addresses in reading order.
  static std::optional<AccPage> load(Bytes exe, std::vector<org_rec::walk::Lister::Entry>* seen = nullptr);
  bool operator==(const AccPage&) const = default;
};

// The table over the organiser's executable, loaded once per process; null
// when the executable or a record is missing.
const AccPage* page_recs();

// The caption a labelled record at `va` points to: up to its NUL, at most 39
// bytes, read within its section; none without a NUL there.
std::optional<std::string> label(Bytes exe, std::uint32_t va);
std::optional<std::uint16_t> u16_at(Bytes exe, std::uint32_t va);
// Four little-endian signed words at `va`.
std::optional<std::array<std::int32_t, 4>> rect_at(Bytes exe, std::uint32_t va);

// The player's gang's accountant: the first of its "t1a" list.
std::optional<std::uint32_t> accountant(const sim::world::World& w);
struct AuditTarget {
  bool live = false;
  std::uint32_t target = 0;
  bool operator==(const AuditTarget&) const = default;
};
// The accountant's "+0xF4" link: live when it names an object whose slot is
// not dead.
AuditTarget audit_target(const sim::world::World& w, std::uint32_t acc);
// The picture frame 0 to 12 of an order time.
std::uint8_t rank_of_time(std::int32_t t);
// A staff member who is kidnapped or gave himself up.
bool acc_out(const sim::world::World& w, std::uint32_t id);
// The accountant's last eight weekly tax cuts, newest first; zeros for
// anyone else.
std::array<std::int32_t, 8> tax_weeks(const sim::world::World& w, std::uint32_t id);

// The colour byte of a text record's row 0, 1 or 2 (larger rows count as 2).
std::uint8_t row_colour(const org_rec::TextRec& r, std::uint8_t row);
// Draws a text at a text record's place plus (dx, dy), in the ink of a colour
// row; in 640 mode at the twin's place, the offsets ignored. The art's ink is
// put back after.
void text(gfx::Frame& f, gfx::Art& art, const gfx::Colours& colours, const TextPair& rec, std::uint8_t row,
          std::int32_t dx, std::int32_t dy, std::string_view s);

// The accountant card's windows, drawn from the table by the page's
// composition: without an accountant the empty card; the tax window with
// its close button; the accountant's pay editor.
void blank_card(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const AccPage& p);
void tax_window(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
                const session::Session& s);
void pay_editor(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const AccPage& p,
                const session::Session& s);
// The same over the installation's art and the page's records; nothing
// without them.
void blank_card_draw(Organiser& o, gfx::Frame& f);
void tax_window_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, const session::Session& s);
void pay_editor_draw(Organiser& o, gfx::Frame& f, const session::Session& s);
void audit_window_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
// The audit target's building line: the building at a tile as the player's
// gang names it, "Unknown" without a numbered gang.
std::string building_name(const sim::world::World& w, std::int32_t x, std::int32_t y);
// The audit window over the accountant's live audit target: his two figures
// and their difference, portrait, names (in the alert row when he is hostile
// to the player's gang), the building at his place and his wage.
void audit_window(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
                  session::Session& s);

}  // namespace game::organiser::money
