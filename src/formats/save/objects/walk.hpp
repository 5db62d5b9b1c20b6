#pragma once
// Visits every value nested in a record: fields of records, elements of
// lists, fixed lists and boxes, present optionals and the held variant.
#include <array>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects {

namespace detail {
template <class T>
struct is_fixed : std::false_type {};
template <class T, std::size_t N>
struct is_fixed<Fixed<T, N>> : std::true_type {};
template <class T>
struct is_save_only : std::false_type {};
template <class T>
struct is_save_only<SaveOnly<T>> : std::true_type {};
template <class F>
struct WalkFields;
}  // namespace detail

// Calls f(x) for v and each value inside it whose type f accepts.
template <class T, class F>
void walk(const T& v, F& f) {
  if constexpr (std::is_invocable_v<F&, const T&>) f(v);
  if constexpr (Record<T>) {
    detail::WalkFields<F> fields{f};
    T::tvn_fields(v, fields);
  } else if constexpr (detail::is_vector<T>::value) {
    for (const auto& x : v) walk(x, f);
  } else if constexpr (detail::is_fixed<T>::value) {
    for (const auto& x : v.v) walk(x, f);
  } else if constexpr (detail::is_optional<T>::value) {
    if (v) walk(*v, f);
  } else if constexpr (detail::is_save_only<T>::value) {
    if (v.v) walk(*v.v, f);
  } else if constexpr (detail::is_box<T>::value) {
    walk(*v, f);
  } else if constexpr (detail::is_variant<T>::value) {
    std::visit([&](const auto& x) { walk(x, f); }, v);
  }
}

namespace detail {
template <class F>
struct WalkFields {
  F& f;
  template <class X>
  void operator()(std::string_view, const X& x) {
    walk(x, f);
  }
};
}  // namespace detail

}  // namespace formats::save::objects
