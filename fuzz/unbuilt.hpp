#pragma once
// What the load-and-save targets do about the parts of the program that are
// not built yet: reaching one stops the input (counted by the target), not
// the run, and the calls of a save that stand for unbuilt rules answer as
// the input's flags say.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <source_location>
#include <span>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "sim/world/calls.hpp"

namespace fuzz::unbuilt {

// Thrown where base::not_built would stop the process.
struct Reached {};

// Installs the fatal handler once: a part not built throws Reached, any
// other fatal error is printed and stops the process as it would.
inline void catch_not_built() {
  static const bool installed = [] {
    base::set_fatal_handler([](std::string_view message, const std::source_location&) {
      if (message.starts_with("not built yet: ")) throw Reached{};
      std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    });
    return true;
  }();
  (void)installed;
}

namespace detail {
inline std::uint8_t VERDICT = 0;
inline std::uint8_t verdict(sim::world::World&, std::size_t) { return VERDICT; }
inline std::vector<sim::world::object::ObjId> keep_seen(sim::world::World&, sim::tick::people::Person&,
                                                        std::span<const sim::world::object::ObjId> seen,
                                                        sim::tick::run::TickState&) {
  return {seen.begin(), seen.end()};
}
}  // namespace detail

// While alive, the save's unbuilt rules answer: court cases get `verdict`
// (0 to 3), and the people's seen lists are kept whole.
class SaveRules {
 public:
  explicit SaveRules(std::uint8_t verdict) { detail::VERDICT = verdict; }

 private:
  using Calls = sim::world::Calls;
  sim::world::CallSwap<decltype(Calls::case_verdict)> verdicts_{&Calls::case_verdict, &detail::verdict};
  sim::world::CallSwap<decltype(Calls::officer_prune)> officers_{&Calls::officer_prune, &detail::keep_seen};
  sim::world::CallSwap<decltype(Calls::hood_prune)> hoods_{&Calls::hood_prune, &detail::keep_seen};
};

}  // namespace fuzz::unbuilt
