#pragma once
// Reference records of the chunk-15 object list, one per object whose kind
// has references.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/refs_gang.hpp"
#include "formats/save/refs_hoods.hpp"
#include "formats/save/refs_people.hpp"
#include "formats/save/refs_police.hpp"

namespace formats::save::refs {

namespace object_refs {
// A policeman's or squad's record under the FBI kinds 0x13 and 0x14.
struct T13 {
  Type11Refs v;
  bool operator==(const T13&) const = default;
};
struct T14 {
  Type12Refs v;
  bool operator==(const T14&) const = default;
};
}  // namespace object_refs

// Variants in order: Actor, Civ, T11, T12, T13, T14, T19, Hood, Gang, T21,
// T22, T23. Civ serves civilians and the kinds 0x15, 0x16, 0x18, 0x20, 0x24.
struct ObjectRefs {
  std::variant<ActorRefs, Box<CivRefs>, Box<Type11Refs>, Box<Type12Refs>, Box<object_refs::T13>,
               Box<object_refs::T14>, Box<Type19Refs>, Box<AnyHoodRefs>, Box<GangRefs>, Box<Type21Refs>,
               Box<Type22Refs>, Box<Type23Refs>>
      v;
  bool operator==(const ObjectRefs&) const = default;
};

// The reference record of one object, or nothing for kinds without
// references (entities, smoke puffs, vehicles), which read nothing.
Result<std::optional<ObjectRefs>> object(Cur& c, const objects::chunks::Object& obj);

}  // namespace formats::save::refs

namespace formats::save::objects {
template <>
struct Codec<refs::object_refs::T13> {
  static void debug(const refs::object_refs::T13& r, std::string& out) { debug_to(r.v, out); }
};
template <>
struct Codec<refs::object_refs::T14> {
  static void debug(const refs::object_refs::T14& r, std::string& out) { debug_to(r.v, out); }
};
template <>
struct Codec<refs::ObjectRefs> {
  static void debug(const refs::ObjectRefs& r, std::string& out);
};
}  // namespace formats::save::objects
