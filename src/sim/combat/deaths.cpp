#include "sim/combat/deaths.hpp"

#include "sim/combat/gangster_die.hpp"
#include "sim/combat/lt_die.hpp"
#include "sim/combat/officer_die/die.hpp"

namespace sim::combat {

Deaths Deaths::standard() {
  return {&officer_die::die, &lt_die::staff_die, &lt_die::lt_die, &gangster_die::gangster_die};
}

}  // namespace sim::combat
