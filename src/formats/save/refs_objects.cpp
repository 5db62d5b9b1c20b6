/*
 * Turns an already parsed object into its reference record by dispatching on the record's C++ type
 * at compile time and running the matching reader on the cursor. The readers take list sizes and
 * optional parts from the parsed record, so the cursor must stand at this object's references when
 * object() is called. The differently typed results end up in one ObjectRefs variant, which the
 * debug printer labels by its index.
 */
#include "formats/save/refs_objects.hpp"

namespace formats::save::refs {

namespace person = objects::person;
namespace veh = objects::vehicle;

namespace {

// Hands an error on unchanged, otherwise boxes the value. T alone picks the variant alternative,
// so the result type must occur just once in ObjectRefs.
template <class T>
Result<std::optional<ObjectRefs>> boxed(Result<T> r) {
  if (!r) return std::unexpected(std::move(r).error());
  return ObjectRefs{Box<T>(std::move(*r))};
}

// Converts to AnyHoodRefs before boxing, so the results of several readers share the one Hood
// alternative.
template <class T>
Result<std::optional<ObjectRefs>> hood_like(Result<T> r) {
  if (!r) return std::unexpected(std::move(r).error());
  return ObjectRefs{Box<AnyHoodRefs>(AnyHoodRefs(std::move(*r)))};
}

}  // namespace

Result<std::optional<ObjectRefs>> object(Cur& c, const objects::chunks::Object& obj) {
  return std::visit(
      [&](const auto& box) -> Result<std::optional<ObjectRefs>> {
        using T = std::decay_t<decltype(*box)>;
        const T& rec = *box;
        if constexpr (std::is_same_v<T, objects::Entity> || std::is_same_v<T, objects::chunks::Type07> ||
                      std::is_same_v<T, veh::Tram> || std::is_same_v<T, veh::Train> ||
                      std::is_same_v<T, veh::Vehicle0B> || std::is_same_v<T, veh::Truck> ||
                      std::is_same_v<T, veh::Car>) {
          // A success holding an empty optional, which the caller can tell apart from a failed
          // read.
          return std::optional<ObjectRefs>{};
        } else if constexpr (std::is_same_v<T, person::Actor>) {
          TRY(auto a, actor(c));
          return ObjectRefs{std::move(a)};
        } else if constexpr (std::is_same_v<T, person::Civilian>) {
          return boxed(civ(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type11>) {
          return boxed(t11(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type12>) {
          return boxed(t12(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type13>) {
          // t11 gives the same Type11Refs for Type11 and Type13, so the T13 wrapper is what keeps
          // the two apart in the variant; boxed() would yield the T11 alternative.
          TRY(auto r, t11(c, rec));
          return ObjectRefs{Box<object_refs::T13>(object_refs::T13{std::move(r)})};
        } else if constexpr (std::is_same_v<T, person::Type14>) {
          TRY(auto r, t14(c, rec));
          return ObjectRefs{Box<object_refs::T14>(object_refs::T14{std::move(r)})};
        } else if constexpr (std::is_same_v<T, person::Type15> || std::is_same_v<T, person::Type16> ||
                             std::is_same_v<T, person::Type18> || std::is_same_v<T, person::Type20> ||
                             std::is_same_v<T, person::Type24>) {
          return boxed(civ(c, rec.base));
        } else if constexpr (std::is_same_v<T, person::Type19>) {
          return boxed(t19(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type1A>) {
          return hood_like(t1a(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type1B>) {
          return hood_like(t1b(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type1C>) {
          return hood_like(t1c(c, rec));
        } else if constexpr (std::is_same_v<T, person::Hood>) {
          return hood_like(hood(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type1F>) {
          return hood_like(t1f(c, rec));
        } else if constexpr (std::is_same_v<T, person::Gang>) {
          return boxed(gang(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type21>) {
          return boxed(t21(c, rec));
        } else if constexpr (std::is_same_v<T, person::Type22>) {
          return boxed(t22(c, rec));
        } else {
          // The condition depends on T, so the build fails here when a new kind is added without a
          // branch.
          static_assert(std::is_same_v<T, person::Type23>, "every object kind is handled");
          return boxed(t23(c, rec));
        }
      },
      obj.v);
}

}  // namespace formats::save::refs

namespace formats::save::objects {

void Codec<refs::ObjectRefs>::debug(const refs::ObjectRefs& r, std::string& out) {
  // Indexed by variant position, so the names must keep the order of the alternatives: index 6 is
  // Box<Type19Refs> and prints as T19.
  static constexpr std::string_view NAMES[] = {"Actor", "Civ", "T11", "T12", "T13", "T14",
                                               "T19",   "Hood", "Gang", "T21", "T22", "T23"};
  detail::tuple_debug(out, NAMES[r.v.index()], [&] {
    std::visit([&](const auto& x) { debug_to(x, out); }, r.v);
  });
}

}  // namespace formats::save::objects
