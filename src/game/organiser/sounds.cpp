/*
 * Drains the organiser's three sources of sound requests into one Sounds value and leaves them
 * empty.
 */
#include "game/organiser/sounds.hpp"

#include <utility>
#include <vector>

#include "game/organiser/base/organiser.hpp"

namespace game::organiser {

Sounds take_sounds(Organiser& o) {
  Sounds out;
  using K = pages::SoundCmd::Kind;
  // The queue is swapped out before the loop, so each command is handed over once.
  for (pages::SoundCmd& c : std::exchange(o.pages.options.sound_cmds, {})) {
    switch (c.kind) {
      case K::Sample: out.sample = std::pair{std::move(c.name), c.value != 0}; break;
      case K::Wave: out.wave = std::move(c.name); break;
      case K::Track: out.track = c.value; break;
      case K::RestartMusic: out.restart_music = true; break;
      case K::TestSound: out.test_sound = c.value != 0; break;
    }
  }
  orders::VoiceReq& v = o.orders.ord.voice_req;
  // Sex 2 or an empty name leaves any sample set above in place.
  if (v.sex != 2 && !v.sample.empty()) out.sample = std::pair{v.sample, v.sex == 1};
  v = {};
  if (std::string d = std::exchange(o.people.death_sample, {}); !d.empty()) out.wave = std::move(d);
  return out;
}

}  // namespace game::organiser
