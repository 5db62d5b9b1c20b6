#pragma once
// The record machinery of saved-game objects: one field list per record type
// drives reading, writing, equality, debug text and the first-difference
// search.
//
//   struct Pos {
//     std::int16_t x = 0, y = 0;
//     std::uint8_t sx = 0, sy = 0;
//     TVN_FIELDS(Pos, x, y, TVN_AS(f_4, sx), TVN_AS(f_5, sy))
//   };
//
// A field the code names otherwise than the saved layout is listed as
// TVN_AS(stored, name).
//
// Field types with a stored form of their own specialise Codec<T>.
#include <array>
#include <concepts>
#include <cstring>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/inline_vec.hpp"
#include "base/small_vec.hpp"
#include "base/text.hpp"
#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/objects/for_each.hpp"
#include "formats/save/objects/write.hpp"

// A field is listed by its name, or as TVN_AS(stored, name) when the code
// names it: the debug text and the dumps keep the stored name.
#define TVN_AS(stored, name) (stored, name)
#define TVN_AS_CAT(a, b) TVN_AS_CAT_(a, b)
#define TVN_AS_CAT_(a, b) a##b
#define TVN_PAREN_PROBE(...) ~, 1
#define TVN_SECOND(...) TVN_SECOND_(__VA_ARGS__, ~)
#define TVN_SECOND_(a, b, ...) b
#define TVN_IS_AS(f) TVN_SECOND(TVN_PAREN_PROBE f, 0)
#define TVN_VISIT_FIELD(f) TVN_AS_CAT(TVN_VISIT_FIELD_, TVN_IS_AS(f))(f)
#define TVN_VISIT_FIELD_0(f) v(#f, s.f);
#define TVN_VISIT_FIELD_1(f) TVN_VISIT_AS f
#define TVN_VISIT_AS(stored, name) v(#stored, s.name);
#define TVN_VISIT_PAIR(f) TVN_AS_CAT(TVN_VISIT_PAIR_, TVN_IS_AS(f))(f)
#define TVN_VISIT_PAIR_0(f) v(#f, a.f, b.f);
#define TVN_VISIT_PAIR_1(f) TVN_VISIT_PAIR_AS f
#define TVN_VISIT_PAIR_AS(stored, name) v(#stored, a.name, b.name);

// Declares the stored fields of a record in stored order (at most 256).
#define TVN_FIELDS(Type, ...)                                      \
  static constexpr std::string_view tvn_name = #Type;              \
  template <class S, class V>                                      \
  static void tvn_fields(S& s, V& v) {                             \
    (void)s;                                                       \
    (void)v;                                                       \
    TVN_FOR_EACH(TVN_VISIT_FIELD, __VA_ARGS__)                     \
  }                                                                \
  template <class S, class V>                                      \
  static void tvn_pairs(S& a, S& b, V& v) {                        \
    (void)a;                                                       \
    (void)b;                                                       \
    (void)v;                                                       \
    TVN_FOR_EACH(TVN_VISIT_PAIR, __VA_ARGS__)                      \
  }                                                                \
  bool operator==(const Type&) const = default;

namespace formats::save::objects {

using cur::Cur;
using write::Out;
using save::Format;
using save::format_for;
using save::Layout;

// A record declared with TVN_FIELDS.
template <class T>
concept Record = requires { T::tvn_name; };

// Stored form of a field type: read(Cur&, T&), write(const T&, Out&) and
// debug(const T&, std::string&). Specialised below for numbers, byte arrays,
// optionals, lists, boxes and records, and by the shared field types.
template <class T>
struct Codec;

template <class T>
Result<void> read_into(Cur& c, T& v) {
  return Codec<T>::read(c, v);
}
template <class T>
void write_to(const T& v, Out& out) {
  Codec<T>::write(v, out);
}
template <class T>
void debug_to(const T& v, std::string& out) {
  Codec<T>::debug(v, out);
}

// Reads one value.
template <class T>
Result<T> rd(Cur& c) {
  T v{};
  TRY_VOID(read_into(c, v));
  return v;
}
// Appends one value's bytes.
template <class T>
void wr(const T& v, Out& out) {
  write_to(v, out);
}
// One value's bytes in a layout.
template <class T>
std::vector<std::uint8_t> to_bytes(const T& v, const Layout& layout) {
  Out out(layout);
  write_to(v, out);
  return std::move(out.bytes);
}
// Debug text in the form `Pos { x: 1, y: 2, f_4: 0, f_5: 0 }`.
template <class T>
std::string debug(const T& v) {
  std::string out;
  debug_to(v, out);
  return out;
}

// ---- numbers ------------------------------------------------------------

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "stored numbers are 1, 2 or 4 bytes");
  [[gnu::always_inline]] static Result<void> read(Cur& c, T& v) {
    if (c.next(v)) [[likely]]
      return {};
    return std::unexpected(c.short_error(sizeof(T)));
  }
  static void write(const T& v, Out& out) {
    using U = std::make_unsigned_t<T>;
    auto u = static_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) out.bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  static void debug(const T& v, std::string& out) {
    if constexpr (sizeof(T) == 1) {
      out += base::cat(static_cast<int>(v));
    } else {
      out += base::cat(v);
    }
  }
};

