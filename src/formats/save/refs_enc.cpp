/*
 * Reads the id sequences that larger reference records are assembled from. Every call moves the
 * shared cursor past what it took, so callers must ask in stored order.
 */
#include "formats/save/refs_enc.hpp"

#include "base/text.hpp"

namespace formats::save::refs {

Result<IdList> ids(Cur& c) {
  std::size_t at = c.position();
  TRY(auto word, c.u32());
  auto n = static_cast<std::int32_t>(word);
  if (n <= 0) return IdList{};
  // Dividing the bytes left keeps the check free of overflow and bounds the reserve below: with 10
  // bytes left, a count of 3 fails.
  if (static_cast<std::size_t>(n) > c.left() / 4)
    return invalid(base::cat(c.what(), ": id count ", n, " at byte ", at, " is too large"));
  IdList out;
  out.reserve(static_cast<std::size_t>(n));  // fits the bytes left
  for (std::int32_t i = 0; i < n; ++i) {
    TRY(auto id, c.u32());
    out.push_back(id);
  }
  return out;
}

Result<std::vector<EventLink>> links(Cur& c) {
  TRY(auto n, c.u8());
  std::vector<EventLink> out;
  for (unsigned i = 0; i < n; ++i) {
    EventLink l;
    TRY(l.b, c.u8());
    TRY(l.unused, c.u32());
    TRY(l.id, c.u32());
    out.push_back(l);
  }
  return out;
}

Result<std::vector<OptId>> opts(Cur& c, std::size_t n) {
  std::vector<OptId> out;
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto v, opt(c));
    out.push_back(v);
  }
  return out;
}

}  // namespace formats::save::refs
