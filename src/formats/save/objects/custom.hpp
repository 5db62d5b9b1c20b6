#pragma once
// Helpers for records whose stored form is not their plain field list (a
// count shared by two lists, a tag or kind byte that selects what follows):
// such records declare their fields with TVN_FIELDS for equality and debug
// text and specialise Codec with a reader and writer built from these.
#include <string>

#include "formats/save/objects/record.hpp"

namespace formats::save::objects {

// Reads the fields in order; stops at the first error.
template <class... F>
Result<void> read_fields(Cur& c, F&... f) {
  Result<void> r{};
  (void)((r = read_into(c, f), r.has_value()) && ...);
  return r;
}

// Writes the fields in order.
template <class... F>
void write_fields(Out& out, const F&... f) {
  (write_to(f, out), ...);
}

// The debug text of a record's field list, as the record codec prints it.
template <Record T>
void debug_fields(const T& v, std::string& out) {
  out += T::tvn_name;
  detail::DebugVisitor dv{out};
  T::tvn_fields(v, dv);
  out += dv.first ? "" : " }";
}

// Flags held in memory only (no stored form): debug text alone.
template <>
struct Codec<bool> {
  static void debug(bool b, std::string& out) { out += b ? "true" : "false"; }
};
}  // namespace formats::save::objects
