#pragma once
// What the organiser reads of the installation: the organiser art of a
// frame and the layout records, loaded from the game folder. Tests hand
// in-memory ones.
#include <functional>

namespace game::org_art {
struct OrgArt;
}
namespace game::org_rec {
struct Holders;
}

namespace game::organiser {

struct Organiser;

struct Installed {
  // The organiser art of this frame (null: none).
  std::function<const org_art::OrgArt*(const Organiser&)> org_art;
  std::function<org_rec::Holders&()> records;

  // The process's loaded art and records.
  static Installed standard();
};

}  // namespace game::organiser
