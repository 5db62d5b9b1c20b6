#pragma once
// The lawyer page's layout records, read once from the played game's
// executable, and the page's helpers over the world: the gang's lawyer,
// whether he is out of action, a gang person's ink, the election race's
// candidates and their labels, the tiles a job or crime marks on the map,
// and the percent figures and texts the page draws.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/footprints.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

struct State;

// The bases the page's records are counted from.
inline constexpr std::uint32_t LAW_A = formats::exe_addr::LAW_A, LAW_B = formats::exe_addr::LAW_B;

struct WantedBox {
  SprPair face, frame;  // the portrait's place; the frame drawn over it
  std::array<TextPair, 3> lines;
  bool operator==(const WantedBox&) const = default;
};
struct CandBox {
  SprPair face;
  std::array<SprPair, 3> deco;
  XyPair share_pos, share_size;
  TextPair name;
  bool operator==(const CandBox&) const = default;
};

struct LawPage {
  org_rec::Group tabs, cats, crime_keys;
  std::array<WantedBox, 6> wanted;
  std::array<CandBox, 6> cands;
  std::array<PageBtn, 3> pay_btns;
  BtnPair reports_btn, orders_btn, close_btn;
  SprPair list_back, crime_back;
  BtnPair prev_btn, next_btn;
  std::array<TextPair, 5> crime_text;
  SprPair digits;
  SprPair case_back;
  BtnPair who_prev, who_next;
  std::array<TextPair, 3> case_text;
  SprPair pay_back;
  BtnPair pay_up, pay_down;
  XyPair wage_pos, wage_size;
  SprPair wage_digits, cash_back;
  XyPair cash_pos, cash_size;
  SprPair cash_digits;
  // Tooltip numbers of the reports, orders, close, previous and next
  // buttons and of the tab, category and crime key groups.
  std::array<std::uint16_t, 8> tips{};

  // Every record, or none as soon as one is missing; `seen` collects the
  // records' addresses in reading order.
  static std::optional<LawPage> load(Bytes exe, std::vector<org_rec::walk::Lister::Entry>* seen = nullptr);
  bool operator==(const LawPage&) const = default;
};

// The table over the organiser's executable, loaded once per process; null
// when the executable or a record is missing.
const LawPage* law_recs();

// The crime categories the page lists, in order (22 is none).
inline constexpr std::array<std::uint8_t, 11> CRIME_CATS = {17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28};

// The player's gang's lawyer: the first of its "t1b" list, unless his slot
// is dead.
std::optional<std::uint32_t> lawyer(const sim::world::World& w);
// A gang person (kidnapped or given up) out of action.
bool law_out(const sim::world::World& w, std::uint32_t person);
// The ink of a person's gang: the four colour inks, 3 where none applies,
// the art's nearest entry for a wide gang's own colour (the 640 art's when
// `use640`).
std::uint8_t gang_ink(const sim::world::World& w, std::uint32_t person, bool use640);

struct Candidate {
  std::uint8_t number = 0;  // 1 to 6
  std::optional<std::uint32_t> object;
  std::int32_t share = 0;
  bool operator==(const Candidate&) const = default;
};
// The election race's candidates, at most six, in slot order.
std::vector<Candidate> candidates(const sim::world::World& w);
struct Label {
  std::string text;
  std::uint8_t ink = 0;
  bool operator==(const Label&) const = default;
};
// "Judge" or "Mayor" and the name; anyone else his quoted nickname and name
// in his gang's ink.
Label cand_name(const sim::world::World& w, std::uint32_t object, bool use640);

// The tiles a job or crime of `kind` marks for gang number `gang`: the
// building at (x, y), at its target, or its area grown to whole buildings.
std::vector<Xy> order_marks(const sim::world::World& w, std::uint32_t gang, std::uint8_t kind, std::int32_t x,
                            std::int32_t y, BitGrid area, std::optional<std::uint32_t> target);

// The week's crimes are the report's entries that hold an order, filed by
// the order's crime type (its kind byte); an entry whose kind word reads
// negative, or that holds no order, is none. The entries of crime type
// `code`, in report order, and the number of each of the eleven categories.
std::vector<std::uint32_t> crime_entries(const sim::world::World& w, std::uint8_t code);
std::array<std::uint32_t, 11> crime_counts(const sim::world::World& w);
// A crime's five rows: its job card's four (the money row with `money`) and
// the word of its level byte; five empty rows for an entry that is none.
std::array<std::string, 5> crime_rows(const sim::world::World& w, std::size_t entry, bool money);
// The tiles a crime marks for gang slot `gang`: its order's marks.
std::vector<Xy> crime_marks(const sim::world::World& w, std::uint32_t gang, std::size_t entry);

// The glyphs of a percent figure: the digits of |v|, then the percent sign (10).
std::vector<std::uint8_t> percent_glyphs(std::int32_t v);
void draw_percent(gfx::Frame& f, const org_art::OrgArt& art, const SprPair& glyphs, const XyPair& pos,
                  const XyPair& size, std::int32_t dx, std::int32_t dy, std::int32_t v);
// A text in a text record, in `ink` or the record's own ink when it is 0;
// in 640 mode at the twin's place, the offsets ignored. Gives the end x.
std::int32_t law_text(gfx::Frame& f, gfx::Art& art, const gfx::Colours& colours, const TextPair& rec,
                      std::uint8_t ink, std::int32_t dx, std::int32_t dy, std::string_view s);

// Candidate box `number` (1 to 6) of the election panel: portrait, its
// decoration, the share and the label; nothing unless the candidate is
// present and his slot is not dead.
void cand_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
               const Candidate& c, const sim::world::World& w);

// What the tab states ask of pages built elsewhere: the crime counts by
// category, whether the gang's legal list is empty, and the clipboard's
// lists 8, 26 and 29 of the player's gang, whether each holds anyone.
struct LawAsks {
  std::function<std::array<std::uint32_t, 11>()> crime_counts;
  std::function<bool()> legal_empty;
  std::function<std::array<bool, 3>()> clip_lists;
};
// Whether the clipboard's lists 8, 26 and 29 of the player's gang hold anyone.
std::array<bool, 3> law_clip_lists(const sim::world::World& w);
// The states of the six report tabs and the four job categories: 0 usable,
// 2 greyed. The going-straight question is asked of a copy of the world.
std::array<std::uint8_t, 10> law_states(const sim::world::World& w, const LawAsks& asks);

// Resets the lawyer page's state on entry: all of it unless `keep`, which
// keeps the page's panels and shows `side`.
void law_entry(Organiser& o, session::Session& s, bool keep, std::uint8_t side);
// The police kind areas of the player's gang, kept for the area job card;
// their presence bytes.
std::array<std::uint8_t, 11> load_police_kinds(State& st, const sim::world::World& w);

}  // namespace game::organiser::money
