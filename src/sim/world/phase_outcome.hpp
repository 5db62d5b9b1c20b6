#pragma once
// What one phase of a turn did: carried out, in part, not at all, or
// nothing to do, with a note where it differs.
#include <cstdint>
#include <string>

namespace sim::world {

enum class PhaseStatus : std::uint8_t {
  Done = 0,           // carried out as the played game does
  Partial = 1,        // carried out, part of the work not reproduced (with a note)
  Missing = 2,        // not carried out (with a note)
  NoCounterpart = 3,  // no work in this program
  Skipped = 4,        // nothing to do, or switched off
};

// What a phase's body returns.
struct Outcome {
  PhaseStatus status = PhaseStatus::Done;
  std::string note;
  bool operator==(const Outcome&) const = default;
};

}  // namespace sim::world
