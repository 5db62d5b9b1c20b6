/*
 * Holds the display choices and converts them between stored values, command-line words and the
 * sampling actually used. from_stored builds the settings, with_args lays options over them, and
 * values gives back the pairs to store. The sampling is spread over smooth, linear and filter,
 * which choose sets together and effective reads in a fixed order of precedence. filter_allowed
 * decides whether the pixel-art filter counts at all.
 */
#include "platform/display/settings.hpp"

#include <cstdio>

#include "base/text.hpp"

namespace platform::display {
namespace {

void apply_display(Settings& s, std::string_view value) {
  if (auto m = scale_mode::parse(value)) {
    s.mode = *m;
  } else {
    // The mode stays as it was. The length is passed explicitly because a string_view need not end
    // in a null character.
    std::fprintf(stderr, "--display %.*s: expected integer, fit or stretch\n", int(value.size()),
                 value.data());
  }
}

void apply_filter(Settings& s, std::string_view value) {
  if (auto m = sampling::parse(value)) {
    s.choose(*m);
  } else {
    std::fprintf(stderr, "--display-filter %.*s: expected pixel-art, sharp, smooth or linear\n",
                 int(value.size()), value.data());
  }
}

}  // namespace

namespace scale_mode {

std::optional<ScaleMode> from_code(std::uint32_t code) {
  // The check must come before the cast: codes above 2 name no mode, and from_stored turns them
  // into Fit.
  if (code <= 2) return static_cast<ScaleMode>(code);
  return std::nullopt;
}

std::optional<ScaleMode> parse(std::string_view text) {
  std::string w = base::lower_ascii(base::trim(text));
  if (w == "integer" || w == "int" || w == "pixel" || w == "pixels" || w == "whole")
    return ScaleMode::Integer;
  if (w == "fit" || w == "aspect" || w == "4:3") return ScaleMode::Fit;
  if (w == "stretch" || w == "fill") return ScaleMode::Stretch;
  return std::nullopt;
}

}  // namespace scale_mode

namespace sampling {

std::optional<Sampling> parse(std::string_view text) {
  // Trimmed on both sides of the quote removal, so blanks outside and inside a quoted word are
  // both dropped.
  std::string w = base::lower_ascii(base::trim(base::trim(base::trim(text), '"')));
  for (char& c : w)
    if (c == '_') c = '-';
  if (w == "sharp" || w == "nearest" || w == "none" || w == "off") return Sampling::Sharp;
  if (w == "smooth" || w == "bilinear") return Sampling::Smooth;
  if (w == "linear" || w == "interpolate" || w == "interpolation") return Sampling::Linear;
  if (w == "pixel-art" || w == "pixelart" || w == "pixel" || w == "xbr" || w == "on")
    return Sampling::PixelArt;
  return std::nullopt;
}

std::string_view debug(Sampling s) {
  switch (s) {
    case Sampling::Sharp: return "Sharp";
    case Sampling::Smooth: return "Smooth";
    case Sampling::Linear: return "Linear";
    case Sampling::PixelArt: return "PixelArt";
  }
  return "Sharp";
}

}  // namespace sampling

Settings Settings::from_stored(const Lookup& lookup) {
  Settings s;
  auto mode = lookup("ZR_DISPLAY_MODE");
  auto smooth = lookup("ZR_DISPLAY_SMOOTH");
  auto linear = lookup("ZR_DISPLAY_LINEAR");
  auto full = lookup("ZR_FULLSCREEN_V2");
  auto filter = lookup("ZR_DISPLAY_FILTER");
  s.mode = mode ? scale_mode::from_code(*mode).value_or(ScaleMode::Fit) : ScaleMode::Fit;
  s.smooth = smooth ? *smooth != 0 : true;
  s.linear = linear ? *linear != 0 : false;
  s.fullscreen = full ? *full != 0 : true;
  // Any nonzero value becomes 1, and a missing one becomes 2, so "not chosen" stays distinct from
  // "off".
  s.filter = filter ? (*filter != 0 ? 1 : 0) : 2;
  // Not a stored value: whoever loads the settings has to set it afterwards, and until then
  // effective does not return PixelArt.
  s.filter_allowed = false;
  return s;
}

std::vector<std::pair<std::string, std::uint32_t>> Settings::values() const {
  std::vector<std::pair<std::string, std::uint32_t>> out{
      {"ZR_DISPLAY_MODE", static_cast<std::uint32_t>(mode)},
      {"ZR_DISPLAY_SMOOTH", smooth ? 1u : 0u},
      {"ZR_DISPLAY_LINEAR", smooth && linear ? 1u : 0u},
      {"ZR_FULLSCREEN_V2", fullscreen ? 1u : 0u},
  };
  // An undecided filter is left out, since writing 2 would be read back as 1.
  if (filter != 2 && filter_allowed) out.emplace_back("ZR_DISPLAY_FILTER", filter);
  return out;
}

void Settings::choose(Sampling s) {
  switch (s) {
    // smooth and linear keep their values, and they still decide the sampling while the filter is
    // not allowed. The other choices set filter to 0, as it would otherwise take precedence over
    // them.
    case Sampling::PixelArt: filter = 1; break;
    case Sampling::Sharp: smooth = false, linear = false, filter = 0; break;
    case Sampling::Smooth: smooth = true, linear = false, filter = 0; break;
    case Sampling::Linear: smooth = true, linear = true, filter = 0; break;
  }
}

// Arguments apply from left to right, so the last one wins. The separate forms take the next
// argument as their value even if it looks like an option, and do nothing when they come last.
// Unknown arguments are skipped.
Settings Settings::with_args(Settings s, std::span<const std::string> args) {
  constexpr std::string_view DISPLAY_EQ = "--display=";
  constexpr std::string_view FILTER_EQ = "--display-filter=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a == "--display") {
      if (i + 1 < args.size()) apply_display(s, args[++i]);
    } else if (a.starts_with(DISPLAY_EQ)) {
      apply_display(s, a.substr(DISPLAY_EQ.size()));
    } else if (a == "--display-filter") {
      if (i + 1 < args.size()) apply_filter(s, args[++i]);
    } else if (a.starts_with(FILTER_EQ)) {
      apply_filter(s, a.substr(FILTER_EQ.size()));
    } else if (a == "--sharp") {
      s.choose(Sampling::Sharp);
    } else if (a == "--smooth") {
      s.choose(Sampling::Smooth);
    } else if (a == "--linear") {
      s.choose(Sampling::Linear);
    } else if (a == "--windowed") {
      s.fullscreen = false;
    } else if (a == "--fullscreen") {
      s.fullscreen = true;
    }
  }
  return s;
}

// With the filter allowed the cycle is Sharp, Smooth, PixelArt; otherwise it is Sharp, Smooth,
// Linear. An undecided filter (2) counts as on when allowed, so the first step from it goes to
// Sharp.
void Settings::next_sampling() {
  if (filter_allowed && filter != 0) {
    choose(Sampling::Sharp);
  } else if (!smooth) {
    choose(Sampling::Smooth);
  } else if (!linear && filter_allowed) {
    filter = 1;
  } else if (!linear) {
    choose(Sampling::Linear);
  } else {
    choose(Sampling::Sharp);
  }
}

Sampling Settings::effective() const {
  // Tested first because smooth and linear may still be set from an earlier choice.
  if (filter_allowed && filter != 0) return Sampling::PixelArt;
  if (smooth && linear) return Sampling::Linear;
  if (smooth) return Sampling::Smooth;
  return Sampling::Sharp;
}

}  // namespace platform::display
