#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace sdk {

// What the game asks of the device it runs on. Safe to call from any thread.
class Device {
 public:
  // Where the machine id is read, in order.
  static constexpr const char* MachineIdFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
  // In the app data folder, for machines without a machine id.
  static constexpr const char* FallbackIdFileName = "device-id";

  // This app's identifier of the machine: 32 hexadecimal characters, the same on every run. It is
  // derived from the machine id (HMAC-SHA256 keyed by it, over this app's salt), so it never shows
  // the machine id itself and differs from other apps' ids of the machine.
  static const std::string& UniqueIdentifier();
  // The identifier from the first machine-id file that holds a valid id; else from a random id kept
  // in fallbackFile (made on first use; for this run only, with a warning, when it cannot be kept).
  static std::string ComputeUniqueIdentifier(std::span<const std::filesystem::path> machineIdFiles,
                                             const std::filesystem::path& fallbackFile);

  // The maker and model from the firmware tables, else the system and architecture ("Linux
  // x86_64"). Printable ASCII, at most 64 characters.
  static std::string Model();
  static std::string AppVersion();

  // A desktop has nothing to vibrate; the calls are counted for tests.
  static void Vibrate();
  static int VibrationCount();
};

}  // namespace sdk
