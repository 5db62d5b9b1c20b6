#include "game/organiser/warm_up.hpp"

#include <mutex>
#include <thread>

#include "game/org_rec/holders.hpp"
#include "game/organiser/orders/clipboard_records.hpp"

namespace game::organiser {

void warm_up() {
  // Each family of pages adds its own tables after the common records.
  org_rec::warm_up();
  orders::warm_up_recs();
}

void start_warm_up() {
  static std::once_flag started;
  std::call_once(started, [] { std::thread(warm_up).detach(); });
}

}  // namespace game::organiser
