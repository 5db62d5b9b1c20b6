#pragma once
// What the weekly turn is run with: the corrections of the fault catalogue
// that touch it and a few switches of the caller.
#include <cstdint>

namespace sim::world {

// Fault flags of the computer gangs' weekly planning, handed over as one.
struct PlanningFlags {
  bool go3 = false, ga15 = false, ga2 = false, ga3 = false, ga4 = false, ga5 = false, ga6 = false, ga7 = false,
       ga10 = false, ga12 = false, ga16 = false, ga17 = false, ga22 = false, ga23 = false, ga14 = false,
       ga19 = false, ga21 = false, ga9 = false, ga11 = false, ga13 = false;
  bool operator==(const PlanningFlags&) const = default;
};

struct WeekOptions {
  // The session puts its own clock in before each weekly turn.
  std::uint64_t succession_clock = 0;
  PlanningFlags planning;
  bool gp1 = false, gp2 = false, gp7 = false;
  // The speed bytes keep their values over the week end.
  bool keep_speed = false;
  // All processing steps at once at the end of the turn.
  bool run_steps = true;
  bool ga1 = false, gn1 = false;
  bool gl1 = false, gl2 = false, gl3 = false;
  bool g4 = false, g7 = false, k7 = false, gp5 = false;
  bool g8 = false, gw6 = false;
  bool ge1 = false, gw5 = false;
  // The weekly turn builds the newspaper.
  bool organiser_open = true;
  // The last processing step resets the goods ledgers.
  bool goods_ledgers = true;
  bool operator==(const WeekOptions&) const = default;
};

}  // namespace sim::world
