#pragma once
// The street's and the newspaper's head sets of the synthetic installation:
// the wardrobe and face parts of "Heads.dat" and "Hatless Heads.dat" in the
// 640 and 800 interface folders, their part files in "Faces/" and the
// newspaper's colour remap in the executable, with their shapes for the
// tests that read them back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/heads.hpp"
#include "formats/spr.hpp"

namespace synth {
struct Install;
}

namespace synth::portraits {

// The part files the street head files name, in their order there; the
// first, second and fourth hold the faces' own parts.
inline constexpr std::array<std::string_view, 5> PART_FILES = {"Heads1", "Heads2", "Clothes", "Visages\xE9", "Hats"};
inline constexpr std::uint32_t CLOTHES_FILE = 2, HATS_FILE = 4;

// Sprite numbers of a face file: backgrounds, heads, then the variants of
// the nose, eyes, hair and mouth (as many as the face code's bits give).
inline constexpr std::uint32_t BACKGROUNDS = 0, HEADS = 4, NOSES = 12, EYES = 14, HAIR = 22, MOUTHS = 26;
inline constexpr std::size_t FACE_PART_SPRITES = 34;
inline constexpr std::size_t CLOTHES_SPRITES = 22, HAT_SPRITES = 15;
inline constexpr std::size_t DRESS_KINDS = 11, FACE_GROUPS = 4;

// Six clothes: a jacket of three shades and a shirt front in the
// under-layer, a hat of the jacket's shade in the over-layer (none for the
// casual clothes, nor anywhere in the hatless set). The last clothes' shirt
// slot is empty.
std::vector<formats::heads::Clothes> clothes(bool hatless);
// Per face group, per dress kind, the clothes numbers; group 0 leaves kind
// 7 bare.
std::vector<std::vector<std::vector<std::uint32_t>>> groups();
// The part list of face `face` with `count` entries: background, head,
// then the first nose, eyes, hair and mouth.
std::vector<std::uint32_t> face_sprites(std::uint32_t face, std::uint32_t count);

// The part files of one interface folder at portrait side `size`.
std::vector<formats::spr::Sprite> face_parts(std::size_t file, std::int32_t size);
std::vector<formats::spr::Sprite> clothes_parts(std::int32_t size);
std::vector<formats::spr::Sprite> hat_parts(std::int32_t size);

// The newspaper's remap: every colour to the brown of nearest brightness,
// 0 kept transparent; written at its address in the executable.
inline constexpr std::uint32_t SEPIA_VA = 0x7A4D78;
std::array<std::uint8_t, 256> sepia();

}  // namespace synth::portraits
