#pragma once
// The objects of the city: identifiers, the 32 kinds, the saved record each
// kind holds, named child lists and named links.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "formats/save/objects/chunks_elements.hpp"
#include "formats/save/objects/crime_event.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/heads.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person.hpp"
#include "formats/save/objects/police.hpp"
#include "formats/save/objects/smoke.hpp"
#include "formats/save/objects/vehicle.hpp"
#include "sim/world/link_names.hpp"

namespace sim::world::object {

// The index of an object's slot in the store; never reused.
using ObjId = std::uint32_t;

// The object kinds; an object's data variant has the same number.
enum class Class : std::uint8_t {
  Plain,
  Smoke,
  Junction,
  T7219,
  Tram,
  Train,
  TrainCarriage,
  Vehicle0B,
  Truck,
  Car,
  Actor,
  Civilian,
  Policeman,
  PoliceSquad,
  FbiAgent,
  FbiLeader,
  Judge,
  Attorney,
  CityPerson,
  DockPerson,
  Accountant,
  Lawyer,
  Gangster,
  Hood,
  Gang,
  Lieutenant,
  Mayor,
  PoliceHead,
  FbiHead,
  DockGroup,
  Informer,
  CrimeEvent,
};
inline constexpr std::size_t CLASS_COUNT = 32;

// Classes 10 to 30: the kinds with an Actor part.
constexpr bool is_actor(Class c) {
  auto n = static_cast<std::uint8_t>(c);
  return n >= 10 && n <= 30;
}
std::string_view class_name(Class c);

namespace rec {
namespace o = formats::save::objects;
using Entity = o::Entity;
using Type07 = o::chunks::Type07;
using Junction = o::chunks::Junction;
using Type7219 = o::chunks::Type7219;
using Tram = o::vehicle::Tram;
using Train = o::vehicle::Train;
using TrainCarriage = o::vehicle::TrainCarriage;
using Vehicle0B = o::vehicle::Vehicle0B;
using Truck = o::vehicle::Truck;
using Car = o::vehicle::Car;
using Vehicle = o::vehicle::Vehicle;
using Actor = o::person::Actor;
using Civilian = o::person::Civilian;
using Type11 = o::person::Type11;
using Type12 = o::person::Type12;
using Type13 = o::person::Type13;
using Type14 = o::person::Type14;
using Type15 = o::person::Type15;
using Type16 = o::person::Type16;
using Type18 = o::person::Type18;
using Type19 = o::person::Type19;
using Type1A = o::person::Type1A;
using Type1B = o::person::Type1B;
using Type1C = o::person::Type1C;
using HoodBase = o::person::HoodBase;
using Hood = o::person::Hood;
using Gang = o::person::Gang;
using Type1F = o::person::Type1F;
using Type20 = o::person::Type20;
using Type21 = o::person::Type21;
using Type22 = o::person::Type22;
using Type23 = o::person::Type23;
using Type24 = o::person::Type24;
using CrimeEvent = o::person::CrimeEvent;
}  // namespace rec

template <class T>
using Box = formats::save::objects::Box<T>;

// The records in class order.
using DataVariant =
    std::variant<Box<rec::Entity>, Box<rec::Type07>, Box<rec::Junction>, Box<rec::Type7219>, Box<rec::Tram>,
                 Box<rec::Train>, Box<rec::TrainCarriage>, Box<rec::Vehicle0B>, Box<rec::Truck>, Box<rec::Car>,
                 Box<rec::Actor>, Box<rec::Civilian>, Box<rec::Type11>, Box<rec::Type12>, Box<rec::Type13>,
                 Box<rec::Type14>, Box<rec::Type15>, Box<rec::Type16>, Box<rec::Type18>, Box<rec::Type19>,
                 Box<rec::Type1A>, Box<rec::Type1B>, Box<rec::Type1C>, Box<rec::Hood>, Box<rec::Gang>,
                 Box<rec::Type1F>, Box<rec::Type20>, Box<rec::Type21>, Box<rec::Type22>, Box<rec::Type23>,
                 Box<rec::Type24>, Box<rec::CrimeEvent>>;
static_assert(std::variant_size_v<DataVariant> == CLASS_COUNT);

// The record type of a class.
template <Class C>
using RecordOf = std::remove_cvref_t<decltype(*std::get<static_cast<std::size_t>(C)>(std::declval<DataVariant&>()))>;

namespace detail {
// Walks a record's `base` chain to its part of type P; null when it has none.
template <class P, class T>
P* part_of(T& r) {
  using U = std::remove_const_t<T>;
  if constexpr (std::is_same_v<U, std::remove_const_t<P>>) {
    return &r;
  } else if constexpr (requires { r.base; }) {
    return part_of<P>(r.base);
  } else {
    return nullptr;
  }
}
}  // namespace detail

// The kind-specific data of an object: its saved record, on the heap.
class ObjData {
 public:
  ObjData() = default;  // a Plain head
  template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, ObjData>)
  ObjData(T record) : v_(Box<std::remove_cvref_t<T>>(std::move(record))) {}
  template <class T>
  ObjData(Box<T> record) : v_(std::move(record)) {}
  // Defined in object.cpp, so that the copy, move, destruction and
  // comparison of every record type are compiled there once.
  ObjData(const ObjData&);
  ObjData(ObjData&&) noexcept;
  ObjData& operator=(const ObjData&);
  ObjData& operator=(ObjData&&) noexcept;
  ~ObjData();

