/*
 * Person::load hands its qualified name to base::not_built and reads neither argument.
 */
#include "sim/tick/people/person.hpp"

#include "base/fatal.hpp"

namespace sim::tick::people {

std::optional<Person> Person::load(const world::World&, world::object::ObjId) {
  base::not_built("sim::tick::people::Person::load");
}

}  // namespace sim::tick::people
