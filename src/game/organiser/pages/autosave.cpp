/*
 * Writes the weekly automatic save and thins out the backups of older ones. The new file is
 * written first; only then is the older file of the same slot backed up and removed, and the
 * backups in its folder cut to the allowed number. A failed write returns an error with the older
 * file still in place, while a failed backup is only logged.
 */
#include "game/organiser/pages/autosave.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "base/text.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"

namespace game::organiser::pages {

namespace fs = std::filesystem;

// Weeks alternate between two slots: week 6 gives 11 and week 7 gives 12, so a save does not
// displace the one from the week before.
std::size_t autosave_slot(std::uint32_t week) { return week % 2 == 0 ? 11 : 12; }

namespace {

// The week and generation of a backup of an automatic save, "Week N.0SS.bakK".
std::optional<std::pair<std::uint64_t, std::int32_t>> autosave_backup(const fs::path& p) {
  const std::string name = p.filename().string();
  // The last ".bak" splits the name: "Week 7.011.bak2" gives the save "Week 7.011" and generation
  // 2, returned as {7, 2}.
  const std::size_t bak = name.rfind(".bak");
  if (bak == std::string::npos) return std::nullopt;
  const fs::path save = p.parent_path() / name.substr(0, bak);
  if (!own_save(save, 11) && !own_save(save, 12)) return std::nullopt;
  const std::string stem = save.stem().string();
  auto number = [](std::string_view digits) -> std::optional<std::uint64_t> {
    // Ten digits hold every 32-bit week and cannot overflow the 64-bit sum.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
  };
  if (!stem.starts_with("Week ")) return std::nullopt;
  const auto week = number(std::string_view(stem).substr(5));
  const auto k = number(std::string_view(name).substr(bak + 4));
  if (!week || !k || *k < 1 || *k > session::save_out::MAX_GENERATIONS) return std::nullopt;
  return std::pair{*week, static_cast<std::int32_t>(*k)};
}

}  // namespace

void keep_autosave_backups(const fs::path& folder, std::int32_t generations, session::save_out::Fs& fs) {
  struct Backup {
    std::uint64_t week;
    std::int32_t k;
    fs::path path;
  };
  std::vector<Backup> all;
  std::error_code ec;
  // A read error ends the scan, and the backups found so far are still thinned. Removal waits
  // until the scan is over.
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type;
    if (!it->is_regular_file(type) || type) continue;
    if (auto b = autosave_backup(it->path())) all.push_back({b->first, b->second, it->path()});
  }
  // Newest week first, and within a week the lowest generation first. The limit counts both slots
  // together: with 2 allowed and week 7 generations 1 and 2 plus week 5 generation 1, the last is
  // removed. Zero or less removes them all.
  std::ranges::sort(all,
                    [](const Backup& a, const Backup& b) { return a.week != b.week ? a.week > b.week : a.k < b.k; });
  for (std::size_t i = static_cast<std::size_t>(std::max(generations, 0)); i < all.size(); ++i) fs.remove(all[i].path);
}

Autosaved autosave(session::Session& s, const Folders& at, session::save_out::Fs& fs) {
  // A tutorial writes nothing, which counts as success with an empty path.
  if (s.world.tutorial != 0) return std::optional<fs::path>{};
  const std::size_t n = autosave_slot(s.world.week);
  std::error_code ec;
  fs::create_directories(at.user, ec);
  if (ec) return std::unexpected(base::cat(at.user.string(), ": ", ec.message()));
  // The name carries the week plus one while the slot comes from the week itself: week 6 is saved
  // as "Week 7" in slot 11.
  const fs::path target = at.user / base::cat("Week ", std::uint64_t{s.world.week} + 1, ".", slot_ext(n));
  std::optional<fs::path> previous;
  if (!same_folders(at)) {
    const std::vector<fs::path> files = files_in(at.user, n);
    if (!files.empty()) previous = files.front();
  }
  // The target is replaced whole, a file of the same week without a backup
  // of it; an older file goes once the new one is written.
  auto bytes = session::save_out::file_bytes(s);
  if (!bytes) return std::unexpected(bytes.error());
  if (auto saved = session::save_out::write_atomic(target, *bytes, {}, std::nullopt, fs); !saved)
    return std::unexpected(saved.error());
  // The older file is left alone when it is the file just written or does not count as an own
  // save.
  if (previous && *previous != target && own_save(*previous, n)) {
    // Mod requests and the installed root are used only with the real file system; any other `Fs`
    // passed in gets neither.
    const bool posix = &fs == &session::save_out::posix();
    const auto requests = posix ? shell::mods_glue::before_save(s.mods) : std::vector<shell::mods_glue::Request>{};
    auto kept = session::save_out::backup_existing(*previous, requests,
                                                   posix ? session::save_out::installed_root() : std::nullopt, fs);
    // The older save is removed only once its backup exists. If the backup fails, both saves stay
    // and the new one is still reported as written.
    if (kept) {
      fs.remove(*previous);
      if (auto g = session::save_out::generations(requests)) keep_autosave_backups(previous->parent_path(), *g, fs);
    } else {
      std::fprintf(stderr, "autosave: %s kept: %s\n", previous->string().c_str(), kept.error().c_str());
    }
  }
  return std::optional<fs::path>{target};
}

}  // namespace game::organiser::pages
