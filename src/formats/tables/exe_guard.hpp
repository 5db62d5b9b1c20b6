#pragma once
// A restoring guard over the process-wide executable texts.
#include <optional>

#include "formats/tables/exe.hpp"

namespace formats::tables::exe {

// Puts `texts` in place of the process-wide texts (`ExeTexts::install`)
// while alive and gives back what it found (nothing held: the next
// `install` fills them again), so that a test reads known texts whatever
// installation the process has registered.
class InstallTextsGuard {
 public:
  explicit InstallTextsGuard(ExeTexts texts);
  ~InstallTextsGuard();
  InstallTextsGuard(const InstallTextsGuard&) = delete;
  InstallTextsGuard& operator=(const InstallTextsGuard&) = delete;

 private:
  std::optional<ExeTexts> old_;
};

}  // namespace formats::tables::exe
