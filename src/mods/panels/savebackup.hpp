#pragma once
// The save-backup panel: before every save that overwrites a file it asks
// for its "generations" setting's count of backups (1 to 10, 3 by default).
#include <memory>

#include "mods/mod.hpp"

namespace mods::panels::savebackup {

class Panel final : public Mod {
 public:
  std::string_view id() const override { return "savebackup"; }
  std::string_view title() const override { return "Backups of overwritten saves"; }
  std::vector<Setting> settings() const override;
  void configure(const Settings& s) override;
  bool event(const Event& e, const Snapshot& s, Requests& out) override;

 private:
  std::int32_t generations_ = 3;
};

std::unique_ptr<Mod> make();

}  // namespace mods::panels::savebackup
