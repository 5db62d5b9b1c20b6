#pragma once
// Where the organiser's saves go: the user's and the installed game's save
// folders, and the file operations the saves are written through. Tests
// point them at a temporary folder.
#include <filesystem>
#include <functional>
#include <optional>

namespace game::session::save_out {
struct Fs;
}

namespace game::organiser::pages {

// The two save folders: the user's, and the installed game's when its
// folder is known.
struct Folders {
  std::filesystem::path user;
  std::optional<std::filesystem::path> game;
};

struct Saves {
  // The folders, looked up at each use.
  std::function<Folders()> folders;
  session::save_out::Fs* fs = nullptr;

  // The user data folder's and the game folder's "Saved Games", written
  // through the system's operations.
  static Saves standard();
};

}  // namespace game::organiser::pages
