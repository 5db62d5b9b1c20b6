#pragma once
// The street view's trace and timing switches: environment variables that
// count as set when present, also with an empty value, read once per
// process; their value names a file where a trace wants one.
#include <mutex>
#include <optional>
#include <string>

namespace game::views::street {

class EnvText {
 public:
  constexpr explicit EnvText(const char* name) : name_(name) {}
  EnvText(const EnvText&) = delete;
  EnvText& operator=(const EnvText&) = delete;

  // The variable's value when it is present, read at the first use.
  const std::optional<std::string>& value() const;
  bool on() const { return value().has_value(); }
  const char* name() const { return name_; }

  // Gives the switch a value (or none) while alive, whatever the
  // environment says; for tests.
  class Force {
   public:
    Force(const EnvText& e, std::optional<std::string> v);
    ~Force();
    Force(const Force&) = delete;
    Force& operator=(const Force&) = delete;

   private:
    const EnvText& e_;
    std::optional<std::optional<std::string>> old_;
  };

 private:
  const char* name_;
  mutable std::once_flag once_;
  mutable std::optional<std::string> value_;
  mutable std::optional<std::optional<std::string>> forced_;
};

inline constinit EnvText STREET_DEBUG{"STREET_DEBUG"};
inline constinit EnvText TVN_STREET_DRAWS{"TVN_STREET_DRAWS"};
inline constinit EnvText TVN_STREET_PEOPLE{"TVN_STREET_PEOPLE"};
inline constinit EnvText STREET_SORT_SPEC{"STREET_SORT_SPEC"};
inline constinit EnvText QZ_STREET_TIMING{"QZ_STREET_TIMING"};

}  // namespace game::views::street
