/*
 * Turns each analytics call into one JSON object and passes it to Write, which stamps the time,
 * appends the line and deals with a failing file.
 */
#include "platform/sdk/JsonLinesAnalytics.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace sdk {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : _file(std::move(file)) {}

void JsonLinesAnalytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
  // Starts as an object so that an event without parameters is written with {} and not null.
  nlohmann::json values = nlohmann::json::object();
  for (AnalyticsParameter& parameter : parameters) {
    // Parameters are keyed by name, so of two with the same name the later one wins.
    std::visit([&](auto& value) { values[parameter.name] = std::move(value); }, parameter.value);
  }
  Write({{"event", name}, {"parameters", std::move(values)}});
}

void JsonLinesAnalytics::SetUserId(std::string_view userId) { Write({{"userId", userId}}); }

void JsonLinesAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  Write({{"userProperty", name}, {"value", value}});
}

void JsonLinesAnalytics::Write(nlohmann::json line) {
  line["time"] = eng::Clock::Current().UnixMillis();
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Opened at the first line, and again after a failure; append mode keeps what the file already
  // holds.
  if (!_out.is_open()) _out.open(_file, std::ios::app | std::ios::binary);
  // One write and a flush per line, so that a crash loses no more than the line being written.
  if (_out.is_open()) _out.write(text.data(), static_cast<std::streamsize>(text.size())).flush();
  if (_out.good()) return;
  if (!_warned) {
    _warned = true;
    eng::Log::Platform(eng::LogLevel::Warning, "analytics cannot be written to " + _file.string());
  }
  // Closing makes the next Write open the file afresh, and clearing drops the error state; the
  // failed line itself is not kept.
  _out.close();
  _out.clear();
}

}  // namespace sdk
