#pragma once
// For targets that load many saves over one unchanged installation: the
// installation's tables, media and vehicle sprites are read once, and every
// load of this thread gets copies of them.
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "game/session/installed_reads.hpp"
#include "support.hpp"

namespace fuzz {

inline void read_installed_once(const formats::GameDir& dir) {
  namespace session = game::session;
  struct Read {
    formats::tables::Tables tables;
    session::LoadedAssets assets;
    std::optional<formats::vehicles::VehicleSprites> vehicles;
  };
  static const Read* read = nullptr;
  if (read) return;
  const session::InstalledReads standard = session::InstalledReads::standard();
  auto tables = standard.tables(dir);
  auto assets = standard.assets(dir);
  check(tables.has_value() && assets.has_value());
  read = new Read{std::move(*tables), std::move(*assets), standard.vehicles(dir)};
  auto& reads = base::thread_table<session::InstalledReads>();
  reads.tables = [](const formats::GameDir&) -> formats::Result<formats::tables::Tables> { return read->tables; };
  reads.assets = [](const formats::GameDir&) -> std::expected<session::LoadedAssets, std::string> {
    return read->assets;
  };
  reads.vehicles = [](const formats::GameDir&) { return read->vehicles; };
}

}  // namespace fuzz
