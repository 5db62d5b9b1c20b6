#pragma once
// What the organiser reads of the installation: the organiser art of a
// frame, the layout records and the resources page's drop zones, loaded
// from the game folder. Tests hand in-memory ones.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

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
  // The resources page's drag pictures' zone columns A, B, C; none without them.
  std::function<std::optional<std::array<std::int32_t, 3>>()> res_zones;

  // The process's loaded art and records.
  static Installed standard();
};

}  // namespace game::organiser
