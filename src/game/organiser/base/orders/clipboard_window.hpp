#pragma once
// The clipboard window: drawing the open clipboard and its open button,
// clicks, hover, keys and typed characters, opening it as the orders form's
// target picker, and taking a picked row. UI thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/clipboard_rows.hpp"
#include "game/organiser/base/orders/targets.hpp"

namespace game::gfx {
struct Art;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::session {
struct Session;
}
namespace game::shell::fixes {
struct OrganiserFaults;
}
namespace game::organiser {
struct Organiser;
struct Hit;
}

namespace game::organiser::orders {

struct State;

// The colour names of the gang colour slots 0 to 7.
inline constexpr std::array<std::string_view, 8> COLOUR_NAMES = {"Red",    "Green",  "Blue", "Gold",
                                                                "Purple", "Copper", "Cyan", "White"};
inline constexpr std::string_view NO_TARGETS = "No targets for this order.";

// The tooltip of a split cell's right half for colour slot `slot`.
std::string split_tip(std::uint8_t mode, std::uint8_t slot);
// Whether the search cursor shows `since_ms` after the clipboard opened.
constexpr bool cursor_shown(std::uint64_t since_ms) { return (since_ms / 500) % 2 == 0; }

// Draws the open clipboard and registers its buttons, with the organiser's
// art set and the clipboard records in force; `now_ms` times the cursor.
void clip_draw(Organiser& o, gfx::Frame& f, gfx::Art& art);
void clip_draw_with(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const Recs& r,
                    std::uint64_t now_ms);
// One half of a split sub-list cell: the strip picture placed so that cell
// `shown` lands on cell `on`, shifted by `dx`, clipped to `half` (800 space).
void clip_split_cells(gfx::Frame& f, const org_art::OrgArt& oa, const org_rec::Group& g, std::size_t on,
                      std::size_t shown, std::uint8_t state, const gfx::Colours& table, const gfx::Rect& half,
                      std::int32_t dx, std::int32_t ox, std::int32_t oy);
// The open button at the origin, registered as `Open`.
void clip_button(Organiser& o, gfx::Frame& f);
void clip_button_with(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const org_rec::Pair<org_rec::BtnRec>& b);

void clip_click(Organiser& o, session::Session& s, clipboard::ClipBtn b, std::int64_t value);
// The visible row under a layout point, from the last frame's buttons.
void clip_hover(State& st, std::span<const Hit> buttons, std::int32_t x, std::int32_t y);
// True when the key was the clipboard's.
bool clip_key(Organiser& o, session::Session& s, std::uint32_t vk);
// True when the clipboard is open; `limit` the most characters typed.
bool clip_char(State& st, const shell::fixes::OrganiserFaults& faults, std::uint32_t ch,
               std::size_t limit = typed_limit());
// Opens the clipboard on the form's order kind; true when it took the pick.
bool clip_open_picker(Organiser& o, session::Session& s);
// The same with the records and art in force.
bool clip_take_pick(Organiser& o, session::Session& s);
// Prepares the clipboard on the open job card's target list; true when a
// card was open in its target-list form.
bool clip_open_card(Organiser& o, session::Session& s);
// The targets a job card on target list `e` offers: list 17 only as many as
// list 16 holds, unless `gu15`; every other list whole.
std::span<const Id> card_offer(const TargetLists& lists, std::size_t e, bool gu15);
// Takes a picked row's target: marks it, centres the maps, hands it on.
void clip_pick(Organiser& o, session::Session& s, const Target& t);
// Marks the tiles of the buildings among `targets` (only the building of
// `key`, when given) and returns the centre of the marked building.
std::optional<Xy> clip_scan(State& st, const session::Session& s, std::span<const Target> targets,
                            const std::optional<std::pair<std::string, std::uint8_t>>& key);

}  // namespace game::organiser::orders
