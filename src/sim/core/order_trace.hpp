#pragma once
// The gangsters' orders, start to end: per thread, after `start`, every
// order a person takes and how each ended are kept, for the reports of a
// run. Without `start` nothing is kept.
#include <cstdint>
#include <string_view>
#include <vector>

#include "sim/core/thread_log.hpp"

namespace sim::core::order_trace {

enum class Event : std::uint8_t {
  Started,    // a queued or handed order became the current one
  Ended,      // finished by its step (done, or a type without a step)
  Failed,     // the step reported a failure; the order ends after it
  GivenUp,    // the person gave up his squad role
  Released,   // a go-to without a target, let go
  Cancelled,  // cancelled from outside
  Replaced,   // another order took its place
  Takings,    // a finished order's money moved to its lieutenant and gang
};

struct Entry {
  std::uint32_t slot = 0;    // the person's gang slot (15 none)
  std::uint32_t person = 0;  // the person's object id
  std::uint16_t serial = 0;  // the order's serial
  std::uint8_t type = 0;     // the order type
  std::uint8_t phase = 0;    // the step machine's phase at the event
  Event event = Event::Started;
  std::string_view why;      // a static text: the rule or step
  std::int64_t amount = 0;   // Takings: the squad's money; `phase` 1 when the gang got the lieutenant's figure
  std::int64_t figure = 0;   // Takings: what the gang's counter grew by
  bool operator==(const Entry&) const = default;
};

using Log = ThreadLog<Entry>;

// Keeps the events from now on (what was kept is dropped).
inline void start() { Log::start(); }
// The events kept since `start` or the last `take`; keeping goes on.
inline std::vector<Entry> take() { return Log::take(); }
// Keeps nothing more.
inline void stop() { Log::stop(); }

inline bool on() { return Log::on(); }
inline void book(const Entry& e) { Log::add(e); }

std::string_view event_name(Event e);

}  // namespace sim::core::order_trace
