/*
 * Parses the economy tables from text tokens. Each parser reads in file order and stops at the
 * first error. Economics keeps all businesses in one vector and describes its groups by index and
 * count, which group() turns back into a span.
 */
#include "formats/tables/economics.hpp"

#include "base/text.hpp"
#include "formats/tables/read.hpp"

namespace formats::tables::economics {

namespace {
// Takes the five targets in file order and fills them one by one, so an error leaves the later
// ones untouched.
Result<void> texts(xtx::TextReader& r, std::string& a, std::string& b, std::string& c, std::string& d,
                   std::string& e) {
  for (std::string* s : {&a, &b, &c, &d, &e}) {
    TRY(*s, r.string());
  }
  return {};
}
}  // namespace

// One row is 42 tokens: the name, t2 to t37 and five texts. The widths differ by column, so each
// read must match its field's type.
Result<Business> Business::parse(xtx::TextReader& r) {
  Business b;
  TRY(b.name, r.string());
  TRY(b.t2, u8_(r));
  TRY(b.t3, r.int_());
  TRY(b.t4, r.int_());
  TRY(b.t5, r.int_());
  TRY(b.t6, r.int_());
  TRY(b.t7, u8_(r));
  TRY(b.t8, u8_(r));
  TRY(b.t9, u8_(r));
  TRY(b.t10, u8_(r));
  TRY(b.t11, r.int_());
  TRY(b.t12, i16_(r));
  TRY(b.t13, u8_(r));
  TRY(b.t14, u8_(r));
  TRY(b.t15, u8_(r));
  TRY(b.t16, u8_(r));
  TRY(b.t17, u8_(r));
  TRY(b.t18, u8_(r));
  TRY(b.t19, u8_(r));
  TRY(b.t20, u8_(r));
  TRY(b.t21, u8_(r));
  TRY(b.t22, u8_(r));
  TRY(b.t23, r.int_());
  TRY(b.t24, u8_(r));
  TRY(b.t25, u8_(r));
  TRY(b.t26, u8_(r));
  TRY(b.t27, u8_(r));
  TRY(b.t28, u8_(r));
  TRY(b.t29, u8_(r));
  TRY(b.t30, u8_(r));
  TRY(b.t31, u8_(r));
  TRY(b.t32, u8_(r));
  TRY(b.t33, u8_(r));
  TRY(b.t34, u8_(r));
  TRY(b.t35, u8_(r));
  TRY(b.t36, u8_(r));
  TRY(b.t37, u8_(r));
  TRY_VOID(texts(r, b.text1, b.text2, b.text3, b.text4, b.text5));
  return b;
}

Result<Economics> Economics::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  Economics e;
  TRY(e.total, r.int_());
  TRY(std::int32_t group_count, r.int_());
  for (std::int32_t g = 0; g < group_count; ++g) {
    TRY(std::int32_t n, r.int_());
    TRY(std::int32_t id, r.int_());
    // As unsigned, a negative id becomes huge and fails the same test.
    if (static_cast<std::uint32_t>(id) >= 8) return invalid(base::cat("economics: group id ", id, " not in 0..=7"));
    // Stores an index, not a pointer, because the vector may move its rows as it grows. A negative
    // n is kept as read and adds no rows.
    e.groups.push_back({e.businesses.size(), id, n});
    for (std::int32_t i = 0; i < n; ++i) {
      TRY(Business b, Business::parse(r));
      b.group = static_cast<std::uint8_t>(id);
      e.businesses.push_back(std::move(b));
    }
  }
  // A negative total counts as 0, so the next check then refuses any row.
  std::size_t t = e.total > 0 ? static_cast<std::size_t>(e.total) : 0;
  if (e.businesses.size() > t)
    return invalid(base::cat("economics: ", e.businesses.size(), " records but total is ", e.total));
  // A row takes 42 tokens of at least two bytes each. Filler rows beyond what
  // the file could describe, plus a small allowance, are refused rather
  // than allocated.
  constexpr std::size_t MIN_ROW_BYTES = 84;
  constexpr std::size_t FILLER_ALLOWANCE = 4096;
  // For an 8,400-byte file this allows 100 + 4096 = 4196 filler rows. The subtraction cannot wrap,
  // since the check above made t the larger.
  if (t - e.businesses.size() > bytes.size() / MIN_ROW_BYTES + FILLER_ALLOWANCE)
    return invalid(base::cat("economics: total ", e.total, " is more rows than the file can hold"));
  // Only ever grows the vector. Filler rows get group 0 just like rows of a real group 0, so use
  // group() to tell them apart.
  e.businesses.resize(t);
  return e;
}

