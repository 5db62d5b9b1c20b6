/*
 * Reads a text palette as a stream of tokens. Tokens cuts the input at white space without
 * copying, number turns a token into a bounded value, and parse_jasc asks for them in file order.
 * A missing token travels as an empty optional through number, so running out of data and bad
 * digits end in the same error.
 */
#include "formats/pal.hpp"

#include <optional>
#include <string_view>

#include "base/text.hpp"

namespace formats::pal {

namespace {

class Tokens {
 public:
  explicit Tokens(std::span<const std::uint8_t> b) : b_(b) {}

  std::optional<std::string_view> next() {
    while (i_ < b_.size() && space(b_[i_])) ++i_;
    if (i_ == b_.size()) return std::nullopt;
    std::size_t start = i_;
    while (i_ < b_.size() && !space(b_[i_])) ++i_;
    return std::string_view(reinterpret_cast<const char*>(b_.data()) + start, i_ - start);
  }

 private:
  static bool space(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
  std::span<const std::uint8_t> b_;
  std::size_t i_ = 0;
};

// Decimal digits with an optional leading '+', at most `max`.
std::optional<std::uint64_t> number(std::optional<std::string_view> t, std::uint64_t max) {
  // Takes the token as an optional so that calls can be chained on next().
  if (!t) return std::nullopt;
  std::string_view s = *t;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so v cannot wrap. With max 255, 25 then 5 passes (250 / 10 = 25),
    // while 25 then 6 fails (249 / 10 = 24).
    if (v > (max - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

}  // namespace

Result<Palette> Palette::parse_jasc(std::span<const std::uint8_t> bytes) {
  Tokens t(bytes);
  auto head = t.next();
  if (!head || *head != "JASC-PAL") return invalid("palette: missing JASC-PAL header");
  t.next();
  auto count = number(t.next(), UINT64_MAX);
  if (!count) return invalid("palette: bad colour count");
  Palette pal;
  // Nothing is reserved from the count, so an absurd one just fails at the first missing entry.
  for (std::uint64_t i = 0; i < *count; ++i) {
    auto r = number(t.next(), 255);
    auto g = r ? number(t.next(), 255) : std::nullopt;
    auto b = g ? number(t.next(), 255) : std::nullopt;
    if (!b) return invalid(base::cat("palette: bad entry ", i));
    pal.colours.push_back(
        {static_cast<std::uint8_t>(*r), static_cast<std::uint8_t>(*g), static_cast<std::uint8_t>(*b)});
  }
  return pal;
}

}  // namespace formats::pal
