/*
 * Gives order events the fixed words that reports show; the texts are literals, so the views stay
 * valid.
 */
#include "sim/core/order_trace.hpp"

namespace sim::core::order_trace {

std::string_view event_name(Event e) {
  switch (e) {
    case Event::Started: return "started";
    case Event::Ended: return "done";
    case Event::Failed: return "failed";
    case Event::GivenUp: return "given up";
    case Event::Released: return "released";
    case Event::Cancelled: return "cancelled";
    case Event::Replaced: return "replaced";
    case Event::Takings: return "takings";
  }
  // Reached by a value outside the enumeration.
  return "?";
}

}  // namespace sim::core::order_trace