// Searches from the back so that the last group with a repeated id wins. The span points into
// businesses and is lost when that vector is reallocated.
std::span<const Business> Economics::group(std::int32_t id) const {
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (it->id != id) continue;
    std::size_t n = it->count > 0 ? static_cast<std::size_t>(it->count) : 0;
    // Subtracting instead of adding first and n keeps the test free of overflow.
    if (it->first > businesses.size() || n > businesses.size() - it->first) return {};
    return std::span(businesses).subspan(it->first, n);
  }
  return {};
}

// One column count serves all 16 rows; with 0 columns the rows exist but are empty.
Result<LandValueTable> LandValueTable::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  LandValueTable t;
  TRY(t.columns, u8_(r));
  t.rows.reserve(ROWS);
  for (std::size_t i = 0; i < ROWS; ++i) {
    std::vector<std::int16_t> row;
    row.reserve(t.columns);
    for (std::size_t c = 0; c < t.columns; ++c) {
      TRY(auto v, i16_(r));
      row.push_back(v);
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

Result<MarketShare> MarketShare::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  MarketShare m;
  TRY(std::uint8_t n, u8_(r));
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto v, r.int_());
    TRY(auto s, u8_(r));
    // Pushed only after both reads succeed, so the two vectors keep equal length and share an
    // index.
    m.values.push_back(v);
    m.shares.push_back(s);
  }
  return m;
}

Result<LandValueReductions> LandValueReductions::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  LandValueReductions l;
  for (auto& v : l.reductions) {
    TRY(v, u8_(r));
  }
  return l;
}

// The name, 21 numbers and five texts; t15 is the only number read at full width.
Result<IllegalBusiness> IllegalBusiness::parse(xtx::TextReader& r) {
  IllegalBusiness b;
  TRY(b.name, r.string());
  TRY(b.t2, u8_(r));
  TRY(b.t3, u8_(r));
  TRY(b.t4, u8_(r));
  TRY(b.t5, u8_(r));
  TRY(b.t6, u8_(r));
  TRY(b.t7, u8_(r));
  TRY(b.t8, u8_(r));
  TRY(b.t9, u8_(r));
  TRY(b.t10, u8_(r));
  TRY(b.t11, u8_(r));
  TRY(b.t12, u8_(r));
  TRY(b.t13, u8_(r));
  TRY(b.t14, u8_(r));
  TRY(b.t15, r.int_());
  TRY(b.t16, u8_(r));
  TRY(b.t17, u8_(r));
  TRY(b.t18, u8_(r));
  TRY(b.t19, u8_(r));
  TRY(b.t20, u8_(r));
  TRY(b.t21, u8_(r));
  TRY(b.t22, u8_(r));
  TRY_VOID(texts(r, b.text1, b.text2, b.text3, b.text4, b.text5));
  return b;
}

Result<std::vector<IllegalBusiness>> IllegalBusiness::parse_all(std::span<const std::uint8_t> bytes) {
  return records<IllegalBusiness>(bytes, COUNT);
}

Result<IllegalProfit> IllegalProfit::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  IllegalProfit p;
  TRY(p.columns, r.int_());
  TRY(p.rows, r.int_());
  std::size_t c = p.columns > 0 ? static_cast<std::size_t>(p.columns) : 0;
  std::size_t n = p.rows > 0 ? static_cast<std::size_t>(p.rows) : 0;
  // An empty table is no error: the sizes stay as read, even when negative, and values is empty.
  if (c == 0 || n == 0) return p;
  // The file lists the table column by column; the list grows as cells are read.
  std::vector<std::int32_t> by_column;
  for (std::size_t i = 0; i < c * n; ++i) {
    TRY(auto v, r.int_());
    by_column.push_back(v);
  }
  // Turns the list into rows. With 2 columns and 3 rows, column 1 of row 1 is item 1 * 3 + 1 = 4
  // in the file and goes to 1 * 2 + 1 = 3.
  p.values.resize(c * n);
  for (std::size_t col = 0; col < c; ++col)
    for (std::size_t row = 0; row < n; ++row) p.values[row * c + col] = by_column[col * n + row];
  return p;
}

}  // namespace formats::tables::economics