// ---- raw byte arrays ----------------------------------------------------

template <std::size_t N>
struct Codec<std::array<std::uint8_t, N>> {
  static Result<void> read(Cur& c, std::array<std::uint8_t, N>& v) {
    TRY(auto b, c.take(N));
    std::copy(b.begin(), b.end(), v.begin());
    return {};
  }
  static void write(const std::array<std::uint8_t, N>& v, Out& out) { out.bytes.insert(out.bytes.end(), v.begin(), v.end()); }
  static void debug(const std::array<std::uint8_t, N>& v, std::string& out) {
    out += '[';
    for (std::size_t i = 0; i < N; ++i) {
      if (i) out += ", ";
      out += base::cat(static_cast<int>(v[i]));
    }
    out += ']';
  }
};

// ---- optional: u32 presence word, then the value --------------------------

template <class T>
struct Codec<std::optional<T>> {
  static Result<void> read(Cur& c, std::optional<T>& v) {
    TRY(auto present, c.u32());
    if (present == 0) {
      v.reset();
      return {};
    }
    v.emplace();
    return read_into(c, *v);
  }
  static void write(const std::optional<T>& v, Out& out) {
    write::put_u32(out, v ? 1 : 0);
    if (v) write_to(*v, out);
  }
  static void debug(const std::optional<T>& v, std::string& out) {
    if (!v) {
      out += "None";
      return;
    }
    out += "Some(";
    debug_to(*v, out);
    out += ')';
  }
};

// ---- counted list: u32 count (checked against the bytes left), elements ---

namespace detail {
// The stored size of every value of F in the given layout (defined below).
template <class F>
std::size_t stored_size(bool wide);
inline constexpr std::size_t VARIES = static_cast<std::size_t>(-1);
}  // namespace detail

template <class List>
Result<void> read_elements(Cur& c, std::size_t n, List& v) {
  v.clear();
  // Room for all of them when their size is known and the bytes left can
  // hold them all; otherwise for a few (a damaged count fails in the reads).
  const std::size_t size = detail::stored_size<typename List::value_type>(c.wide());
  const bool room = size != detail::VARIES && size != 0 && n <= c.left() / size;
  v.reserve(room ? n : n < 4 ? n : 4);
  for (std::size_t i = 0; i < n; ++i) {
    typename List::value_type x{};
    TRY_VOID(read_into(c, x));
    v.push_back(std::move(x));
  }
  return {};
}

template <class List>
void debug_list(const List& v, std::string& out) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ", ";
    debug_to(v[i], out);
  }
  out += ']';
}

template <class T>
struct Codec<std::vector<T>> {
  static Result<void> read(Cur& c, std::vector<T>& v) {
    TRY(auto n, c.count32());
    auto r = read_elements(c, n, v);
    if (!r) v.clear();
    return r;
  }
  static void write(const std::vector<T>& v, Out& out) {
    write::put_u32(out, static_cast<std::uint32_t>(v.size()));
    for (const auto& x : v) write_to(x, out);
  }
  static void debug(const std::vector<T>& v, std::string& out) { debug_list(v, out); }
};

// A list with inline room has the stored form of a counted list.
template <class T, std::size_t N>
struct Codec<base::SmallVec<T, N>> {
  static Result<void> read(Cur& c, base::SmallVec<T, N>& v) {
    TRY(auto n, c.count32());
    auto r = read_elements(c, n, v);
    if (!r) v.clear();
    return r;
  }
  static void write(const base::SmallVec<T, N>& v, Out& out) {
    write::put_u32(out, static_cast<std::uint32_t>(v.size()));
    for (const auto& x : v) write_to(x, out);
  }
  static void debug(const base::SmallVec<T, N>& v, std::string& out) { debug_list(v, out); }
};

// ---- owned value: a record held through a heap pointer --------------------

// A heap-held value with value semantics (deep copy, value equality).
template <class T>
class Box {
 public:
  Box() : p_(std::make_unique<T>()) {}
  Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
  Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    if (this != &o) p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  bool operator==(const Box& o) const { return *p_ == *o.p_; }

 private:
  std::unique_ptr<T> p_;
};

template <class T>
struct Codec<Box<T>> {
  static Result<void> read(Cur& c, Box<T>& v) { return read_into(c, *v); }
  static void write(const Box<T>& v, Out& out) { write_to(*v, out); }
  static void debug(const Box<T>& v, std::string& out) { debug_to(*v, out); }
};

