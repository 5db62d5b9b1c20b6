#pragma once
// The error value of every reader of the played game's files.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace formats {

struct Error {
  enum class Kind : std::uint8_t { Short, Invalid, Io };

  Kind kind = Kind::Invalid;
  // Short: the end position the read needed and the length of the data.
  std::size_t need = 0;
  std::size_t have = 0;
  std::string_view what;  // Short: context of the cursor or reader (static text)
  std::string text;       // Invalid, Io: the complete message

  static Error short_read(std::size_t need, std::size_t have, std::string_view what) {
    return Error{Kind::Short, need, have, what, {}};
  }
  static Error invalid(std::string text) { return Error{Kind::Invalid, 0, 0, {}, std::move(text)}; }
  static Error io(std::string text) { return Error{Kind::Io, 0, 0, {}, std::move(text)}; }

  // "{what}: need {need} bytes, have {have}", "invalid data: {text}", "I/O error: {text}".
  std::string display() const;

  bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> invalid(std::string text) {
  return std::unexpected(Error::invalid(std::move(text)));
}
inline std::unexpected<Error> short_read(std::size_t need, std::size_t have, std::string_view what) {
  return std::unexpected(Error::short_read(need, have, what));
}

// p + w, or the largest value when the sum overflows.
constexpr std::size_t end_of(std::size_t p, std::size_t w) {
  return w > static_cast<std::size_t>(-1) - p ? static_cast<std::size_t>(-1) : p + w;
}

}  // namespace formats

// Propagates an error out of a function returning Result<...>. TRY expands to
// several statements: give it braces under if/for/while.
//   TRY(auto v, cur.u32());   TRY_VOID(cur.done());
#define TVN_CAT2(a, b) a##b
#define TVN_CAT(a, b) TVN_CAT2(a, b)
#define TRY_IMPL(tmp, decl, expr)                               \
  auto tmp = (expr);                                            \
  if (!tmp) return std::unexpected(std::move(tmp).error());     \
  decl = std::move(*tmp)
#define TRY(decl, expr) TRY_IMPL(TVN_CAT(tvn_try_, __LINE__), decl, expr)
#define TRY_VOID(expr)                                                  \
  do {                                                                  \
    auto tvn_try_v = (expr);                                            \
    if (!tvn_try_v) return std::unexpected(std::move(tvn_try_v).error()); \
  } while (0)
