#pragma once
// The options page: the twelve save slots and their files, the slot list
// of the save and load panels, saving a slot, and the page's drawing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/kept.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_rec/records.hpp"
#include "game/organiser/base/pages/saves.hpp"
#include "game/organiser/base/pages/state.hpp"
#include "game/session/save_out.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::pages {

inline constexpr std::size_t SLOTS = 12;
// The characters a save name is typed from.
inline constexpr std::string_view NAME_CHARS = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The slot list's layout records, read from the executable.
struct SlotRecs {
  std::array<org_rec::Pair<org_rec::TextRec>, SLOTS> names;
  std::array<org_rec::Pair<org_rec::TextRec>, SLOTS> dates;
  org_rec::Pair<org_rec::SprRec> title_sprite;

  // Name i and date i for every row, then the title; none when any fails.
  static std::optional<SlotRecs> load(org_art::Bytes exe);
  // The records, loaded on first use; null when absent.
  static const SlotRecs* get();
  bool operator==(const SlotRecs&) const = default;
};
inline constinit base::Kept<org_art::exe::Held<std::optional<SlotRecs>>> SLOT_RECS_KEPT;
inline org_art::exe::Held<std::optional<SlotRecs>>& SLOT_RECS = SLOT_RECS_KEPT.value;
void warm_slot_recs();

// The extension of slot n's files: "0" and n.
std::string slot_ext(std::size_t n);
// Whether the file is one of slot n's (its extension, ASCII case aside).
bool in_slot(const std::filesystem::path& p, std::size_t n);
// Slot n's files in one folder, sorted by file name; an unreadable folder
// or entry counts as empty; n outside 1 to 12 lists nothing.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder, std::size_t n);
// The user folder's files, then the game folder's unless it is the same path.
std::vector<std::filesystem::path> slot_files_in(std::size_t n, const std::filesystem::path& user,
                                                 const std::optional<std::filesystem::path>& game);

// Slot n's files in the two save folders (slot_files_in).
std::vector<std::filesystem::path> slot_files(const Folders& at, std::size_t n);

// 2 when no slot has a file, else 1 when pressed, else 0.
std::uint8_t load_button_state(std::span<const SlotRow> rows, bool pressed);
// Without trailing spaces, but a text of spaces keeps one.
std::string trim_save_name(std::string_view text);
// The click zone of a slot list text box.
gfx::Rect slot_zone(bool scaled, const org_rec::Pair<org_rec::TextRec>& rec, std::int32_t ox, std::int32_t oy);
// A file's stem as text, invalid sequences replaced; none without one.
std::optional<std::string> stem_text(const std::filesystem::path& p);
// Whether a file is a save of its slot by the organiser's naming: a stem of
// the name characters and the slot's extension.
bool own_save(const std::filesystem::path& p, std::size_t n);
// The date of a file's last change in UTC as dd/mm/yy; none without one.
std::optional<std::string> file_date(const std::filesystem::path& p);
// Days since 1970-01-01 as dd/mm/yy, a negative count as day 0.
std::string day_text(std::int64_t days);
// The twelve rows of the slot list from the slots' files.
std::vector<SlotRow> slot_rows(const std::function<std::vector<std::filesystem::path>(std::size_t)>& slot_files);

// The running game written safely to `path`.
std::expected<void, std::string> save_to(session::Session& s, const std::filesystem::path& path);
std::expected<void, std::string> save_to(session::Session& s, const std::filesystem::path& path,
                                         session::save_out::Fs& fs);
// The game saved into slot i (0 to 11) under `name`; the path written.
std::expected<std::filesystem::path, std::string> save_slot(session::Session& s, std::size_t i, std::string_view name,
                                                            const Folders& at, session::save_out::Fs& fs);
// Whether the user's folder is the installed game's (or cannot be resolved).
bool same_folders(const Folders& at);

// The options page's composition.
void options_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::pages
