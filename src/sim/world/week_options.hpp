#pragma once
// What the weekly turn is run with: the corrections of the fault catalogue
// that touch it and a few switches of the caller.
#include <cstdint>

namespace sim::world {

// Fault flags of the computer gangs' weekly planning, handed over as one;
// each names the step it corrects.
struct PlanningFlags {
  bool go3 = false;   // a failed plan check: the plan shrinks and is checked again
  bool ga15 = false;  // arming: weapons go to the highest score first
  bool ga2 = false;   // the men each job group needs
  bool ga3 = false;   // "make them weak": the rivals picked as targets
  bool ga4 = false;   // protection and business attacks: the strikes
  bool ga5 = false;   // robbery: the picks when candidates run short
  bool ga6 = false;   // buying weapons
  bool ga7 = false;   // the assets goal: when money is raised for wages
  bool ga10 = false;  // a tile's gang level read from the gang bits
  bool ga12 = false;  // grouping and sorting the jobs
  bool ga16 = false;  // robbery candidates: tile positions within the block
  bool ga17 = false;  // set-up and headquarters places: row 0 and column 0
  bool ga22 = false;  // information: the area's centre tile
  bool ga23 = false;  // patrol groups: the cells moved into a group
  bool ga14 = false;  // deleting a goal node: its kind's mark
  bool ga19 = false;  // a new headquarters: the threatened candidate
  bool ga21 = false;  // the assets goal: protection held in the tree
  bool ga9 = false;   // a court case: leaning on the jurors
  bool ga11 = false;  // a court case: whom the bribe goes to
  bool ga13 = false;  // a goal's children: expanding after a finished child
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