// ---- records --------------------------------------------------------------

// Records whose stored size is the same for every value (numbers, byte arrays,
// map positions and such records) are read with one check of the bytes left
// and no check per field, when the bytes are there; otherwise field by field,
// so that a short read fails where and as it always did.
//
// A field type's Codec may offer that form with
//   static std::size_t stored_size(bool wide);
//   static void read_fixed(detail::FixedReadVisitor& r, T& v);
// reading exactly stored_size bytes at r.p, and moving r.p past them,
// without a check.

namespace detail {
template <class F>
inline constexpr bool is_number = std::is_integral_v<F> && !std::is_same_v<F, bool>;
template <class F>
struct is_byte_array : std::false_type {};
template <std::size_t N>
struct is_byte_array<std::array<std::uint8_t, N>> : std::true_type {};

struct SizeVisitor {
  bool wide;
  std::size_t n = 0;
  template <class F>
  void operator()(std::string_view, const F&) {
    const std::size_t k = stored_size<F>(wide);
    n = (n == VARIES || k == VARIES) ? VARIES : n + k;
  }
};

// VARIES when it depends on the value.
template <class F>
std::size_t stored_size(bool wide) {
  if constexpr (is_number<F>) {
    return sizeof(F);
  } else if constexpr (is_byte_array<F>::value) {
    return std::tuple_size_v<F>;
  } else if constexpr (requires { Codec<F>::stored_size(wide); }) {
    return Codec<F>::stored_size(wide);
  } else if constexpr (requires { Codec<F>::PLAIN_RECORD; }) {
    // Worked out once per layout by visiting the fields of one value.
    const auto of = [](bool w) {
      SizeVisitor v{w};
      F f{};
      F::tvn_fields(f, v);
      return v.n;
    };
    static const std::size_t sizes[2] = {of(false), of(true)};
    return sizes[wide ? 1 : 0];
  } else {
    return VARIES;
  }
}

// Reads the fields of a record of fixed stored size from bytes known to be
// there.
struct FixedReadVisitor {
  const std::uint8_t* p;
  bool wide;
  template <class F>
  [[gnu::always_inline]] void operator()(std::string_view, F& f) {
    if constexpr (is_number<F>) {
      f = static_cast<F>(cur::load_le<std::make_unsigned_t<F>>(p));
      p += sizeof(F);
    } else if constexpr (is_byte_array<F>::value) {
      std::memcpy(f.data(), p, f.size());
      p += f.size();
    } else if constexpr (requires { Codec<F>::read_fixed(*this, f); }) {
      Codec<F>::read_fixed(*this, f);
    } else if constexpr (requires { Codec<F>::PLAIN_RECORD; }) {
      F::tvn_fields(f, *this);
    } else {
      // stored_size gives VARIES for any other field, so a record holding
      // one is never read here; if it were, the caller reads it again.
      missed = true;
    }
  }
  bool missed = false;
};

struct ReadVisitor {
  Cur& c;
  std::optional<Error> err;
  template <class F>
  [[gnu::always_inline]] void operator()(std::string_view, F& f) {
    if (err) [[unlikely]]
      return;
    if constexpr (is_number<F>) {
      if (!c.next(f)) [[unlikely]]
        fail(sizeof(F));  // numbers as Codec<T> reads them, without a Result
    } else if constexpr (requires { Codec<F>::PLAIN_RECORD; }) {
      record(f);  // a nested record's fields, as its Codec reads them
    } else if (auto r = read_into(c, f); !r) {
      err = std::move(r).error();
    }
  }
  template <class F>
  [[gnu::always_inline]] void record(F& f) {
    const std::size_t n = stored_size<F>(c.wide());
    if (n != VARIES && n <= c.left()) [[likely]] {
      FixedReadVisitor fv{c.data().data() + c.position(), c.wide()};
      F::tvn_fields(f, fv);
      if (!fv.missed) [[likely]] {
        c.set_position(c.position() + n);
        return;
      }
    }
    F::tvn_fields(f, *this);
  }
  [[gnu::cold, gnu::noinline]] void fail(std::size_t width) { err = c.short_error(width); }
};
// Reads a record by its field list.
template <class T>
Result<void> read_record(Cur& c, T& v) {
  ReadVisitor rv{c, std::nullopt};
  rv.record(v);
  if (rv.err) return std::unexpected(std::move(*rv.err));
  return {};
}

// Moves past stored values without keeping them, to find where a long run of
// records ends before reading it. A step that does not fit, or a value whose
// stored size cannot be told without reading it, makes it fail; the caller
// then reads the bytes the usual way, which tells why.
struct Skipper {
  const std::uint8_t* p;
  std::size_t left;
  Layout layout;
  [[gnu::always_inline]] bool step(std::size_t n) {
    if (n > left) [[unlikely]]
      return false;
    p += n;
    left -= n;
    return true;
  }
  template <class T>
  [[gnu::always_inline]] bool next(T& v) {
    if (sizeof(T) > left) [[unlikely]]
      return false;
    v = static_cast<T>(cur::load_le<std::make_unsigned_t<T>>(p));
    p += sizeof(T);
    left -= sizeof(T);
    return true;
  }
};

template <class F>
bool skip(Skipper& s);

struct SkipVisitor {
  Skipper& s;
  bool ok = true;
  template <class F>
  [[gnu::always_inline]] void operator()(std::string_view, const F&) {
    if (ok) ok = skip<F>(s);
  }
};

template <class F>
bool skip(Skipper& s) {
  if (const std::size_t n = stored_size<F>(s.layout.wide); n != VARIES) return s.step(n);
  if constexpr (requires { Codec<F>::skip(s); }) {
    return Codec<F>::skip(s);
  } else if constexpr (requires { Codec<F>::PLAIN_RECORD; }) {
    static const F shape{};  // the field list needs a value; only its types count
    SkipVisitor v{s};
    F::tvn_fields(shape, v);
    return v.ok;
  } else {
    return false;
  }
}

struct WriteVisitor {
  Out& out;
  template <class F>
  void operator()(std::string_view, const F& f) {
    write_to(f, out);
  }
};
struct DebugVisitor {
  std::string& out;
  bool first = true;
  template <class F>
  void operator()(std::string_view name, const F& f) {
    out += first ? " { " : ", ";
    first = false;
    out += name;
    out += ": ";
    debug_to(f, out);
  }
};
}  // namespace detail

