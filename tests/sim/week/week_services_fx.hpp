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

#define WEEK_FX_NAMES(X)                                                                                       \
  X(hq_check) X(gang_die) X(new_recruit_needed) X(new_recruit) X(gang_size) X(lawyer_bribes_week) X(close_books) \
  X(net_worth) X(crime_event_update) X(release_model)

namespace names {
#define WEEK_FX_NAME(n) inline constexpr char n[] = #n;
WEEK_FX_NAMES(WEEK_FX_NAME)
#undef WEEK_FX_NAME
}  // namespace names

// Every entry a double.
inline sim::week::WeekServices doubles() {
  sim::week::WeekServices s = sim::week::WeekServices::standard();
#define WEEK_FX_PUT(n) put<names::n>(s.n);
  WEEK_FX_NAMES(WEEK_FX_PUT)
#undef WEEK_FX_PUT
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
