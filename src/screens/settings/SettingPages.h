#pragma once

namespace eng {
class Transform;
}
class UISettingPopupContextInfo;
class UISettingPopupContextRecord;
class UISettingPopupContextAvatar;

// The settings popup's three pages, built into its body for its template.
class SettingPages {
 public:
  static UISettingPopupContextInfo& BuildInfo(eng::Transform& body, int tab);
  static UISettingPopupContextRecord& BuildRecord(eng::Transform& body, int tab);
  static UISettingPopupContextAvatar& BuildAvatar(eng::Transform& body, int tab);
};
