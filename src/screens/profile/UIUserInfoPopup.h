#pragma once

#include <string>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/cards/UICardList.h"

namespace Protocol {
class GetUserInfoRes;
}

// Another player's public profile, asked from the server each time it opens: name, rank, points,
// wins and losses, introduction, the deck's average cost, rank icon and cards. A refused request
// closes it.
class UIUserInfoPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIUserInfoPopup";

  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::Text> lpText;
  eng::Handle<eng::Text> selfIntroductionText;
  eng::Handle<eng::Text> avgCostText;
  eng::Handle<eng::Text> statsText;
  eng::Handle<eng::Image> rankIcon;
  eng::Handle<UICardList> cardList;

  static void Show(const std::string& userId);

  void Initialize(const std::string& userId);
  void Bind(const Protocol::GetUserInfoRes& info);

  static void RegisterTemplate();
};
