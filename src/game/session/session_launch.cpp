/*
 * Gathers what it takes to start the same game again from a session that has been loaded. The
 * launch block begins from the defaults, then takes the scenario texts and the setup from the
 * world, and its leader either from the caller or from the gang in slot 0. The session and its
 * world are read and not changed.
 */
#include "game/session/session_launch.hpp"

#include <algorithm>

#include "game/session/session.hpp"

namespace game::session::session_launch {

namespace {

using sim::world::object::Class;

}  // namespace

LaunchBlock LaunchBlock::defaults() {
  LaunchBlock b;
  b.leader = shell::setup::Leader::defaults();
  return b;
}

shell::setup::Setup setup_of(const formats::save::header::Settings& v) {
  shell::setup::Setup s;
  s.objective = static_cast<std::uint8_t>(v.objective);
  s.territory = v.territory_goal;
  s.wealth = v.v_08;
  s.power = v.power_goal;
  s.res = v.screen_width;
  // Two choices share one word: 0x0302 gives economy 2 and opponents 3, and the bits above the low
  // 16 are dropped.
  s.economy = static_cast<std::uint8_t>(v.economy_opponents);
  s.opponents = static_cast<std::uint8_t>(v.economy_opponents >> 8);
  s.money = v.start_cash;
  s.hoods = v.hoods;
  s.businesses = v.businesses;
  return s;
}

// The setup copy is the saved settings record; the scenario texts are the
// world's (a save keeps them in its game record).
LaunchBlock LaunchBlock::after_saved_load_keep(const session::Session& s, const shell::setup::Leader& leader) {
  LaunchBlock b = defaults();
  b.leader = leader;
  b.scenario_name = s.world.scenario_name;
  b.scenario_path = s.world.scenario_path;
  b.setup = setup_of(s.world.game.settings);
  b.setup_extra = s.world.game.settings.setup_extra;
  return b;
}

LaunchBlock LaunchBlock::after_saved_load(const session::Session& s, const shell::setup::Leader& leader) {
  // A record shift other than 0 selects the rebuilt leader. The given leader is passed on as its
  // base, so it supplies whatever slot 0 cannot.
  return after_saved_load_keep(s, s.world.record_shift != 0 ? leader_from_gang(s.world, 0, leader) : leader);
}

shell::setup::Leader leader_from_gang(const sim::world::World& w, std::uint32_t slot, const shell::setup::Leader& from) {
  shell::setup::Leader l = from;
  if (slot >= w.gang_slots.size()) return l;
  const auto& o = w.obj(w.gang_slots[slot].gang);
  const auto* gang = o.data.get<Class::Gang>();
  if (o.cls != Class::Gang || !gang) return l;
  using formats::save::objects::person::name_text;
  l.first = name_text(gang->first_name);
  l.last = name_text(gang->second_name);
  l.nick = name_text(gang->nick_name);
  // A colour slot past the world's gangs leaves the colour as it was.
  if (const std::uint32_t k = w.gang_slot_index(gang->gang_index); k < w.gang_count())
    l.colour = w.gang_colours[k];
  if (const auto* actor = o.data.actor()) {
    const std::vector<std::uint8_t>& d = actor->bits_24.v;
    const std::size_t t = w.record_shift;
    // The face is 15 bits packed from the low bits of five bytes, 6, 2, 3, 1 and 3 wide: bytes 5,
    // 1, 2, 0, 3 give 5 + 64 + 512 + 0 + 12288 = 12869. Fewer than five bytes keep the base
    // leader's face.
    if (d.size() >= 5)
      l.face_bits = (d[0] & 63u) | (d[1] & 3u) << 6 | (d[2] & 7u) << 8 | (d[3] & 1u) << 11 | (d[4] & 7u) << 12;
    // These two bytes move with the record shift, while the face bytes do not. With shift 0 they
    // are bytes 10 and 11, so at least 12 bytes are needed; the one check covers both reads.
    if (d.size() > t + 11) {
      l.female = (d[t + 10] & 1) != 0;
      l.name_group = d[t + 11] & 15;
    }
  }
  return l;
}

}  // namespace game::session::session_launch
