#pragma once
// The street zoom panel: the wheel over the street steps the zoom at the
// pointer; the zoom is stored for the next street view, with the
// "smooth_scale" setting ("smooth" or "sharp").
#include <cstdint>
#include <memory>
#include <optional>

#include "mods/mod.hpp"

namespace mods::panels::streetzoom {

class Panel final : public Mod {
 public:
  std::string_view id() const override { return "streetzoom"; }
  std::string_view title() const override { return "Street zoom with the wheel"; }
  std::vector<Setting> settings() const override;
  bool event(const Event& e, const Snapshot& s, Requests& out) override;
  bool wants_wheel() const override { return true; }

  std::optional<std::uint32_t> stored() const { return stored_; }
  // The edition's street zoom as last given, and its name.
  std::int32_t edition_zoom() const { return edition_zoom_; }

 private:
  std::optional<std::uint32_t> stored_;
  std::int32_t edition_zoom_ = 0;
};

std::unique_ptr<Mod> make();

}  // namespace mods::panels::streetzoom