  Class cls() const { return static_cast<Class>(v_.index()); }
  const DataVariant& variant() const { return v_; }
  DataVariant& variant() { return v_; }

  // The record when the data is of that type, else null.
  template <class T>
  T* get_if() {
    auto* b = std::get_if<Box<T>>(&v_);
    return b ? &**b : nullptr;
  }
  template <class T>
  const T* get_if() const {
    auto* b = std::get_if<Box<T>>(&v_);
    return b ? &**b : nullptr;
  }
  template <Class C>
  RecordOf<C>* get() {
    return get_if<RecordOf<C>>();
  }
  template <Class C>
  const RecordOf<C>* get() const {
    return get_if<RecordOf<C>>();
  }

  // The record's part of type P (itself or along its `base` chain).
  template <class P>
  P* part() {
    return std::visit([](auto& box) -> P* { return detail::part_of<P>(*box); }, v_);
  }
  template <class P>
  const P* part() const {
    return std::visit([](const auto& box) -> const P* { return detail::part_of<const P>(*box); }, v_);
  }

  // The entity head of every record but a crime event.
  const rec::Entity* entity() const;
  rec::Entity* entity();
  // The Actor part of classes 10 to 30 (this and the Civilian part are read
  // without the visit's call: the people code asks at every step).
  const rec::Actor* actor() const { return part_among<const rec::Actor, 10>(v_, std::make_index_sequence<21>{}); }
  rec::Actor* actor() { return part_among<rec::Actor, 10>(v_, std::make_index_sequence<21>{}); }
  // The Civilian part of classes 11 to 30.
  const rec::Civilian* civilian() const {
    return part_among<const rec::Civilian, 11>(v_, std::make_index_sequence<20>{});
  }
  rec::Civilian* civilian() { return part_among<rec::Civilian, 11>(v_, std::make_index_sequence<20>{}); }
  // The HoodBase part of classes 20 to 25, where they have one.
  const rec::HoodBase* hood_base() const {
    return part_among<const rec::HoodBase, 20>(v_, std::make_index_sequence<6>{});
  }
  rec::HoodBase* hood_base() { return part_among<rec::HoodBase, 20>(v_, std::make_index_sequence<6>{}); }
  // The Vehicle part of classes 4 to 9.
  const rec::Vehicle* vehicle() const;
  rec::Vehicle* vehicle();
  // The whole life-state byte (`bits_24b`) of classes 10 to 30.
  std::optional<std::uint8_t> life_state() const {
    if (const rec::Actor* a = actor()) return a->bits_24b;
    return std::nullopt;
  }
  // Its low three bits (0 alive, 1 dead, 3 replaced).
  std::optional<std::uint8_t> life_low_bits() const {
    if (const rec::Actor* a = actor()) return static_cast<std::uint8_t>(a->bits_24b & 7);
    return std::nullopt;
  }
  // The identifier in the saved game: the event id, a vehicle's word 7, or
  // the Actor part's game id; none for classes 0 to 3.
  std::optional<std::uint32_t> game_id() const;

