#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/Analytics.h"

namespace sdk {

// Analytics appended to a file, one JSON object a line, each line written whole:
//   {"time":<ms since 1970>,"event":"inc_gold","parameters":{"open-lootbox":50}}
//   {"time":...,"userId":"..."}
//   {"time":...,"userProperty":"Property_PlayDual","value":"3"}
// Text that is not UTF-8 is written with replacement characters. A file that cannot be written
// costs one platform warning; the game goes on and later lines are tried again.
class JsonLinesAnalytics final : public Analytics {
 public:
  static constexpr const char* DefaultFileName = "analytics.jsonl";

  // The file is created when missing; its folder must exist.
  explicit JsonLinesAnalytics(std::filesystem::path file);

  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
  void SetUserId(std::string_view userId) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  const std::filesystem::path& File() const { return _file; }

 private:
  void Write(nlohmann::json line);

  std::filesystem::path _file;
  std::ofstream _out;
  bool _warned = false;
};

}  // namespace sdk
