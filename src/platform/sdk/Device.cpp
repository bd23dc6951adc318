/*
 * Describes the machine to the game: a stable identifier, a readable model name, the app version
 * and a vibration counter. The identifier comes from the first valid machine id, or else from a
 * random id kept in a file, and either one is hashed with HMAC before it leaves here.
 * UniqueIdentifier computes it once per process, while ComputeUniqueIdentifier runs the same steps
 * on every call with the paths it is given.
 */
#include "platform/sdk/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/AppInfo.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/sdk/Crypto.h"

namespace sdk {
namespace {

// Part of the HMAC input: changing it changes the identifier of every machine.
constexpr std::string_view kAppSalt = "cardlane.device-id.v1";
std::atomic<int> vibrations{0};

std::string Trimmed(std::string text) {
  // Control characters count as space; the unsigned parameter keeps bytes of 0x80 and above from
  // looking negative and being trimmed.
  const auto notSpace = [](unsigned char c) { return c > ' '; };
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  return text;
}

// A machine id as systemd writes it: 32 hexadecimal digits, not all zero.
std::optional<std::string> ReadMachineId(const std::filesystem::path& file) {
  // No text, a FileError and a malformed id all end as nullopt, so Identify can simply try the
  // next file.
  std::optional<std::string> text;
  try {
    text = eng::FileIO::ReadText(file);
  } catch (const eng::FileError&) {
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  std::string id = Trimmed(std::move(*text));
  // The id is used as HMAC key text, so upper and lower case spellings must be made the same to
  // give one identifier.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (id.size() != 32 ||
      !std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }) ||
      id.find_first_not_of('0') == std::string::npos) {
    return std::nullopt;
  }
  return id;
}

std::string FallbackId(const std::filesystem::path& file) {
  if (!file.empty()) {
    // The kept id must pass the same checks as a machine id; if it does not, a new one is made and
    // the machine's identifier changes.
    if (std::optional<std::string> kept = ReadMachineId(file)) return *kept;
  }
  // 16 bytes give 32 hexadecimal digits, the form ReadMachineId accepts on the next run.
  std::string id = Crypto::ToHex(Crypto::RandomBytes(16));
  try {
    // Thrown here to share the warning below with a failed write; the id is still returned.
    if (file.empty()) throw eng::FileError("no app data folder");
    eng::FileIO::WriteText(file, id + "\n");
  } catch (const eng::FileError& e) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string("the device id holds for this run only: ") + e.what());
  }
  return id;
}

// The fallback file is asked for only when no machine id is found: finding it may create the app
// data folder.
std::string Identify(std::span<const std::filesystem::path> machineIdFiles,
                     const std::function<std::filesystem::path()>& fallbackFile) {
  std::optional<std::string> machineId;
  for (const auto& file : machineIdFiles) {
    if ((machineId = ReadMachineId(file))) break;
  }
  const std::string key = machineId ? *machineId : FallbackId(fallbackFile());
  const Crypto::Digest digest = Crypto::HmacSha256(key, kAppSalt);
  // Half of the 32-byte digest is kept, which gives 32 characters.
  return Crypto::ToHex(std::span(digest).first(16));
}

std::string ReadFirmwareText(const char* name) {
  try {
    // Missing or unreadable firmware text becomes empty, which IsPlaceholder then treats as no
    // answer.
    return Trimmed(eng::FileIO::ReadText(std::filesystem::path("/sys/devices/virtual/dmi/id") / name).value_or(""));
  } catch (const eng::FileError&) {
    return {};
  }
}

bool IsPlaceholder(const std::string& text) {
  static const char* const placeholders[] = {"",     "To be filled by O.E.M.", "System Product Name", "Default string",
                                             "None", "Not Applicable",         "System manufacturer"};
  return std::find(std::begin(placeholders), std::end(placeholders), text) != std::end(placeholders);
}

}  // namespace

const std::string& Device::UniqueIdentifier() {
  // A static local is initialised once even when threads race, so all callers see one id,
  // including a random one that could not be saved.
  static const std::string id = [] {
    const std::vector<std::filesystem::path> sources(std::begin(MachineIdFiles), std::end(MachineIdFiles));
    return Identify(sources, []() -> std::filesystem::path {
      try {
        return eng::AppPaths::DataFolder() / FallbackIdFileName;
      } catch (const eng::FileError&) {
        // An empty path tells FallbackId that there is nowhere to keep the id.
        return {};
      }
    });
  }();
  return id;
}

std::string Device::ComputeUniqueIdentifier(std::span<const std::filesystem::path> machineIdFiles,
                                            const std::filesystem::path& fallbackFile) {
  return Identify(machineIdFiles, [&] { return fallbackFile; });
}

std::string Device::Model() {
  const std::string vendor = ReadFirmwareText("sys_vendor");
  const std::string product = ReadFirmwareText("product_name");
  std::string model;
  if (!IsPlaceholder(product)) {
    // The vendor is not repeated: "Acme" with "Acme One" gives "Acme One", and "Acme" with "One"
    // gives the same.
    model = !IsPlaceholder(vendor) && !product.starts_with(vendor) ? vendor + " " + product : product;
  } else {
    utsname system{};
    model = ::uname(&system) == 0 ? std::string(system.sysname) + " " + system.machine : "Linux";
  }
  model.erase(std::remove_if(model.begin(), model.end(), [](unsigned char c) { return c < ' ' || c > '~'; }),
              model.end());
  // Only ASCII is left by now, so the cut cannot split a multi-byte character.
  if (model.size() > 64) model.resize(64);
  return model;
}

std::string Device::AppVersion() { return eng::AppVersion; }

// Relaxed order is enough, as the counter guards no other data.
void Device::Vibrate() { vibrations.fetch_add(1, std::memory_order_relaxed); }

int Device::VibrationCount() { return vibrations.load(std::memory_order_relaxed); }

}  // namespace sdk
