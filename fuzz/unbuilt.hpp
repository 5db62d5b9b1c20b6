#pragma once
// What the load-and-save targets do about the parts of the program that are
// not built yet: reaching one stops the input (counted by the target), not
// the run, and the calls of a save that stand for unbuilt rules answer as
// the input's flags say.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/fatal.hpp"
#include "base/thread_table.hpp"
#include "sim/law/court_week/case_verdict.hpp"

namespace fuzz::unbuilt {

// Thrown where base::not_built would stop the process.
struct Reached {};

// Installs the not-built hook once: a part not built throws Reached, so the
// input stops there and the run goes on.
inline void catch_not_built() {
  static const bool installed = [] {
    base::set_not_built_hook([](std::string_view) { throw Reached{}; });
    return true;
  }();
  (void)installed;
}

namespace detail {
inline std::uint8_t VERDICT = 0;
inline std::uint8_t verdict(sim::world::World&, std::size_t) { return VERDICT; }
}  // namespace detail

// While alive, the save's unbuilt rules answer: court cases get `verdict`
// (0 to 3).
class SaveRules {
 public:
  explicit SaveRules(std::uint8_t verdict) { detail::VERDICT = verdict; }

 private:
  using Verdicts = sim::law::court_week::Verdicts;
  base::TableSwap<Verdicts, decltype(Verdicts::case_verdict)> verdicts_{&Verdicts::case_verdict, &detail::verdict};
};

}  // namespace fuzz::unbuilt