template <Record T>
struct Codec<T> {
  // Read by visiting the field list alone (records with a Codec of their own lack this).
  static constexpr bool PLAIN_RECORD = true;
  static Result<void> read(Cur& c, T& v) { return detail::read_record(c, v); }
  static void write(const T& v, Out& out) {
    detail::WriteVisitor wv{out};
    T::tvn_fields(v, wv);
  }
  static void debug(const T& v, std::string& out) {
    out += T::tvn_name;
    detail::DebugVisitor dv{out};
    T::tvn_fields(v, dv);
    out += dv.first ? "" : " }";
  }
};

// ---- first difference -----------------------------------------------------

// The path of the first field in which a and b differ ("base.routes[2].kind"),
// or nothing when they are equal. Lists compare their lengths first.
template <class T>
std::optional<std::string> first_difference(const T& a, const T& b);

namespace detail {
template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T, std::size_t N>
struct is_vector<base::SmallVec<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct is_vector<base::InlineVec<T, N>> : std::true_type {};
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_box : std::false_type {};
template <class T>
struct is_box<Box<T>> : std::true_type {};
template <class T>
struct is_variant : std::false_type {};
template <class... T>
struct is_variant<std::variant<T...>> : std::true_type {};

inline std::string join(std::string_view head, const std::string& tail) {
  if (tail.empty()) return std::string(head);
  if (tail[0] == '[') return std::string(head) + tail;
  return std::string(head) + "." + tail;
}

struct DiffVisitor {
  std::optional<std::string> found;
  template <class F>
  void operator()(std::string_view name, const F& a, const F& b) {
    if (found) return;
    if (auto d = first_difference(a, b)) found = join(name, *d);
  }
};
}  // namespace detail

template <class T>
std::optional<std::string> first_difference(const T& a, const T& b) {
  if constexpr (Record<T>) {
    detail::DiffVisitor dv;
    T::tvn_pairs(a, b, dv);
    return dv.found;
  } else if constexpr (detail::is_vector<T>::value) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
      if (auto d = first_difference(a[i], b[i])) return detail::join(base::cat("[", i, "]"), *d);
    if (a.size() != b.size()) return base::cat("[len ", a.size(), " vs ", b.size(), "]");
    return std::nullopt;
  } else if constexpr (detail::is_optional<T>::value) {
    if (a.has_value() != b.has_value()) return std::string();
    if (a) return first_difference(*a, *b);
    return std::nullopt;
  } else if constexpr (detail::is_box<T>::value) {
    return first_difference(*a, *b);
  } else if constexpr (detail::is_variant<T>::value) {
    if (a.index() != b.index()) return std::string("<kind>");
    return std::visit(
        [&](const auto& x) -> std::optional<std::string> {
          return first_difference(x, std::get<std::remove_cvref_t<decltype(x)>>(b));
        },
        a);
  } else {
    if (a == b) return std::nullopt;
    return std::string();
  }
}

}  // namespace formats::save::objects
