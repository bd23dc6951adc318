/*
 * Supplies the scene and the recording views for the view tests. A fixture first adds its views
 * under the canvas, then calls StartManager, which initializes the manager and begins listening to
 * its events. Views and event handlers write into the same log, so its order is the order in which
 * things happened.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/UiWorld.h"
#include "app/views/View.h"
#include "app/views/ViewManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/UIBuilder.h"

// A view that writes what happens to it into a shared log ("Card.Show"), and notes whether a popup
// was still open when it was shown.
class TestView final : public View {
 public:
  TestView(ViewType type, std::shared_ptr<std::vector<std::string>> log) : _type(type), _log(std::move(log)) {}

  ViewType Type() const override { return _type; }
  void Refresh() override { Write("Refresh"); }
  void OnInitialize() override { Write("Initialize"); }
  void OnCleanUp() override { Write("CleanUp"); }
  void OnShow() override {
    Write("Show");
    // There may be no popup manager, in which case only "Show" is written. Otherwise each open
    // popup adds an entry.
    if (UIPopupManager* popups = UIPopupManager::Instance()) {
      const eng::Transform& root = popups->GetTransform();
      for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        const UIPopup* popup = root.GetChild(i).GetGameObject().GetComponent<UIPopup>();
        if (popup && !popup->IsClosed()) Write("SawOpenPopup");
      }
    }
  }
  void OnReady() override { Write("Ready"); }
  void OnHide() override { Write("Hide"); }

 private:
  void Write(const std::string& what) { _log->push_back(Name() + "." + what); }

  ViewType _type;
  std::shared_ptr<std::vector<std::string>> _log;
};

// The overlay layers, a main camera, and a views' canvas holding the view manager with a 0.25 s
// slide and a camera pose per view.
class ViewWorld : public UiWorld {
 protected:
  // Has to match transitionDuration in the settings below, because tests wait this long for a
  // slide to end.
  static constexpr float SlideSeconds = 0.25f;
  // The height of the headless screen, and so the distance a view slides.
  static constexpr float H = 1080.0f;

  ViewWorld() {
    eng::GameObject& camera = eng::GameObject::Create("MainCamera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>();
    eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
    canvas = &views.GetTransform();
    ViewSettings settings;
    // The types are the numeric ViewType values: 1 is Main, 2 Card, 3 LootBox and 6 Battle. The
    // poses differ so that tests can tell which one the camera took.
    from_json(nlohmann::json::parse(R"({"transitionDuration": 0.25, "cameras": [
        {"type": 1, "position": [0, 0, -10], "rotation": [0, 0, 0, 1]},
        {"type": 2, "position": [-19.2, 0, -10], "rotation": [0, 0, 0, 1]},
        {"type": 3, "position": [19.2, 0, -10], "rotation": [0, 0, 0, 1]},
        {"type": 6, "position": [0, 30, -10], "rotation": [0, 0, 0.7071068, 0.7071068]}]})"),
              settings);
    _settings = std::make_shared<ViewSettings>(settings);
    // Takes the place of the title scene: loading it just adds to titleLoads.
    eng::SceneManager::Register("bootstrap", [this] { ++titleLoads; });
  }

  TestView& AddView(ViewType type, const std::string& name) {
    eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, *canvas);
    rect.Stretch();
    // The view gets the fixture's log by shared pointer, so all the views append to one list.
    return rect.GetGameObject().AddComponent<TestView>(type, log);
  }

  // Adds the manager over the views made so far and initializes it.
  ViewManager& StartManager() {
    ViewManager& manager = canvas->GetGameObject().AddComponent<ViewManager>();
    manager.canvas = canvas->GetGameObject().GetComponent<eng::RectTransform>();
    manager.settings = _settings;
    harness.Step();
    manager.Initialize();
    // Drops what Initialize caused, and the subscriptions start only after this, so tests see just
    // the effects of their own calls.
    log->clear();
    changing.clear();
    _listening.Add(EventBus::Instance().viewChanged.Subscribe([this](const ViewChangeEventData& change) {
      log->push_back("changed " + std::to_string(static_cast<int>(change.prev)) + ">" +
                     std::to_string(static_cast<int>(change.next)));
    }));
    _listening.Add(EventBus::Instance().viewChanging.Subscribe(
        [this](const ViewChangeEventData& change) { changing.push_back(change.ratio); }));
    return manager;
  }

  static float Y(const View& view) { return view.GetTransform().LocalPosition().y; }

  eng::Transform* canvas = nullptr;
  // Emptied in place by tests and never replaced, since the views hold the same list.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::vector<float> changing;
  int titleLoads = 0;

 private:
  std::shared_ptr<ViewSettings> _settings;
  EventSubscriptions _listening;
};
