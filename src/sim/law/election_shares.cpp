#include "sim/law/election_shares.hpp"

#include "base/fatal.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/lifecycle/spawn.hpp"
#include "sim/world/world.hpp"

namespace sim::law::election_shares {

using world::object::Class;
using world::object::ObjId;

std::optional<election::Shares> shares_world(const world::World&, const election::Election&) {
  base::not_built("sim::law::election_shares::shares_world");
}

Pick judge_pick(std::span<const std::uint8_t> flags) {
  if (flags.empty()) return {};
  for (const auto f : flags)
    if (f != 0) return {Pick::NewJudge, flags.size()};
  return {Pick::Judge, flags.size() - 1};
}

namespace {
Pick pick_marking(std::vector<std::uint8_t>& flags) {
  const Pick p = judge_pick(flags);
  if (p.kind == Pick::Judge) flags[p.index] = 1;
  if (p.kind == Pick::NewJudge) flags.push_back(1);
  return p;
}

std::uint8_t* judge_flag(world::World& w, ObjId id) {
  if (w.obj(id).cls != Class::T15) return nullptr;
  auto* j = w.obj_mut(id).data.get<Class::T15>();
  return j ? &j->f_80 : nullptr;
}
}  // namespace

std::pair<Pick, Pick> election_start(bool mayor_runs, std::vector<std::uint8_t>& flags) {
  const Pick a = mayor_runs ? Pick{Pick::Mayor, 0} : pick_marking(flags);
  return {a, pick_marking(flags)};
}

std::variant<std::pair<Pick, Pick>, std::string> start_world(world::World& w) {
  const std::vector<ObjId> judges = w.lists.rows[election_week::JUDGES_ROW];
  std::vector<std::uint8_t> flags;
  flags.reserve(judges.size());
  for (const ObjId id : judges) {
    const auto& o = w.obj(id);
    const auto* j = o.cls == Class::T15 ? o.data.get<Class::T15>() : nullptr;
    flags.push_back(j ? j->f_80 : 0);
  }
  const auto mayor = w.lists.t20;
  const bool mayor_runs = mayor && w.obj(*mayor).cls == Class::T20 && w.obj(*mayor).data.life_state() == 0;
  if (!mayor_runs && flags.empty()) return std::string(NOTE_NO_JUDGE);
  const Pick a = mayor_runs ? Pick{Pick::Mayor, 0} : pick_marking(flags);
  if (flags.empty()) return std::string(NOTE_NO_JUDGE);
  const Pick b = pick_marking(flags);
  if ((a.kind == Pick::NewJudge || b.kind == Pick::NewJudge) && !w.assets)
    return std::string(NOTE_NO_TABLES);
  for (std::size_t k = 0; k < judges.size(); ++k)
    if (auto* f = judge_flag(w, judges[k])) *f = flags[k];

  std::array<std::optional<ObjId>, 2> who{};
  const std::array<Pick, 2> picks{a, b};
  for (std::size_t k = 0; k < 2; ++k) {
    switch (picks[k].kind) {
      case Pick::Mayor: who[k] = mayor; break;
      case Pick::Judge:
        if (picks[k].index < judges.size()) who[k] = judges[picks[k].index];
        break;
      case Pick::NewJudge: {
        const auto made = lifecycle::spawn::create_judge(w);
        if (!made) return std::string(NOTE_NO_TEMPLATE);
        if (auto* f = judge_flag(w, *made)) *f = 1;
        who[k] = made;
        break;
      }
      case Pick::None: break;
    }
  }

  election_week::RaceState s;
  s.flag_bit = true;
  s.week = 1;
  s.count = 2;
  s.slots[0] = who[0];
  s.slots[1] = who[1];
  election_week::store(w, s);
  election_week::store_slots(w, s.slots);
  if (who[0])
    if (const auto p = vote_filter::two_candidate_shares_world(w, *who[0])) {
      s.shares[0] = p->first;
      s.shares[1] = p->second;
      election_week::store_leader_shares(w, s.shares);
    }
  w.week_state.election_running = true;
  return std::pair{a, b};
}

}  // namespace sim::law::election_shares
