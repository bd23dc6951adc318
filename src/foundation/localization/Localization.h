#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/NetFormat.h"

// A localization table that cannot be read: missing, not JSON, or a value that is not a text.
class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text table of one language, read from "<data root>/localization/<language>.json": one JSON
// object of keys and texts. A key the table lacks reads as the key itself.
class Localization {
 public:
  static constexpr std::string_view English = "en";
  static constexpr std::string_view Korean = "ko";

  Localization() = default;
  Localization(std::string language, std::unordered_map<std::string, std::string> texts)
      : _language(std::move(language)), _texts(std::move(texts)) {}

  // Reads the language's table from the built-in data. On failure the table in use stays.
  void Load(std::string_view language);
  void Load(std::string_view language, const std::filesystem::path& file);

  const std::string& Language() const { return _language; }
  bool Contains(std::string_view key) const { return _texts.find(std::string(key)) != _texts.end(); }

  std::string Get(std::string_view key) const;
  // The text with the arguments put in by the composite format; throws eng::FormatError when the
  // text asks for more than it is given.
  std::string GetFormat(std::string_view key, std::span<const eng::FormatArg> args) const;
  template <class... Args>
  std::string GetFormat(std::string_view key, const Args&... args) const {
    return eng::NetFormat::Format(Get(key), args...);
  }

  // Korean for a Korean device language ("ko", "ko_KR.UTF-8"), English for any other.
  static std::string_view LanguageFor(std::string_view deviceLanguage);
  // The device language from the locale settings (LC_ALL, LC_MESSAGES, LANG).
  static std::string DeviceLanguage();

  static std::filesystem::path TableFile(std::string_view language);

  // The app's table. The first use loads the device's language; when that fails the table stays
  // empty and every text reads as its key.
  static Localization& Current();

 private:
  std::string _language;
  std::unordered_map<std::string, std::string> _texts;
};
