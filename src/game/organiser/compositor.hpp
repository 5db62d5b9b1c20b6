#pragma once
// The page compositor's shared pieces: the title and the bottom status line.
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

}  // namespace game::organiser
