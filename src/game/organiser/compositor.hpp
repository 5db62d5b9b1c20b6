#pragma once
// The page compositor: the frame's chrome before the page, the page, the tail
// after it, and their shared pieces, the title and the bottom status line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::organiser {

struct Organiser;
struct Page;

// The player's gang slot (the player's slot, at most the last), when it
// holds a gang.
std::optional<std::uint32_t> player_gang_slot(const sim::world::World& w);

// "Week N - cash $C   status"; without a gang in the player's slot the
// cash part is left out.
std::string frame_title(const session::Session& s, std::string_view status);

// The bottom line in its clip: the title on the lieutenants and recruit
// pages; elsewhere the status, its first line break splitting two lines.
void status_line(gfx::Frame& f, const gfx::Art& art, Page page, std::pair<std::int32_t, std::int32_t> origin,
                 std::string_view title, std::string_view status);

// What the chrome hands the tail: the title as the frame began, and whether
// the organiser art was drawn.
struct Chrome {
  std::string title;
  bool art = false;
};

// Before the page: the frame's buttons and zones cleared, the chosen person
// and the shown group given way when dead, the layout (640 or 800, origin,
// page box), the book with its leaves, tabs and shared buttons or the plain
// fallback without art; the page's clip is left in force.
Chrome page_chrome(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

// The current page's composition, between the map picking's two steps.
void page_body(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

// After the page: the map panels and windows this frame did not draw
// closed, the legend settled, the status line where the art was drawn, and
// the whole frame's clip back.
void page_tail(Organiser& o, gfx::Frame& f, const gfx::Art& art, const Chrome& chrome);

}  // namespace game::organiser
