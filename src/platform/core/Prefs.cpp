#include "platform/core/Prefs.h"

#include <cmath>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace eng {

Prefs::Prefs(std::filesystem::path file) : _file(std::move(file)) { Load(); }

void Prefs::Load() {
  std::optional<std::string> text;
  try {
    text = FileIO::ReadText(_file);
  } catch (const FileError& e) {
    Log::Platform(LogLevel::Warning, std::string("preferences unreadable, starting empty: ") + e.what());
    return;
  }
  if (!text) return;
  nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    _fileCorrupt = true;
    Log::Platform(LogLevel::Warning, "preferences file " + _file.string() +
                                         " is corrupt; starting empty, the file is kept until the next save");
    return;
  }
  _values = std::move(parsed);
}

const nlohmann::json* Prefs::Find(std::string_view key) const {
  const auto it = _values.find(key);
  return it == _values.end() ? nullptr : &*it;
}

void Prefs::Put(std::string_view key, nlohmann::json value) {
  auto& slot = _values[std::string(key)];
  if (slot == value) return;
  slot = std::move(value);
  _dirty = true;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return defaultValue;
  if (value->is_number_unsigned()) {
    const auto v = value->get<std::uint64_t>();
    return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : defaultValue;
  }
  if (value->is_number_integer()) {
    const auto v = value->get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                        : defaultValue;
  }
  return defaultValue;
}

namespace {

// JSON has no NaN or infinity: those floats are kept as these texts.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

}  // namespace

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return defaultValue;
  if (value->is_number()) return static_cast<float>(value->get<double>());
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (text == kInfinity) return std::numeric_limits<float>::infinity();
    if (text == kNegativeInfinity) return -std::numeric_limits<float>::infinity();
  }
  return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr || !value->is_string()) return std::string(defaultValue);
  return value->get<std::string>();
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }

void Prefs::SetFloat(std::string_view key, float value) {
  // A float widened to double prints and reads back bit for bit.
  if (std::isfinite(value)) {
    Put(key, static_cast<double>(value));
  } else {
    Put(key, std::string(std::isnan(value) ? kNaN : value > 0.0f ? kInfinity : kNegativeInfinity));
  }
}

void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
  if (const auto it = _values.find(key); it != _values.end()) {
    _values.erase(it);
    _dirty = true;
  }
}

void Prefs::DeleteAll() {
  if (!_values.empty()) _dirty = true;
  _values = nlohmann::json::object();
}

void Prefs::Save() {
  if (!_dirty) return;
  if (_fileCorrupt) {
    // What could not be read is not thrown away: it may still be mended by hand.
    std::filesystem::path aside = _file;
    aside += ".corrupt";
    std::error_code error;
    std::filesystem::rename(_file, aside, error);
    if (error && error != std::errc::no_such_file_or_directory) {
      throw FileError("cannot keep the corrupt preferences file " + _file.string() + ": " + error.message());
    }
    _fileCorrupt = false;
  }
  // Invalid UTF-8 in a string value is replaced rather than failing the whole save.
  FileIO::WriteText(_file, _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  _dirty = false;
}

Prefs& Prefs::Default() {
  // Opened again when the data folder moves (each app session of the end-to-end tests has its
  // own); the stores of earlier folders live on, so a reference already handed out stays valid.
  static std::vector<std::unique_ptr<Prefs>> stores;
  std::filesystem::path file = AppPaths::DataFolder() / "prefs.json";
  if (stores.empty() || stores.back()->File() != file) stores.push_back(std::make_unique<Prefs>(std::move(file)));
  return *stores.back();
}

}  // namespace eng
