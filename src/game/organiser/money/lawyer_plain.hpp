#pragma once
// The lawyer page in plain text buttons, when its layout records or the
// organiser art are missing: the lawyer's card with his loyalty and wage
// steps, the gang's legal standing and the bribes he pays, six at a time,
// each with its cancel button.
namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

// `no_art`: the organiser art for the display size is missing (not only
// the page's records), which moves the summary and the list.
void plain_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool no_art);

}  // namespace game::organiser::money
