#pragma once

#include <memory>
#include <string_view>

#include "app/resources/UISkeletonCardImage.h"
#include "app/ui/UIPopup.h"
#include "foundation/presentation/CardColorPalette.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A hero the player has just got for the first time: its animated art, tier, name and role.
class UINewHeroPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UINewHeroPopup";

  eng::Handle<UISkeletonCardImage> cardImage;
  eng::Handle<eng::Text> tierText;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> roleText;
  eng::Handle<eng::Image> nameBgImage;
  std::shared_ptr<const CardColorPalette> colorPalette;

  // The popup, for the caller to hear its close.
  static UINewHeroPopup& Show(int cardType);
  void Initialize(int cardType);
  int CardType() const { return _cardType; }

  static void RegisterTemplate();

 private:
  int _cardType = 0;
};