  bool operator==(const ObjData&) const;

 private:
  // part<P>() of data whose index is First + one of I, null for the others:
  // compares of the index instead of the visit's table of calls.
  template <class P, std::size_t First, class V, std::size_t... I>
  static P* part_among(V& v, std::index_sequence<I...>) {
    P* out = nullptr;
    const std::size_t n = v.index();
    (void)((n == First + I && (out = detail::part_of<P>(**std::get_if<First + I>(&v)), true)) || ...);
    return out;
  }

  DataVariant v_;
};

enum class Lookup : std::uint8_t { ById, Chunk20, EventOf21, EventOf22, AnyEvent, CourtCase, Ignored };
std::string_view lookup_name(Lookup l);

struct Null {
  bool operator==(const Null&) const = default;
};
struct To {
  ObjId id = 0;
  bool operator==(const To&) const = default;
};
struct Unresolved {
  std::uint32_t id = 0;
  Lookup lookup = Lookup::ById;
  bool operator==(const Unresolved&) const = default;
};

// The target of a link.
struct Ref {
  std::variant<Null, To, Unresolved> v;

  Ref() = default;
  Ref(Null n) : v(n) {}
  Ref(To t) : v(t) {}
  Ref(Unresolved u) : v(u) {}

  bool is_null() const { return std::holds_alternative<Null>(v); }
  // The object when resolved.
  std::optional<ObjId> to() const {
    if (auto* t = std::get_if<To>(&v)) return t->id;
    return std::nullopt;
  }
  const Unresolved* unresolved() const { return std::get_if<Unresolved>(&v); }
  bool operator==(const Ref&) const = default;
};

// A named list of object ids held by an object.
struct ChildList {
  std::string_view field;  // static text
  std::vector<ObjId> ids;
  bool operator==(const ChildList&) const = default;
};

// A reference held by an object: the saved field, its place among the
// field's repeated slots (outer index first) and its target.
struct Link {
  std::string_view field;  // static text
  std::array<std::uint32_t, 3> at{};
  Ref target;
  bool operator==(const Link&) const = default;
};

struct Owner {
  ObjId id = 0;
  std::string_view field;  // the owner's child list
  bool operator==(const Owner&) const = default;
};

struct Object {
  Class cls = Class::Plain;
  std::optional<std::uint32_t> game_id;
  std::optional<Owner> owner;
  ObjData data;
  std::vector<ChildList> children;
  std::vector<Link> links;

  // The ids of the first child list of that name; empty when there is none.
  std::span<const ObjId> child_list(std::string_view field) const;
  // The target of the first link of that name; none when there is none.
  std::optional<Ref> link(std::string_view field) const;
  // Whether the first link of one of those names points to an object, as
  // link() asked for each name, in one pass over the links.
  bool links_to_object(std::span<const std::string_view> fields) const;

  bool operator==(const Object&) const = default;
};

// An object of the record's class with its game id taken from the record.
Object make(ObjData data, std::optional<Owner> owner = std::nullopt);

// Debug forms in the style of the saved records' debug text.
std::string debug(const Ref& r);
std::string debug(const Link& l);
std::string debug(const Object& o);

}  // namespace sim::world::object
