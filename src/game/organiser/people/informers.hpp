#pragma once
// Informers on the gangs page: the chosen informer's offer and answer, his
// panel with the tick boxes, and the buttons that choose him.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim::world {
struct World;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::org_rec {
struct DiplomacyPage;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

struct State;

// An informer's offer on the gangs page: the informers on offer, what the
// chosen one tells of each tab's group, its price, his two names and his
// answer.
struct Snitch {
  std::vector<std::uint32_t> people;
  std::array<std::int32_t, 9> amounts{};
  std::int32_t price = 0;
  std::string first, last;
  std::string text;
  std::uint32_t informer = 0;
};

// The answer to the ticked tab values: what he knows of each ticked gang
// (by gang order, the free hoods last), or his question when nothing is
// ticked. `gang_names` by gang slot; the two free-hoods texts for one hood
// and for none.
struct FreeTexts {
  std::string_view one, none;
};
std::string snitch_answer(std::string_view first, std::string_view last, const std::array<bool, 9>& ticks,
                          const std::array<std::int32_t, 9>& knowledge, std::span<const std::string> gang_names,
                          FreeTexts free);
// The chosen informer's offer to gang slot `gang`; none without a chosen
// informer among those available.
std::optional<Snitch> snitch(const State& st, const sim::world::World& w, std::size_t gang);
// The informer panel (with records and an offer), then the three buttons
// that choose among `available`.
void informer_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, const org_art::OrgArt& oa,
                    const org_rec::DiplomacyPage& rec, std::span<const std::uint32_t> available);

}  // namespace game::organiser::people
