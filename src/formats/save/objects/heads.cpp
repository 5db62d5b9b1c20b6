/*
 * Reads and writes the squad lists, taking their number from the layout because the data does not
 * carry it.
 */
#include "formats/save/objects/heads.hpp"

namespace formats::save::objects {

using namespace person;

Result<void> Codec<SquadLists>::read(Cur& c, SquadLists& s) {
  std::vector<std::vector<Type12>> v(SquadLists::stored_count(c.layout().format));
  for (auto& list : v) TRY_VOID(read_into(c, list));
  // Replaced only after every list has been read, so a failed read leaves s unchanged.
  s.v = std::move(v);
  return {};
}

void Codec<SquadLists>::write(const SquadLists& s, Out& out) {
  for (const auto& list : s.v) write_to(list, out);
}

void Codec<SquadLists>::debug(const SquadLists& s, std::string& out) { debug_list(s.v, out); }

}  // namespace formats::save::objects
