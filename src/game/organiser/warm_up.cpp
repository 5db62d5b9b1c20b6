#include "game/organiser/warm_up.hpp"

#include <mutex>
#include <thread>

#include "game/org_art/later.hpp"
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

namespace game::organiser {

void warm_up() {
  // The art sets first: the organiser is the first thing a game shows.
  org_art::load_sets();
  // Each family of pages adds its own tables after the common records.
  org_rec::warm_up();
  pages::warm_sound_recs();
  pages::warm_slot_recs();
  money::page_recs();
  money::law_recs();
  money::card_recs(false);
  money::card_recs(true);
  orders::warm_up_recs();
  orders::card_recs();
  orders::spread_recs();
  money::biz_recs();
  people::warm_team_recs();
  people::pics();
}

void start_warm_up() {
  static std::once_flag started;
  std::call_once(started, [] { std::thread(warm_up).detach(); });
}

}  // namespace game::organiser
