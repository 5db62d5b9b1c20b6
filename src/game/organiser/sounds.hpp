#pragma once
// The sounds the organiser asks of the main loop, taken once a frame.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace game::organiser {

struct Organiser;

// A speech sample (its name and whether a woman speaks it), a game file to
// play, a music track, a restart of the music, the test sound on or off.
struct Sounds {
  std::optional<std::pair<std::string, bool>> sample;
  std::optional<std::string> wave;
  std::optional<std::uint32_t> track;
  bool restart_music = false;
  std::optional<bool> test_sound;
  bool operator==(const Sounds&) const = default;
};

// Takes and clears what is queued: the options page's commands in order,
// then a refusal's voice, then a kill's sample; a later request of a kind
// replaces an earlier one.
Sounds take_sounds(Organiser& o);

}  // namespace game::organiser
