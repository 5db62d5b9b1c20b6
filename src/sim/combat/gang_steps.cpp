#include "sim/combat/gang_steps.hpp"

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/melee_phases.hpp"

namespace sim::combat {

GangSteps GangSteps::standard() {
  return {&melee_phases::hood_phase7, &melee_phases::gangster_phase7, &arrest_marker::street_no_order,
          &arrest_marker::street_done_with_order};
}

}  // namespace sim::combat
