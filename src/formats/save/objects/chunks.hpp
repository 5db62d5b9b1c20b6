#pragma once
// Records of the object chunks.
#include "formats/save/objects/chunks_elements.hpp"  // IWYU pragma: export
