#pragma once
// Record sets described by tables: each set lists its fields with the
// 800 layout address of their first record, and one walk over that table
// loads the set, lists its addresses or visits its records.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/org_rec/records.hpp"

namespace game::org_rec {

// A field whose elements lie `stride` apart (rows of an array of arrays
// `row_stride` apart). `single`: a picture read once, without a twin, and
// held as both variants.
template <class S, class M>
struct Field {
  M S::*member;
  std::string_view name;
  std::uint32_t va;
  std::uint32_t stride = 0;
  std::uint32_t row_stride = 0;
  bool single = false;
};

// A field of N elements at the listed addresses.
template <class S, class M, std::size_t N>
struct FieldAt {
  M S::*member;
  std::string_view name;
  std::array<std::uint32_t, N> vas;
};

// Fields<S>::list: the table of set S, in loading order. A set kept inside
// another set also gives `origin`, the address its table's entries are
// relative to (they are written for an origin at that address).
template <class S>
struct Fields;
template <class S>
concept RecordSet = requires { Fields<S>::list; };

enum class Kind : std::uint8_t { Xy, Spr, Btn, Text, Group, Caption, SprSingle, BtnSingle, XySingle };

namespace walk {

template <class T>
struct ArrayOf : std::false_type {};
template <class T, std::size_t N>
struct ArrayOf<std::array<T, N>> : std::true_type {
  using elem = T;
  static constexpr std::size_t size = N;
};
template <class T>
struct OptionalOf : std::false_type {};
template <class T>
struct OptionalOf<std::optional<T>> : std::true_type {
  using type = T;
};

template <class Set, class F>
bool set(Set& s, F& f, std::uint32_t delta);

// One element at `va`. An optional element that does not read leaves its set
// present; a visitor that is not loading skips an empty one.
template <class T, class F>
bool elem(T& e, std::uint32_t va, F& f, bool single) {
  using U = std::remove_const_t<T>;
  if constexpr (OptionalOf<U>::value) {
    if constexpr (F::loading) {
      e.emplace();
      if (!elem(*e, va, f, single)) e.reset();
    } else if (e) {
      elem(*e, va, f, single);
    }
    return true;
  } else if constexpr (RecordSet<U>) {
    return set(e, f, va - Fields<U>::origin);
  } else if constexpr (std::is_same_v<U, Caption>) {
    return f(e.text, va, false) && f.label(e.label, va);
  } else if constexpr (std::is_same_v<U, NumBox>) {
    return f(e.pos, va, false) && f(e.size, va + 4, false);
  } else {
    return f(e, va, single);
  }
}

template <class Set, class M, class F>
bool field(Set& s, const Field<std::remove_const_t<Set>, M>& fd, F& f, std::uint32_t delta) {
  auto& m = s.*(fd.member);
  const std::uint32_t va = fd.va + delta;
  if constexpr (ArrayOf<M>::value) {
    using E = typename ArrayOf<M>::elem;
    for (std::size_t k = 0; k < m.size(); ++k) {
      const std::uint32_t row = va + static_cast<std::uint32_t>(k) * (ArrayOf<E>::value ? fd.row_stride : fd.stride);
      if constexpr (ArrayOf<E>::value) {
        for (std::size_t j = 0; j < m[k].size(); ++j)
          if (!elem(m[k][j], row + static_cast<std::uint32_t>(j) * fd.stride, f, fd.single)) return false;
      } else if (!elem(m[k], row, f, fd.single)) {
        return false;
      }
    }
    return true;
  } else {
    return elem(m, va, f, fd.single);
  }
}

template <class Set, class M, std::size_t N, class F>
bool field(Set& s, const FieldAt<std::remove_const_t<Set>, M, N>& fd, F& f, std::uint32_t delta) {
  auto& m = s.*(fd.member);
  static_assert(ArrayOf<M>::size == N);
  for (std::size_t k = 0; k < N; ++k)
    if (!elem(m[k], fd.vas[k] + delta, f, false)) return false;
  return true;
}

template <class Set, class List, class F>
bool set_with(Set& s, const List& list, F& f, std::uint32_t delta) {
  return std::apply([&](const auto&... fd) { return (field(s, fd, f, delta) && ...); }, list);
}

template <class Set, class F>
bool set(Set& s, F& f, std::uint32_t delta) {
  return set_with(s, Fields<std::remove_const_t<Set>>::list, f, delta);
}

// Reads every record of a set from the executable.
struct Loader {
  static constexpr bool loading = true;
  Bytes exe;

