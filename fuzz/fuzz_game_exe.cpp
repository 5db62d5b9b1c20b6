// The played game's executable as the game layer reads it: the input is the
// image. The main menu's texts, every record set of the organiser (through
// a fresh set of holders), the index of records by place with a lookup of
// every entry it holds, the 640 layout's position table and the map panel's
// edges; the organiser pages' own tables (sound and options panels, the
// money pages, the orders' clipboard and cards, the people pages' drag
// pictures and team-name records), the portraits' sepia table and the help
// window's fallback text. Every reader must give its set or nothing, and a
// table read twice is the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/byte_buf.hpp"
#include "game/menu/menu.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/by_place.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/business_records.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/pages/options.hpp"
#include "game/organiser/pages/sound.hpp"
#include "game/organiser/people/drag_pictures.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/ui/portrait.hpp"
#include "game/windows/help.hpp"
#include "support.hpp"

namespace org_art = game::org_art;
namespace org_rec = game::org_rec;
namespace org = game::organiser;

namespace {

// A table read twice from the same bytes is the same table.
template <class Load>
void twice(Load&& load) {
  const auto first = load();
  fuzz::check(load() == first);
}

void organiser_tables(fuzz::Span image, org_rec::Holders& holders) {
  twice([&] { return org::pages::Recs::load(image); });
  twice([&] { return org::pages::SlotRecs::load(image); });
  twice([&] { return org::money::AccPage::load(image); });
  twice([&] { return org::money::LawPage::load(image); });
  twice([&] { return org::money::CardRecs::load(image, false); });
  twice([&] { return org::money::CardRecs::load(image, true); });
  twice([&] { return org::money::BizRecs::load(image); });
  twice([&] { return org::orders::Recs::load(image); });
  twice([&] { return org::orders::AccRecs::load(image); });
  twice([&] { return org::orders::load_btn_81a(image); });
  twice([&] { return org::orders::JobRecs::load(image, false); });
  twice([&] { return org::orders::JobRecs::load(image, true); });
  twice([&] { return org::people::Pics::load(image); });
  twice([&] { return org::people::team_rec(holders); });
  twice([&] { return org::people::res_rec(holders); });
  twice([&] { return game::ui::portrait::sepia_of(image); });
  // Up to 64 Latin-1 bytes, each at most two bytes of UTF-8.
  fuzz::check(game::windows::help_win::fallback(image).size() <= 128);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto exe = std::make_shared<const base::ByteBuf>(data, data + size);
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

  organiser_tables(image, holders);

  if (auto table = org_art::pos_table(image)) fuzz::check(table->size() <= org_art::LAYOUT_SIZE);
  const auto edges = org_art::map_records(image);
  for (std::uint64_t axis : {0u, 1u})
    for (std::int32_t v : {-1, 0, 97, 120, 560, 1 << 30}) (void)org_art::map_edge_640(edges, axis, v);
  return 0;
}
