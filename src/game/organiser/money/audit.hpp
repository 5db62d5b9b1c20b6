#pragma once
// The accountant's audit card (a new audit order set up with a target from
// the clipboard, or his queued audits shown one at a time, with a box asking
// about a repeated audit) and the official card of a bribed official with
// the button that takes him off the lawyer's payroll.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/organiser/base/buttons.hpp"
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
namespace game::organiser::orders {
struct State;
}
namespace sim::world {
struct World;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

struct AccPage;

inline constexpr std::uint32_t AGAIN_TEXT = formats::exe_addr::AGAIN_TEXT;
inline constexpr std::uint16_t CARD_OPTIONS = 0x102;

// The player's gang's lawyer: the first of its "t1b" list.
std::optional<std::uint32_t> gang_lawyer(const sim::world::World& w);
// Whether the person's hostility to gang slot g, less 64, passes his fear
// of it; false without an actor part or past the world's gang width.
bool hostile_mode(const sim::world::World& w, std::uint32_t person, std::uint32_t g);
// The question of a repeated audit, at most 128 characters; empty when absent.
std::string again_text();
// In view mode, the place of a target whose slot is not dead.
std::optional<std::pair<std::int32_t, std::int32_t>> view_mark(const AuditCard& c, const sim::world::World& w);

// A new card for the gang's accountant, with the clipboard open on the
// people to audit; nothing without an accountant.
void audit_open(Organiser& o, session::Session& s);
// Shows the accountant's queued audit at `position`, or drops the card when
// his queue is shorter.
void audit_view(State& st, session::Session& s, std::uint32_t position);
// Gives the card's order: refused, asked again when an equal one was
// queued, or given and the queue shown.
void audit_confirm(Organiser& o, session::Session& s);
// The card's buttons and the repeat box's answers.
void audit_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value);
// The box asking about a repeated job or audit, centred on the screen, with
// its yes and no buttons.
void again_box(Organiser& o, gfx::Frame& f, gfx::Art& art);

struct CardRecs;
// The open audit card in the job card's first layout (the accountant page)
// or its second (beside the big map); nothing without the art or records.
void audit_card_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool second);
void audit_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const CardRecs& r,
                session::Session& s, bool second);
// The card's rows: the accountant, "Audit", the target or the pick line.
std::array<std::string, 4> audit_rows(const sim::world::World& w, const AuditCard& c);
// Drops the card; whether there was one.
bool audit_drop(State& st);
// Drops the staff page's open card: the lawyer's law card with its marks,
// else the audit card; whether there was one.
bool drop_card(State& st, bool lawyer);
// Whether the gang's target lists, kept in the orders panel's state, hold a
// person to audit.
bool audit_targets(orders::State& orders_state, session::Session& s);

// Finishes a staff job that the reports panel gave again, for report entry
// `report`: an audit stands; a lawyer job (`job` in `staff`'s list) is
// checked and taken back with the lawyer's complaint when refused, else it
// stands, or ends the game when it is the going-straight job. A job that
// stands clears the entry's retry mark. Nothing for a staff member who is
// gone.
void retry_staff_yes(Organiser& o, session::Session& s, std::int64_t report, bool lawyer_job, std::uint32_t staff,
                     std::uint32_t job);

// The official card of the open payroll entry, with the lawyer's payment to
// him, his whole payroll and the firing button.
void officer_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
// The same over a given art and table.
void officer_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
                  session::Session& s);

}  // namespace game::organiser::money
