#include "game/organiser/pages/autosave.hpp"

#include <cstdio>
#include <system_error>

#include "base/text.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"

namespace game::organiser::pages {

namespace fs = std::filesystem;

std::size_t autosave_slot(std::uint32_t week) { return week % 2 == 0 ? 11 : 12; }

Autosaved autosave(session::Session& s, const Folders& at, session::save_out::Fs& fs) {
  if (s.world.tutorial != 0) return std::optional<fs::path>{};
  const std::size_t n = autosave_slot(s.world.week);
  std::error_code ec;
  fs::create_directories(at.user, ec);
  if (ec) return std::unexpected(base::cat(at.user.string(), ": ", ec.message()));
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
  if (previous && *previous != target && own_save(*previous, n)) {
    const bool posix = &fs == &session::save_out::posix();
    auto kept = posix ? session::save_out::backup_existing(*previous, s.mods)
                      : session::save_out::backup_existing(*previous, {}, std::nullopt, fs);
    if (kept)
      fs.remove(*previous);
    else
      std::fprintf(stderr, "autosave: %s kept: %s\n", previous->string().c_str(), kept.error().c_str());
  }
  return std::optional<fs::path>{target};
}

}  // namespace game::organiser::pages
