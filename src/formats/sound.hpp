#pragma once
// The sound bank, RIFF WAVE files and the volume table.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/error.hpp"

namespace formats::sound {

using Bytes = std::span<const std::uint8_t>;

// One 36-byte sample record of the bank.
struct Sample {
  std::uint32_t offset = 0;  // of the sample's data in the bank file
  std::uint32_t length = 0;  // bytes
  std::array<std::uint32_t, 7> words{};  // words 2 to 8, as stored

  bool operator==(const Sample&) const = default;
};

struct SoundBank {
  std::array<std::uint32_t, 13> header{};
  std::vector<Sample> samples;
  std::vector<std::array<std::uint32_t, 15>> records;

  bool operator==(const SoundBank&) const = default;
};

// Bank sample data: signed 16-bit little-endian mono PCM at this rate.
inline constexpr std::uint32_t BANK_RATE = 22'050;

Result<SoundBank> parse_bank(Bytes bank);
// The sample's bytes; `parse_bank` checked that they lie in the file.
Bytes sample_data(Bytes bank, const Sample& sample);
// A complete WAV file around bank PCM.
std::vector<std::uint8_t> to_wav(Bytes pcm);

struct Wav {
  Bytes data;  // into the caller's bytes
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits = 0;
};

Result<Wav> parse_wav(Bytes wav);

// Volume level (0 to 4999) to centibels.
struct LogTable {
  static constexpr std::size_t SIZE = 5000;
  std::array<std::int16_t, SIZE> values{};

  static Result<LogTable> parse(Bytes data);
  std::int32_t centibels(std::int32_t level) const;
};

// The speech phrases' sample names, in the order of their sound ids from 2
// (each a "Samples/Male/NAME.wav" and a "Samples/Female/NAME.wav").
inline constexpr std::array<std::string_view, 74> SPEECH_PHRASES = {{
    "Enemyspotted1", "Enemyspotted2", "Targetdestroyed1", "TargetDestroyed2", "TargetNotFound1",
    "TargetNotFound2", "Uh-Huh!", "Ah-Ah!", "Freeze", "Raid1", "Raid2", "Offer", "Books", "BuyPremises",
    "HereForTheMoney1", "HereForTheMoney2", "HereForTheMoney3", "Donation", "GetLoaded", "Unload",
    "RunBusiness", "SetUpBusiness", "GuardBusiness", "Extort1", "Extort2", "Extort3", "Extort4",
    "WordWanted1", "WordWanted2", "WordWanted3", "PubBomb1", "PubBomb2", "PubBomb3", "PubBomb4", "PrivBomb1",
    "PrivBomb2", "PrivBomb3", "PubFail", "PrivFail", "Kill1", "Kill2", "Kill3", "Kill4", "NoPlease1",
    "NoPlease2", "NoPlease3", "GotMe", "OkNormal1", "OkNormal2", "OkNormal3", "OkWeak1", "OkWeak2", "OkWeak3",
    "OkWeak4", "NotPaying1", "NotPaying2", "NotPaying3", "NotPaying4", "What1", "What2", "OkKidnap",
    "ThankYou", "NoArrest", "NoBribe", "NoPayola", "NoRecruit1", "NoRecruit2", "NoKidnap", "HuhNoWay1",
    "HuhNoWay2", "HuhNoWay3", "HuhNoWay4", "Targetdead1", "Targetdead2"}};

}  // namespace formats::sound
