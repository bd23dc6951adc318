#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/cards/UICardList.h"

// The league tier just reached, with the hero cards it unlocks when it is a new highest tier.
class UIPromotePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIPromotePopup";

  eng::Handle<eng::Image> tierIcon;
  eng::Handle<eng::Text> tierText;
  eng::Handle<UICardList> unlockedCardList;
  eng::Handle<eng::GameObject> hasUnlockedCardStateObj;

  static UIPromotePopup& Show(int tier, bool showUnlockedCards);
  void Initialize(int tier, bool showUnlockedCards);

  static void RegisterTemplate();
};
