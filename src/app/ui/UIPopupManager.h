#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "app/ui/UIPopup.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/EventHandlers.h"

// Makes popups from their templates ("Popup/" + the class name) as its own children, keeps at
// most one open popup per class, and closes them all when the view changes or the connection
// drops. One per scene.
//
// While a popup is open the keyboard is the popups': Escape does to the top popup what a tap on
// its background does, so a popup that waits for an answer outlasts it. An input field inside a
// popup keeps the keys while it is being typed in; whatever held the keys before gets them back
// once the last popup has closed.
//
// A popup class derives from UIPopup and names its template with
//   static constexpr std::string_view ClassName = "UIMessagePopup";
class UIPopupManager : public eng::Component, public eng::IKeyboardHandler {
 public:
  static constexpr std::string_view TemplatePrefix = "Popup/";
  static constexpr std::string_view BackgroundTemplate = "Popup/UIPopupBackground";
  // What popupOpened carries for every popup: the sound table's entry of the opening sound.
  static constexpr std::string_view OpenedSound = "UIPopupManager";
  static constexpr float BackgroundFadeSeconds = 0.2f;

  // The scene's manager, found and initialized on first use; null in a scene without one.
  static UIPopupManager* Instance();
  // The same, failing with std::logic_error when the scene has none.
  static UIPopupManager& Require();

  // Listens to the view and connection events and loads the background template. Once.
  void Initialize();

  // The open popup of class T, or a new one from its template. A missing template fails with
  // std::runtime_error and makes nothing.
  template <class T>
  T& Create() {
    if (T* open = Find<T>()) return *open;
    UIPopup& made = Make(TemplatePath(T::ClassName), [](eng::GameObject& root) -> UIPopup* {
      return root.GetComponent<T>();
    });
    return static_cast<T&>(made);
  }

  // The first open popup of exactly class T among the children, in child order.
  template <class T>
  T* Find() const {
    return static_cast<T*>(FindOpen(typeid(T)));
  }

  template <class T>
  std::shared_ptr<const eng::Template> LoadTemplate() {
    return LoadTemplate(TemplatePath(T::ClassName));
  }
  // From the cache, or from the built-in resources into the cache.
  std::shared_ptr<const eng::Template> LoadTemplate(const std::string& path);

  void CloseAll();

  // The open popup drawn over the others; null when none is open.
  UIPopup* TopPopup() const;

  void OnKeyDown(int key, int modifiers) override;
  void OnTextInput(const std::string& /*text*/) override {}
  void OnTextEditing(const std::string& /*composition*/, int /*cursor*/) override {}

  static std::string TemplatePath(std::string_view className) {
    return std::string(TemplatePrefix) + std::string(className);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  UIPopup* FindOpen(const std::type_info& type) const;
  UIPopup& Make(const std::string& path, const std::function<UIPopup*(eng::GameObject&)>& popupOf);
  // Scales a panel wider or taller than the screen down until it keeps a gap from each edge.
  static void FitToScreen(UIPopup& popup);
  void AddBackground(UIPopup& popup);
  static void PlayOpening(UIPopup& popup);

  bool _initialized = false;
  std::map<std::string, std::shared_ptr<const eng::Template>, std::less<>> _templates;
  std::shared_ptr<const eng::Template> _backgroundTemplate;
  EventSubscriptions _listeners;
  // What held the keyboard when the first popup took it.
  eng::Handle<eng::GameObject> _keyboardBefore;

  static inline eng::Handle<UIPopupManager> _instance;
};
