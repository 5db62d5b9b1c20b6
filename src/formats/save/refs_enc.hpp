#pragma once
// The small encodings every reference record of chunk 12 is built from:
// optional ids, id lists with their own count, and byte-counted link lists.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/save/objects/custom.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/record.hpp"

namespace formats::save::refs {

using cur::Cur;
using objects::Box;
using objects::Fixed;

using Id = std::uint32_t;
using OptId = std::optional<Id>;
using IdList = std::vector<Id>;
// An optional id that may also be left out of the chunk altogether:
// nullopt (not stored), a stored absent id, or a stored id.
using MaybeOptId = std::optional<OptId>;

// One link of a crime event: 9 bytes, kept as read.
struct EventLink {
  std::uint8_t b = 0;
  std::uint32_t unused = 0;
  std::uint32_t id = 0;
  TVN_FIELDS(EventLink, b, unused, id)
};

// A u32 presence word (0: absent), then the id when present.
[[gnu::always_inline]] inline Result<OptId> opt(Cur& c) {
  std::uint32_t present = 0;
  if (!c.next(present)) [[unlikely]]
    return c.short_of(4);
  if (present == 0) return OptId{};
  std::uint32_t id = 0;
  if (!c.next(id)) [[unlikely]]
    return c.short_of(4);
  return OptId{id};
}
// An i32 count (0 or less: empty), then the ids; a count larger than the
// whole words left fails.
Result<IdList> ids(Cur& c);
// A u8 count, then that many 9-byte links.
Result<std::vector<EventLink>> links(Cur& c);

// `n` optional ids in a row.
Result<std::vector<OptId>> opts(Cur& c, std::size_t n);

}  // namespace formats::save::refs
