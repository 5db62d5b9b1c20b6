#pragma once
// What the organiser's frame update and input handlers tell the main loop.
#include <cstdint>
#include <string>

namespace game::organiser {

struct OrgOutcome {
  enum class Kind : std::uint8_t { Stay, Close, Leave, NewCity, Pick, HelpMode, Autosave };
  Kind kind = Kind::Stay;
  std::uint8_t start = 0;  // NewCity: the new city's start byte
  std::uint8_t pick_kind = 0;
  std::string prompt;  // Pick: the request's kind and prompt

  static OrgOutcome stay() { return {}; }
  static OrgOutcome of(Kind k) {
    OrgOutcome o;
    o.kind = k;
    return o;
  }
  bool operator==(const OrgOutcome&) const = default;
};

}  // namespace game::organiser
