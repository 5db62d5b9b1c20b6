#pragma once
// Reference records of people, routes, vehicles and crime events in chunk 12.
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "formats/save/refs_enc.hpp"

namespace formats::save::refs {

// An acting person: f_48, a count byte kept whole, and (count & 3) ids.
struct ActorRefs {
  OptId f_48;
  std::uint8_t count = 0;
  IdList f_2c;
  TVN_FIELDS(ActorRefs, f_48, count, f_2c)
};

// A route step that carries a target; `step` is its place in the route.
struct StepRefs {
  std::uint32_t step = 0;
  OptId target;
  TVN_FIELDS(StepRefs, step, target)
};

// Steps of these kinds carry a target (bit k for kind k, kinds 0 to 15).
inline constexpr std::uint16_t TARGET_KINDS = 0xBC68;
constexpr bool has_target(std::uint8_t kind) { return kind <= 15 && ((TARGET_KINDS >> kind) & 1u) != 0; }

struct RouteRefs {
  std::vector<StepRefs> steps;
  OptId f_1c;
  TVN_FIELDS(RouteRefs, steps, f_1c)
};

struct PersonRefs {
  ActorRefs actor;
  std::optional<RouteRefs> route;  // stored when the person has a route
  TVN_FIELDS(PersonRefs, actor, route)
};

struct CivRefs {
  PersonRefs person;
  OptId f_68;
  TVN_FIELDS(CivRefs, person, f_68)
};

// Any vehicle or delivery; reads no object record.
struct VehicleRefs {
  IdList ids_28;
  OptId queue_next;
  OptId queue_prev;
  OptId waits_behind;
  TVN_FIELDS(VehicleRefs, ids_28, TVN_AS(f_134, queue_next), TVN_AS(f_138, queue_prev), TVN_AS(f_148, waits_behind))
};

// A crime event kept by the police or the FBI; its lists hold at most 255.
struct CrimeEventRefs {
  OptId f_2c;
  OptId f_30;
  OptId f_34;
  std::vector<EventLink> links_3c;
  OptId victim;
  IdList ids_10;  // byte count
  std::vector<EventLink> links_1c;
  TVN_FIELDS(CrimeEventRefs, f_2c, f_30, f_34, links_3c, TVN_AS(f_44, victim), ids_10, links_1c)
};

Result<ActorRefs> actor(Cur& c);
Result<CivRefs> civ(Cur& c, const objects::person::Civilian& rec);
Result<RouteRefs> route(Cur& c, const objects::person::Route& rec);
Result<std::vector<RouteRefs>> routes(Cur& c, const std::vector<objects::person::Route>& recs);
Result<VehicleRefs> vehicle(Cur& c);
Result<CrimeEventRefs> event(Cur& c);

// One reference record per element of `list`, each read by `read`.
template <class T, class F>
using EachOf = typename std::invoke_result_t<F&, Cur&, const T&>::value_type;

template <class T, class F>
Result<std::vector<EachOf<T, F>>> each(Cur& c, const std::vector<T>& list, F read) {
  std::vector<EachOf<T, F>> out;
  for (const auto& x : list) {
    TRY(auto r, read(c, x));
    out.push_back(std::move(r));
  }
  return out;
}

// `n` vehicle records in a row.
Result<std::vector<VehicleRefs>> vehicles(Cur& c, std::size_t n);

}  // namespace formats::save::refs
