#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "screens/cards/UICardList.h"

namespace Protocol {
class AvatarChangeNotify;
}

// The player's hero cards, one of which becomes the avatar. Closes once the change is made.
class UIAvatarChangePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIAvatarChangePopup";

  eng::Handle<UICardList> avatarList;

  static void Show();

  void Initialize();
  void OnClickChange();

  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  void OnAvatarChanged(const Protocol::AvatarChangeNotify& change);

  EventSubscription _avatarChanged;
};
