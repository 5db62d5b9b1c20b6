/*
 * Decodes the heads data in one forward pass over a single cursor: names, clothes, groups, pairs,
 * then faces. parse owns the cursor and lends it to text, layer and face, so each helper has to
 * consume exactly its own bytes for the next read to line up. TRY hands the first error straight
 * back, and the partly filled Heads is dropped with it.
 */
#include "formats/heads.hpp"

#include <algorithm>

#include "formats/utf8.hpp"

namespace formats::heads {

namespace {

// Consumes all n bytes even when a zero ends the text early: a count of 8 over "abc", a zero and
// four more bytes gives "abc" and still moves on by 8.
Result<std::string> text(cur::Cur& c) {
  TRY(auto n, c.count32());
  TRY(auto bytes, c.take(n));
  auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return utf8::from_latin1(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
}

// Reserve room for a checked count whose elements take at least `min` bytes.
template <class T>
void reserve(std::vector<T>& v, std::size_t n, const cur::Cur& c, std::size_t min) {
  v.reserve(std::min(n, c.left() / min));
}

Result<std::vector<std::vector<std::uint32_t>>> rows_of(cur::Cur& c, const std::vector<std::uint32_t>& lengths) {
  std::vector<std::vector<std::uint32_t>> rows;
  rows.reserve(lengths.size());
  for (auto len : lengths) {
    TRY(auto row, c.u32s(len));
    rows.push_back(std::move(row));
  }
  return rows;
}

Result<Face> face(cur::Cur& c) {
  Face f;
  TRY(f.name, text(c));
  TRY(f.group, c.u32());
  TRY(auto k, c.count32());
  TRY(f.sprites, c.u32s(k));
  TRY(f.counts, c.u32s(k));
  TRY(f.value, c.u16());
  return f;
}

}  // namespace

Result<ClothesLayer> layer(cur::Cur& c) {
  TRY(auto r, c.count32());
  TRY(auto lengths, c.u32s(r));
  ClothesLayer l;
  TRY(l.images, rows_of(c, lengths));
  // The image rows all come before the first table row, so both calls share one set of lengths:
  // with lengths 2 and 1, three image numbers are read, then three table numbers.
  TRY(l.tables, rows_of(c, lengths));
  return l;
}

Result<Heads> parse(std::span<const std::uint8_t> bytes) {
  cur::Cur c(bytes, "Heads.dat");
  Heads h;

  TRY(auto names, c.count32());
  reserve(h.names, names, c, 4);
  for (std::size_t i = 0; i < names; ++i) {
    TRY(auto t, text(c));
    h.names.push_back(std::move(t));
  }

  TRY(auto clothes, c.count32());
  reserve(h.clothes, clothes, c, 8);
  for (std::size_t i = 0; i < clothes; ++i) {
    Clothes cl;
    TRY(cl.layers.first, layer(c));
    TRY(cl.layers.second, layer(c));
    h.clothes.push_back(std::move(cl));
  }

  TRY(auto groups, c.count32());
  reserve(h.groups, groups, c, 4);
  for (std::size_t i = 0; i < groups; ++i) {
    TRY(auto classes, c.count32());
    std::vector<std::vector<std::uint32_t>> g;
    reserve(g, classes, c, 4);
    for (std::size_t k = 0; k < classes; ++k) {
      TRY(auto list, c.u32_list());
      g.push_back(std::move(list));
    }
    h.groups.push_back(std::move(g));
  }

  TRY(auto pairs, c.count32());
  reserve(h.pairs, pairs, c, 8);
  for (std::size_t i = 0; i < pairs; ++i) {
    TRY(auto men, c.u32_list());
    TRY(auto women, c.u32_list());
    h.pairs.emplace_back(std::move(men), std::move(women));
  }

  TRY(auto faces, c.count32());
  // 14 is the size of a face with an empty name and no sprites: 4 bytes of name count, 4 of group,
  // 4 of k and 2 of value.
  reserve(h.faces, faces, c, 14);
  for (std::size_t i = 0; i < faces; ++i) {
    TRY(auto f, face(c));
    h.faces.push_back(std::move(f));
  }
  TRY_VOID(c.done());
  return h;
}

}  // namespace formats::heads
