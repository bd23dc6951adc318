#include "screens/social/SocialScreens.h"

#include "app/hud/HudLinks.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIKeepClear.h"
#include "app/views/MainView.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/social/UIChatList.h"
#include "screens/social/UIChatPopup.h"
#include "screens/social/UIFriendPopup.h"

void SocialScreens::RegisterTemplates() {
  UIChatPopup::RegisterTemplate();
  UIFriendPopup::RegisterTemplate();
}

namespace {

// The app's views are built after the screens' parts: the overlay goes in on the scene's first
// frame, once the main view stands.
class ChatOverlayPlacer : public eng::Component {
 protected:
  void Start() override {
    SocialScreens::BuildChatOverlay();
    Destroy(GetGameObject());
  }
};

}  // namespace

UIChatList* SocialScreens::BuildChatOverlay() {
  MainView* view = eng::Object::FindObjectOfType<MainView>(true);
  if (view == nullptr) {
    eng::Log::Platform(eng::LogLevel::Warning, "no main view: the chat overlay is left out");
    return nullptr;
  }
  // In the left edge's corner over the start button, growing up from it, at two thirds of a
  // chat row's size; it takes no taps but the report buttons.
  constexpr float Scale = 0.65f;
  constexpr float OverStart = ScreenZones::BottomBarHeight + ScreenZones::Gap + 150.0f + ScreenZones::Gap;
  eng::RectTransform& area = eng::UIBuilder::CreateRect("ChatOverlay", view->GetTransform());
  ScreenZones::Pin(area, ScreenZones::BottomLeft, {ScreenZones::Gap, OverStart}, {1060.0f, 560.0f});
  area.GetTransform().SetLocalScale({Scale, Scale, 1.0f});
  auto& column = area.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  column.SetSpacing(8.0f);
  column.SetChildAlignment(eng::TextAnchor::LowerLeft);
  column.SetChildForceExpandWidth(false);
  column.SetChildForceExpandHeight(false);
  // Its shown rows, not the room they may grow into, push the lobby's balloons and tags aside.
  area.GetGameObject().AddComponent<UIKeepClear>().byChildren = true;
  auto& list = area.GetGameObject().AddComponent<UIChatList>();
  list.itemTemplate = UIChatListItem::Template();
  list.selection = UIList::Selection::None;
  list.useFade = true;
  return &list;
}

void SocialScreens::Install() {
  HudLinks::chatPopup = [] { UIChatPopup::Show(); };
  HudLinks::friendPopup = [] { UIFriendPopup::Show(); };
  AppScenes::AddPart(AppBootstrap::MainScene, "social", [] {
    RegisterTemplates();
    eng::GameObject::Create("ChatOverlayPlacer").AddComponent<ChatOverlayPlacer>();
  });
}