  template <class R>
  bool pair(Pair<R>& out, std::uint32_t va, Parse<R> parse) {
    auto p = read<R>(exe, va, 0, parse);
    if (p) out = *p;
    return p.has_value();
  }
  bool operator()(Pair<Xy>& p, std::uint32_t va, bool) { return pair<Xy>(p, va, xy); }
  bool operator()(Pair<BtnRec>& p, std::uint32_t va, bool) { return pair<BtnRec>(p, va, BtnRec::parse); }
  bool operator()(Pair<TextRec>& p, std::uint32_t va, bool) { return pair<TextRec>(p, va, TextRec::parse); }
  bool operator()(Pair<SprRec>& p, std::uint32_t va, bool single) {
    if (!single) return pair<SprRec>(p, va, SprRec::parse);
    auto r = one<SprRec>(va, 6, SprRec::parse);
    if (r) p = {*r, *r};
    return r.has_value();
  }
  bool operator()(Group& g, std::uint32_t va, bool) {
    auto r = Group::load(exe, va, 0);
    if (r) g = std::move(*r);
    return r.has_value();
  }
  // Records held without a twin, read with a window of their own length.
  template <class R>
  std::optional<R> one(std::uint32_t va, std::uint32_t len, Parse<R> parse) {
    auto b = org_art::pe_slice(exe, va, len);
    return b ? parse(*b) : std::nullopt;
  }
  template <class R>
  bool set_one(R& out, std::optional<R> r) {
    if (r) out = *r;
    return r.has_value();
  }
  bool operator()(SprRec& r, std::uint32_t va, bool) { return set_one(r, one<SprRec>(va, 6, SprRec::parse)); }
  bool operator()(BtnRec& r, std::uint32_t va, bool) { return set_one(r, one<BtnRec>(va, 14, BtnRec::parse)); }
  bool operator()(Xy& r, std::uint32_t va, bool) { return set_one(r, one<Xy>(va, 4, xy)); }
  bool label(std::string& out, std::uint32_t va) {
    auto s = rec_string(exe, va);
    if (s) out = std::move(*s);
    return s.has_value();
  }
};

// Lists every record address with its kind, optional fields included.
struct Lister {
  static constexpr bool loading = true;
  struct Entry {
    std::uint32_t va;
    Kind kind;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> out;

  bool add(std::uint32_t va, Kind k) {
    out.push_back({va, k});
    return true;
  }
  bool operator()(Pair<Xy>&, std::uint32_t va, bool) { return add(va, Kind::Xy); }
  bool operator()(Pair<SprRec>&, std::uint32_t va, bool single) { return add(va, single ? Kind::SprSingle : Kind::Spr); }
  bool operator()(Pair<BtnRec>&, std::uint32_t va, bool) { return add(va, Kind::Btn); }
  bool operator()(Pair<TextRec>&, std::uint32_t va, bool) { return add(va, Kind::Text); }
  bool operator()(Group&, std::uint32_t va, bool) { return add(va, Kind::Group); }
  bool operator()(SprRec&, std::uint32_t va, bool) { return add(va, Kind::SprSingle); }
  bool operator()(BtnRec&, std::uint32_t va, bool) { return add(va, Kind::BtnSingle); }
  bool operator()(Xy&, std::uint32_t va, bool) { return add(va, Kind::XySingle); }
  bool label(std::string&, std::uint32_t va) {
    out.back().kind = Kind::Caption;
    (void)va;
    return true;
  }
};

}  // namespace walk

// The set read from the executable with a table of its fields, or none
// when any required record fails.
template <class S, class List>
std::optional<S> load_set(Bytes exe, const List& list) {
  S s{};
  walk::Loader l{exe};
  if (!walk::set_with(s, list, l, 0)) return std::nullopt;
  return s;
}
template <class S>
std::optional<S> load_set(Bytes exe) {
  return load_set<S>(exe, Fields<S>::list);
}

// Every record address of a set in loading order.
template <class S, class List>
std::vector<walk::Lister::Entry> addresses(const List& list) {
  S s{};
  walk::Lister l;
  walk::set_with(s, list, l, 0);
  return l.out;
}
template <class S>
std::vector<walk::Lister::Entry> addresses() {
  return addresses<S>(Fields<S>::list);
}

namespace walk {
// Hands every record of a loaded set to f.
template <class F>
struct Visit {
  static constexpr bool loading = false;
  F& f;
  template <class R>
  bool operator()(const R& r, std::uint32_t va, bool) {
    f(r, va);
    return true;
  }
  bool label(const std::string& l, std::uint32_t va) {
    f(l, va);
    return true;
  }
};
}  // namespace walk

// Calls f(record, va) for every record of a set loaded with a table, in
// loading order, and f(label, va) for caption labels.
template <class S, class List, class F>
void each_record(const S& s, const List& list, F&& f) {
  walk::Visit<std::remove_reference_t<F>> v{f};
  walk::set_with(s, list, v, 0);
}
template <class S, class F>
void each_record(const S& s, F&& f) {
  each_record(s, Fields<S>::list, f);
}

}  // namespace game::org_rec
