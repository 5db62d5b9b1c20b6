/*
 * Answers a BeforeSave event by queuing a backup request with the count that configure() last
 * settled on, and returns false for that event as for others.
 */
#include "mods/panels/savebackup.hpp"

#include <charconv>

namespace mods::panels::savebackup {

std::vector<Setting> Panel::settings() const { return {Setting{"generations", "3", {}, 1, 10}}; }

void Panel::configure(const Settings& s) {
  // Resets first, so a missing or refused value such as "11" gives 3, not the previous count.
  generations_ = 3;
  const auto it = s.find("generations");
  if (it == s.end() || !settings()[0].accepts(it->second)) return;
  std::from_chars(it->second.data(), it->second.data() + it->second.size(), generations_);
}

bool Panel::event(const Event& e, const Snapshot&, Requests& out) {
  if (std::holds_alternative<BeforeSave>(e)) glue::push(out, glue::BackupRequest{generations_});
  return false;
}

std::unique_ptr<Mod> make() { return std::make_unique<Panel>(); }

}  // namespace mods::panels::savebackup
