#pragma once
// The gang's legal list: everyone the police or the FBI want or hold for a
// crime the gang is in, every dropped case and every court case of the
// gang; each entry's tiles on the map and its card texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"

namespace sim::world {
struct World;
}

namespace game::organiser::money {

struct State;

using Tile = std::pair<std::int32_t, std::int32_t>;

// One entry: a court case's index, the person, the area later events of the
// same crime type merged into, the event, whether the FBI listed it, and its
// kind (0 wanted, 1 arrested, 2 case dropped, 3 court case).
struct LegalNode {
  std::optional<std::uint32_t> case_index;
  std::optional<std::uint32_t> person;
  std::optional<formats::save::objects::BitGrid> area;
  std::uint32_t event = 0;
  bool fbi = false;
  std::uint8_t kind = 0;
  bool operator==(const LegalNode&) const = default;
};

// The entry's texts: the body and, for a court case, the judge, attorney
// and state lines.
struct CardText {
  std::string body;
  std::optional<std::array<std::string, 3>> case_part;
  bool operator==(const CardText&) const = default;
};

// The legal list of gang slot g.
std::vector<LegalNode> legal_list(const sim::world::World& w, std::uint32_t g);
// Appends the entry, or merges an event of crime type 7, 18 or 19 into the
// first entry of its kind, person and crime type.
void add(const sim::world::World& w, std::uint32_t g, std::vector<LegalNode>& list, LegalNode n);
// The event's tile: its own place, else its victim's.
std::optional<Tile> event_tile(const sim::world::World& w, std::uint32_t event);
// The tiles the map marks for an entry.
std::vector<Tile> node_marks(const sim::world::World& w, std::uint32_t g, const LegalNode& n);
// A gang member's "First `Nick' Last", anyone else's full name.
std::string person_name(const sim::world::World& w, std::uint32_t person);
CardText card_text(const sim::world::World& w, std::uint32_t g, const LegalNode& n);

}  // namespace game::organiser::money

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

// Takes the player's gang's legal list afresh, shows its first entry and
// marks its tiles.
void legal_open(State& st, session::Session& s);
// The map's marks of the shown entry; none past the list.
void legal_marks(State& st, session::Session& s);

}  // namespace game::organiser::money
