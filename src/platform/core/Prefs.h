#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// The persistent key-value store of device settings: int, float and string values by key, kept in a
// JSON file that Save replaces atomically. A missing, unreadable or corrupt file reads as empty (the
// last two with a platform warning); a corrupt file is kept aside as "<name>.corrupt" by the next Save.
// Main thread only.
class Prefs {
 public:
  explicit Prefs(std::filesystem::path file);

  // The stored value, or defaultValue when the key is absent or holds another type. GetFloat also
  // reads whole numbers.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file when something changed since the last Save. Throws FileError; the values stay
  // in memory and the next Save tries again.
  void Save();

  const std::filesystem::path& File() const { return _file; }

  // The app's store: "prefs.json" in the data folder, opened on first use (after --data-dir is set)
  // and again, from that folder's file, whenever the data folder has moved since.
  static Prefs& Default();

 private:
  void Load();
  const nlohmann::json* Find(std::string_view key) const;
  void Put(std::string_view key, nlohmann::json value);

  std::filesystem::path _file;
  nlohmann::json _values = nlohmann::json::object();
  bool _dirty = false;
  bool _fileCorrupt = false;
};

}  // namespace eng
