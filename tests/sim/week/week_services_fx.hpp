#pragma once
// Recording doubles of the weekly turn's services: every call notes its
// entry's name and makes the draws the test scripted for it (none unless
// told).
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "sim/week/services.hpp"
#include "sim/world/world.hpp"

namespace week_services_fx {

using sim::world::World;

struct Script {
  std::vector<std::string> calls;
  std::map<std::string, int> draws;  // per call of the entry
};

inline Script*& script() {
  thread_local Script* s = nullptr;
  return s;
}

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// The answer of a double: success, nothing missing, nothing to note.
template <class R>
R answer() {
  if constexpr (std::is_same_v<R, bool>) {
    return true;
  } else if constexpr (std::is_same_v<R, std::optional<bool>>) {
    return false;
  } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
    return std::nullopt;
  } else if constexpr (is_optional<R>::value) {
    return typename R::value_type{};
  } else {
    return R{};
  }
}

template <const char* Name, class R, class... A>
R stub(World& w, A...) {
  if (Script* s = script()) {
    s->calls.emplace_back(Name);
    if (auto it = s->draws.find(Name); it != s->draws.end())
      for (int i = 0; i < it->second; ++i) (void)w.rng.next();
  }
  if constexpr (!std::is_void_v<R>) return answer<R>();
}

template <const char* Name, class R, class... A>
void put(R (*&slot)(World&, A...)) {
  slot = &stub<Name, R, A...>;
}

#define WEEK_FX_NAMES(X)                                                                                         \
  X(mirror_columns) X(week_fix_references) X(fbi_week_fix) X(gang_fix) X(objects_week) X(lists_weekly)         \
  X(tram_week) X(clear_most_wanted) X(most_wanted_week) X(world_cleanup_week) X(week_heat_map)                 \
  X(economy_week_drift) X(create_judge) X(create_attorney) X(property_flags_week) X(block_week_one)             \
  X(building_remove_week_tiles) X(create_civilians) X(spawn_informer) X(retire) X(gang_merger_week_end)        \
  X(world_succession_with_clock) X(rebuild_property_lists) X(election_week) X(election_start_world)           \
  X(mayor_week_with) X(police_hostility_drift) X(delete_police_cars) X(detectives_week_with) X(custody_week)   \
  X(force_size) X(new_policemen) X(drop_dead_tile_entries) X(clear_detective_orders) X(patrols_week_hooks)     \
  X(fbi_cars_week) X(fbi_leaders_week) X(clear_leader_orders) X(fbi_investigations) X(court_cases_week_opts)   \
  X(crime_events_week) X(gang_week_update) X(fbi_suspicion_week) X(business_tally) X(junctions_clear_week)     \
  X(power_share) X(history_week) X(population_week_with) X(junction_week) X(game_end_week)                     \
  X(free_vehicles_week) X(goods_update_world) X(goods_week_storage) X(retire_vehicle)                         \
  X(message_logs_week_clear) X(news_build) X(map_markers_week_clear) X(hostile_blocks)                         \
  X(intel_week) X(captives_walk) X(hq_check) X(gang_die) X(vehicles_week) X(lawyer_weeks) X(set_gang_pos)      \
  X(gang_lists_week) X(staff_week) X(new_recruit_needed) X(new_recruit) X(gang_size) X(gang_pay_wages)         \
  X(wage_hostility) X(lawyer_bribes_week) X(close_books) X(campaign_divisor) X(race_load) X(race_store) X(net_worth)               \
  X(gang_fix_member_links) X(crime_event_update) X(release_model) X(release_witness)

namespace names {
#define WEEK_FX_NAME(n) inline constexpr char n[] = #n;
WEEK_FX_NAMES(WEEK_FX_NAME)
#undef WEEK_FX_NAME
}  // namespace names

// Every entry a double; the population week answers "done".
inline sim::week::WeekServices doubles() {
  sim::week::WeekServices s = sim::week::WeekServices::standard();
#define WEEK_FX_PUT(n) put<names::n>(s.n);
  WEEK_FX_NAMES(WEEK_FX_PUT)
#undef WEEK_FX_PUT
  s.population_week_with = [](World& w, bool g7) -> std::optional<bool> {
    stub<names::population_week_with, void>(w, g7);
    return std::nullopt;
  };
  return s;
}

// A week end alone: no processing steps, the organiser not opened.
inline sim::world::WeekOptions quiet() {
  sim::world::WeekOptions o;
  o.run_steps = false;
  o.organiser_open = false;
  return o;
}

// Records into `s` while alive.
class Recorder {
 public:
  explicit Recorder(Script& s) : old_(script()) { script() = &s; }
  ~Recorder() { script() = old_; }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

 private:
  Script* old_;
};

}  // namespace week_services_fx
