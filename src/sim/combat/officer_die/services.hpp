#pragma once
// The police week's operations an officer's death uses, replaceable in tests.
#include <optional>

#include "base/entry_swap.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/squad_record.hpp"

namespace sim::combat::officer_die {

struct Services {
  std::size_t (*detective_copy)(formats::save::objects::person::Type11&) = &law::police_week::detective_copy;
  void (*retire_policeman)(world::World&, world::object::ObjId) = &law::police_week::retire_policeman;
  std::optional<world::Pos> (*copy_draws)(const world::map::Map&, core::rng::GameRng&, const world::Pos&) =
      &law::police_week::copy_draws;

  static Services standard() { return Services{}; }
};

namespace detail {
inline Services& services_slot() {
  thread_local Services table = Services::standard();
  return table;
}
}  // namespace detail

inline const Services& services() { return detail::services_slot(); }

// Replaces one entry of this thread's table while it lives.
template <class F>
class ServiceSwap : public base::EntrySwap<Services, F> {
 public:
  ServiceSwap(F Services::*entry, F value) : base::EntrySwap<Services, F>(detail::services_slot(), entry, value) {}
};

}  // namespace sim::combat::officer_die
