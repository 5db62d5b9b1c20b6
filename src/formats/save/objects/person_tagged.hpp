#pragma once
// Gang persons of several kinds side by side, each behind its kind byte.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_staff.hpp"

namespace formats::save::objects::person {

// One gang person: accountant 0x1A, lawyer 0x1B, gangster 0x1C, hood 0x1D or
// lieutenant 0x1F.
struct AnyHood {
  static constexpr std::uint8_t T1A = 0x1A;
  static constexpr std::uint8_t T1B = 0x1B;
  static constexpr std::uint8_t T1C = 0x1C;
  static constexpr std::uint8_t T1D = 0x1D;
  static constexpr std::uint8_t T1F = 0x1F;
  // Kinds accepted in the gang record's lists, and in chunk 5's mixed lists.
  static constexpr std::array<std::uint8_t, 5> ALL = {T1A, T1B, T1C, T1D, T1F};
  static constexpr std::array<std::uint8_t, 3> MIXED = {T1A, T1B, T1D};

  std::variant<Box<Type1A>, Box<Type1B>, Box<Type1C>, Box<Hood>, Box<Type1F>> v;

  AnyHood() = default;
  AnyHood(Type1A r) : v(Box<Type1A>(std::move(r))) {}
  AnyHood(Type1B r) : v(Box<Type1B>(std::move(r))) {}
  AnyHood(Type1C r) : v(Box<Type1C>(std::move(r))) {}
  AnyHood(Hood r) : v(Box<Hood>(std::move(r))) {}
  AnyHood(Type1F r) : v(Box<Type1F>(std::move(r))) {}

  // The kind byte of the variant held.
  std::uint8_t kind() const { return ALL[v.index()]; }
  // Reads the kind byte and its record; a kind outside `accepted` fails.
  static Result<AnyHood> rd_of(Cur& c, std::span<const std::uint8_t> accepted);
  TVN_FIELDS(AnyHood, v)
};

// A counted list of gang persons of all five kinds.
struct AnyHoods {
  std::vector<AnyHood> v;
  TVN_FIELDS(AnyHoods, v)
};

}  // namespace formats::save::objects::person

namespace formats::save::objects {
// Reads with all five kinds accepted.
template <>
struct Codec<person::AnyHood> {
  static Result<void> read(Cur& c, person::AnyHood& h);
  static void write(const person::AnyHood& h, Out& out);
  static void debug(const person::AnyHood& h, std::string& out);
};
}  // namespace formats::save::objects
