/*
 * Answers set_body_flags by passing its qualified name to base::not_built; the actor and the other
 * arguments stay unread.
 */
#include "sim/new_city/populate.hpp"

#include "base/fatal.hpp"

namespace sim::new_city::populate {

void set_body_flags(formats::save::objects::person::Actor&, std::uint8_t, std::uint8_t, std::uint32_t,
                    std::uint8_t) {
  base::not_built("sim::new_city::populate::set_body_flags");
}

}  // namespace sim::new_city::populate
