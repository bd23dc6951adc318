#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/GameClientUi.h"

// Installs itself for its lifetime and records what the connection shows; a test answers the
// popups it asks.
class RecordingGameClientUi final : public GameClientUi {
 public:
  struct Popup {
    std::string text;
    std::function<void(Result)> answer;
  };

  RecordingGameClientUi() { SetCurrent(this); }
  ~RecordingGameClientUi() override {
    if (Current() == this) SetCurrent(nullptr);
  }
  RecordingGameClientUi(const RecordingGameClientUi&) = delete;
  RecordingGameClientUi& operator=(const RecordingGameClientUi&) = delete;

  void YesNo(std::string text, std::function<void(Result)> answer) override {
    popups.push_back({std::move(text), std::move(answer)});
  }
  void ChangeScene(std::string_view name) override { scenes.emplace_back(name); }

  // Answers the oldest popup not answered yet.
  void Answer(Result result) {
    auto answer = std::move(popups.at(answered++).answer);
    answer(result);
  }

  std::vector<Popup> popups;
  std::size_t answered = 0;
  std::vector<std::string> scenes;
};
