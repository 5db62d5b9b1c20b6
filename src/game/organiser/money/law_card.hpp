#pragma once
// The lawyer's job card: opening a new card of a job kind and the card's
// buttons.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/organiser/base/buttons.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/money/state.hpp"
#include "formats/exe_addr.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}
namespace game::organiser::orders {
struct State;
}
namespace sim::world {
struct World;
}

namespace game::organiser::money {

// The job card's records that the lawyer's and the accountant's cards draw,
// read at 0x7ACC48 (the second layout 260 further on): the background, the
// picture drawn over the finished card (first layout only), the picture at
// offset 96, the buttons at 12, 26, 54, 68, 82, 110, 124 and 152 and the
// four text rows.
inline constexpr std::uint32_t CARD_BASE = formats::exe_addr::BIZ_CARD_BASE;
struct CardRecs {
  enum : std::size_t { Close, Option2, Option100, Inert, Give, Prev, Next, Edit };
  SprPair back, men;
  std::optional<SprPair> top;
  std::array<BtnPair, 8> btns;
  std::array<TextPair, 4> rows;
  // `seen` collects the records' addresses in reading order.
  static std::optional<CardRecs> load(Bytes exe, bool second,
                                      std::vector<org_rec::walk::Lister::Entry>* seen = nullptr);
  bool operator==(const CardRecs&) const = default;
};
// The table of the layout over the organiser's executable, read once.
const CardRecs* card_recs(bool second);

// What the lawyer's and the accountant's cards show alike: the mode (0 new,
// 1 view), the option word, the queue's length and the shown position,
// whether the job can be given, and whether inert rectangles block clicks.
struct CardFace {
  std::uint8_t mode = 0;
  std::uint16_t options = 0;
  std::size_t queued = 0;
  std::uint32_t position = 0;
  bool ready = false, blockers = false;
};
// The background, the buttons of the mode and the picture at offset 96.
void card_body(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const CardRecs& r, const CardFace& c);
// The third row's box, which opens the clipboard.
void card_pick(Organiser& o, const gfx::Frame& f, const CardRecs& r);
// The closing picture, then the repeat box or the refusal line.
void card_end(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const CardRecs& r, bool again,
              std::string_view message);

// The open card over the page, in its first layout (the lawyer page) or
// its second (beside the big map); nothing without the organiser art or
// the records.
void law_card_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool second);
// The same over a given art and table.
void law_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const CardRecs& r,
              session::Session& s, bool second);
// The card's four text rows.
std::array<std::string, 4> law_card_rows(const sim::world::World& w, const LawCard& c);

// A new card of `kind` (25 to 30) for `lawyer`, replacing any open card;
// the campaign card (28) starts at the campaign's cost. The bribe and area
// cards open the orders panel's clipboard on the gang's targets.
void law_card_open(State& m, orders::State& orders_state, session::Session& s, std::uint32_t lawyer, std::uint8_t kind);
// The card's line for a refusal code of the lawyer's check.
std::string_view law_refusal(std::int32_t code);
// Gives the card's job: refused (the job taken back, the line and the
// lawyer's complaint), asked again when an equal job was queued, or given
// and shown; the going-straight job ends the game.
void law_confirm(Organiser& o, session::Session& s);
// The gang goes straight: the hall of fame takes ending 4 and the game ends.
void go_straight(session::Session& s);
// The job card's buttons (while the repeat box shows, only its yes and no).
// A click on a plan (frame point) while the area card is set up, with the
// point the button went down at: every block of the rectangle from the
// press to the click is cleared when any of its tiles is marked, else
// marked whole. The maps page's plan when `on_maps`, else the pages' panel.
void law_plan_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y,
                    std::optional<std::pair<std::int32_t, std::int32_t>> press, bool on_maps);
void law_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value);

}  // namespace game::organiser::money
