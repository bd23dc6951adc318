#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "screens/profile/UIUserReportResonList.h"

// Reports a player for the chosen reason, after a yes/no question. The metadata says what is
// reported: the chat line, or the battle's id.
class UIUserReportPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIUserReportPopup";
  // In list order; each is both the text's key and what the server gets.
  static constexpr std::array<std::string_view, 3> Reasons = {
      "USER_REPORT_REASON_CHEAT", "USER_REPORT_REASON_ABUSE", "USER_REPORT_REASON_TOO_MANY_CHAT"};

  eng::Handle<eng::Text> titleText;
  eng::Handle<UIUserReportResonList> reasonList;

  static void Show(const std::string& userId, const std::string& userName, const std::string& metaData);

  void Initialize(const std::string& userId, const std::string& userName, const std::string& metaData);
  void OnClickReport();

  static void RegisterTemplate();

 private:
  void Send();

  std::string _userId;
  std::string _userName;
  std::string _metaData;
};
