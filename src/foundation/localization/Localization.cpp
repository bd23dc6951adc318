/*
 * Keeps one language's texts in a hash map and answers lookups from it. Load reads a JSON file
 * into a fresh map and swaps it in once the whole file has passed its checks. Get falls back to
 * the key, and GetFormat hands whatever Get returns to the formatter, so a missing key is itself
 * treated as a format text. Current ties the parts together on first use, from locale setting to
 * language to file.
 */
#include "foundation/localization/Localization.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

std::filesystem::path Localization::TableFile(std::string_view language) {
  return eng::AppPaths::BuiltInDataRoot() / "localization" / (std::string(language) + ".json");
}

void Localization::Load(std::string_view language) { Load(language, TableFile(language)); }

void Localization::Load(std::string_view language, const std::filesystem::path& file) {
  std::optional<std::string> text;
  try {
    text = eng::FileIO::ReadText(file);
  } catch (const eng::FileError& error) {
    // Rethrown as LocalizationError because Current catches that type alone.
    throw LocalizationError(error.what());
  }
  if (!text) throw LocalizationError("no localization table " + file.string());
  // With exceptions off, malformed JSON yields a discarded value, which is not an object, so the
  // next check rejects it too.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) throw LocalizationError(file.string() + " does not hold an object of texts");

  std::unordered_map<std::string, std::string> texts;
  texts.reserve(json.size());
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) throw LocalizationError(file.string() + ": the text of " + key + " is not a string");
    texts.emplace(key, value.get<std::string>());
  }
  // Nothing above touches the members, so a throw leaves the previous language and texts paired.
  _language = std::string(language);
  _texts = std::move(texts);
}

std::string Localization::Get(std::string_view key) const {
  const auto it = _texts.find(std::string(key));
  return it != _texts.end() ? it->second : std::string(key);
}

std::string Localization::GetFormat(std::string_view key, std::span<const eng::FormatArg> args) const {
  return eng::NetFormat::FormatList(Get(key), args);
}

std::string_view Localization::LanguageFor(std::string_view deviceLanguage) {
  // Index 2 is read only once the size is known to be above two. "ko-KR" matches, while "kok_IN"
  // has a letter there and gets English.
  const bool korean = deviceLanguage.substr(0, 2) == "ko" &&
                      (deviceLanguage.size() == 2 || deviceLanguage[2] == '_' || deviceLanguage[2] == '-' ||
                       deviceLanguage[2] == '.');
  return korean ? Korean : English;
}

std::string Localization::DeviceLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

Localization& Localization::Current() {
  static Localization current = [] {
    Localization table;
    const std::string_view language = LanguageFor(DeviceLanguage());
    try {
      table.Load(language);
    } catch (const LocalizationError& error) {
      eng::Log::Platform(eng::LogLevel::Warning, std::string("texts unavailable, showing keys: ") + error.what());
    }
    return table;
  }();
  return current;
}
