/*
 * Reads and writes the payload of chunk 1 as one Economy. parse and the small readers hand their
 * work to the generic object code, which comes back to the two Codecs here for the records whose
 * sizes depend on stored counts. Reader and writer must go through the same fields in the same
 * order, since nothing in the stream marks where a field starts. Lengths come from three places:
 * the business count, the column count of each Table16 and the two profit dimensions.
 */
#include "formats/save/economy.hpp"

#include "base/text.hpp"
#include "formats/save/objects/custom.hpp"

namespace formats::save::economy {

Result<Business> business(cur::Cur& c) { return objects::rd<Business>(c); }

Result<IllegalBusiness> illegal(cur::Cur& c) { return objects::rd<IllegalBusiness>(c); }

// The scenario layout gives a successful empty optional and leaves the cursor where it was; a
// failed read is an error instead.
Result<std::optional<Phrases>> phrases(cur::Cur& c) {
  if (c.layout().scenario()) return std::optional<Phrases>();
  TRY(auto p, objects::rd<Phrases>(c));
  return std::optional<Phrases>(std::move(p));
}

Result<Table16> table16(cur::Cur& c) { return objects::rd<Table16>(c); }

Result<ByteString> str8(cur::Cur& c) { return objects::rd<ByteString>(c); }

Result<Economy> parse(std::span<const std::uint8_t> chunk, const Layout& layout) {
  return objects::chunks::whole<Economy>(chunk, "save chunk 1", 1, layout);
}

}  // namespace formats::save::economy

namespace formats::save::objects {

namespace {

template <class T>
struct is_save_only : std::false_type {};
template <class T>
struct is_save_only<SaveOnly<T>> : std::true_type {};

// Writes a business record's fields, the save-only ones when they are held.
struct PresenceWriter {
  Out& out;
  template <class F>
  void operator()(std::string_view, const F& f) {
    // The branch has to be if constexpr: plain fields such as integers have no has_value() or
    // operator*, so the other branch would not compile for them.
    if constexpr (is_save_only<F>::value) {
      if (f.has_value()) write_to(*f, out);
    } else {
      write_to(f, out);
    }
  }
};

template <class T>
void write_present(const T& v, Out& out) {
  PresenceWriter w{out};
  T::tvn_fields(v, w);
}
}  // namespace

Result<void> Codec<economy::Table16>::read(Cur& c, economy::Table16& t) {
  TRY(auto cols, c.u8());
  t.rows.clear();
  for (int r = 0; r < 16; ++r) {
    std::vector<std::int16_t> row;
    row.reserve(cols);
    for (unsigned k = 0; k < cols; ++k) {
      TRY(auto x, c.i16());
      row.push_back(x);
    }
    t.rows.push_back(std::move(row));
  }
  return {};
}

void Codec<economy::Table16>::write(const economy::Table16& t, Out& out) {
  // The first row stands for all of them, so rows must be equally long and at most 255 wide. A
  // table without rows becomes a single 0 byte, which reads back as 16 empty rows.
  write::put_u8(out, static_cast<std::uint8_t>(t.rows.empty() ? 0 : t.rows.front().size()));
  for (const auto& row : t.rows)
    for (auto x : row) write::put_i16(out, x);
}

void Codec<economy::Table16>::debug(const economy::Table16& t, std::string& out) {
  out += "Table16 { rows: [";
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    if (r) out += ", ";
    debug_list(t.rows[r], out);
  }
  out += "] }";
}

Result<void> Codec<economy::Economy>::read(Cur& c, economy::Economy& e) {
  TRY(e.business_types, c.u32());
  TRY_VOID(read_into(c, e.group_sizes));
  TRY_VOID(read_into(c, e.group_starts));
  TRY_VOID(read_into(c, e.gangs_44));
  TRY_VOID(read_into(c, e.gangs_54));
  // A business takes more than one byte, so a count above the cursor's size cannot be genuine and
  // is refused before any element is read.
  if (c.size() < e.business_types) return invalid(base::cat("save chunk 1: ", e.business_types, " business types"));
  TRY_VOID(read_elements(c, e.business_types, e.businesses));
  TRY(e.word_a, c.u32());
  TRY(e.byte_a, c.u8());
  TRY_VOID(read_into(c, e.table_a));
  TRY_VOID(read_into(c, e.table_b));
  TRY_VOID(read_into(c, e.table_c));
  TRY_VOID(read_into(c, e.label));
  TRY_VOID(read_into(c, e.raw_5));
  TRY_VOID(read_into(c, e.illegal));
  TRY(e.profit_a, c.u32());
  TRY(e.profit_b, c.u32());
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the check below. That
  // check is coarse, as a cell takes four bytes.
  const std::uint64_t cells = static_cast<std::uint64_t>(e.profit_a) * e.profit_b;
  if (cells > c.size()) return invalid(base::cat("save chunk 1: profit table ", e.profit_a, "x", e.profit_b));
  TRY_VOID(read_elements(c, static_cast<std::size_t>(cells), e.profit));
  return {};
}

void Codec<economy::Economy>::write(const economy::Economy& e, Out& out) {
  write::put_u32(out, e.business_types);
  write_to(e.group_sizes, out);
  write_to(e.group_starts, out);
  write_to(e.gangs_44, out);
  write_to(e.gangs_54, out);
  // No count is written here, so business_types must already equal businesses.size().
  // write_present lets the held fields decide what is written, without asking out.layout.
  for (const auto& b : e.businesses) write_present(b, out);
  write::put_u32(out, e.word_a);
  write::put_u8(out, e.byte_a);
  write_to(e.table_a, out);
  write_to(e.table_b, out);
  write_to(e.table_c, out);
  write_to(e.label, out);
  write_to(e.raw_5, out);
  for (const auto& b : e.illegal) write_present(b, out);
  write::put_u32(out, e.profit_a);
  write::put_u32(out, e.profit_b);
  // The reader expects profit_a x profit_b values, so profit must have exactly that size.
  for (auto x : e.profit) write::put_u32(out, x);
}

void Codec<economy::Economy>::debug(const economy::Economy& e, std::string& out) { debug_fields(e, out); }

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

void economy(objects::Out& out, const economy::Economy& e) { objects::wr(e, out); }

std::vector<std::uint8_t> economy(const economy::Economy& e, const Layout& layout) {
  return objects::to_bytes(e, layout);
}

}  // namespace formats::save::write_chunks
