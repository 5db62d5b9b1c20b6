// The played game's executable as the game layer reads it: the input is the
// image. The main menu's texts, every record set of the organiser (through
// a fresh set of holders), the index of records by place with a lookup of
// every entry it holds, the 640 layout's position table and the map panel's
// edges. Every reader must give its set or nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/menu/menu.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/by_place.hpp"
#include "game/org_rec/holders.hpp"
#include "support.hpp"

namespace org_art = game::org_art;
namespace org_rec = game::org_rec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto exe = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  const fuzz::Span image(*exe);

  const auto texts = game::menu::read_main_texts(image);
  if (texts.main)
    for (const auto& t : *texts.main) fuzz::check(!t.empty() && t.size() < 40);

  org_rec::Holders holders([exe] { return org_art::ExeBytes(exe); });
  holders.warm_up();
  if (const org_rec::ByPlace* index = holders.by_place()) {
    for (const auto& [k, pair] : index->buttons) fuzz::check(index->btn(k.file, k.sprite, k.x, k.y) == pair);
    for (const auto& [k, head] : index->groups) (void)index->group(k.file, k.sprite, k.x, k.y);
  }

  if (auto table = org_art::pos_table(image)) fuzz::check(table->size() <= org_art::LAYOUT_SIZE);
  const auto edges = org_art::map_records(image);
  for (std::uint64_t axis : {0u, 1u})
    for (std::int32_t v : {-1, 0, 97, 120, 560, 1 << 30}) (void)org_art::map_edge_640(edges, axis, v);
  return 0;
}
