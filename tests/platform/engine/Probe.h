#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

// Writes "<label>.<Hook>" to a shared journal on every lifecycle call, and runs an optional
// action on Update, so that a test can read the order of calls across objects.
class Probe : public eng::Component {
 public:
  Probe(std::vector<std::string>& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

  std::function<void(Probe&)> onAwake;
  std::function<void(Probe&)> onUpdate;
  int updates = 0;

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { _journal.push_back(_label + "." + hook); }

  std::vector<std::string>& _journal;
  std::string _label;
};
