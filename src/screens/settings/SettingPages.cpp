#include "screens/settings/SettingPages.h"

#include <string>

#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/settings/SettingLook.h"
#include "screens/settings/UISettingPopupContextAvatar.h"
#include "screens/settings/UISettingPopupContextInfo.h"
#include "screens/settings/UISettingPopupContextRecord.h"

namespace {

constexpr eng::Vector2 PageSize{1400.0f, 760.0f};
constexpr eng::Vector2 PagePosition{0.0f, -100.0f};
const eng::Color GoogleColor{0.85f, 0.3f, 0.25f, 1.0f};
const eng::Color AppleColor{0.85f, 0.85f, 0.88f, 1.0f};
const eng::Color WarningColor{1.0f, 0.55f, 0.2f, 1.0f};

template <class Page>
Page& AddPage(eng::Transform& body, const std::string& name, int tab) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, body, PagePosition, PageSize);
  auto& page = rect.GetGameObject().AddComponent<Page>();
  page.tab = tab;
  return page;
}

// Calls a page's handler while the page still exists.
template <class Page>
auto Call(Page& page, void (Page::*handler)()) {
  return [self = eng::Handle<Page>(page), handler] {
    if (Page* target = self.Get()) (target->*handler)();
  };
}

// A provider's marker: its name on a coloured chip, with a label for the account's display name.
eng::GameObject& AuthState(eng::Transform& parent, const std::string& name, const std::string& labelKey,
                           eng::Color color, eng::Handle<eng::Text>* displayName) {
  eng::RectTransform& state = eng::UIBuilder::CreateRect(name, parent, {40.0f, -175.0f}, {760.0f, 64.0f});
  eng::Image& chip = UIPopupLook::Panel(state.GetTransform(), "Chip", {-250.0f, 0.0f}, {260.0f, 60.0f}, color);
  chip.SetRaycastTarget(false);
  UIPopupLook::Label(chip.GetTransform(), "Label", {}, {250.0f, 56.0f}, 30.0f, eng::Color(0.1f, 0.1f, 0.12f, 1.0f))
      .SetText(Localization::Current().Get(labelKey));
  if (displayName) {
    eng::Text& label = UIPopupLook::Label(state.GetTransform(), "DisplayName", {150.0f, 0.0f}, {500.0f, 56.0f}, 32.0f);
    label.SetAlignment(eng::TextAnchor::MiddleLeft);
    *displayName = label;
  }
  return state.GetGameObject();
}

}  // namespace

UISettingPopupContextInfo& SettingPages::BuildInfo(eng::Transform& body, int tab) {
  using Info = UISettingPopupContextInfo;
  auto& page = AddPage<Info>(body, "InfoPage", tab);
  eng::Transform& t = page.GetTransform();

  page.serverText = SettingLook::Row(t, "Server", 330.0f, "CONTEXT_SETTING_SERVER", 900.0f);
  page.versionText = SettingLook::Row(t, "Version", 265.0f, "CONTEXT_SETTING_VERSION", 900.0f);
  page.userText = SettingLook::Row(t, "User", 200.0f, "CONTEXT_SETTING_NAME");
  SettingLook::Button(t, "NameChange", {520.0f, 200.0f}, {220.0f, 56.0f}, "CONTEXT_SETTING_EDIT",
                      Call(page, &Info::OnClickNameChange));
  page.idText = SettingLook::Row(t, "Id", 135.0f, "CONTEXT_SETTING_USER_ID");
  SettingLook::Button(t, "CopyUserID", {520.0f, 135.0f}, {220.0f, 56.0f}, "CONTEXT_SETTING_COPY",
                      Call(page, &Info::OnClickCopyUserID));
  page.selfIntroductionText = SettingLook::Row(t, "SelfIntroduction", 70.0f, "CONTEXT_SETTING_SELF_INTRODUCTION");
  SettingLook::Button(t, "SelfIntroductionChange", {520.0f, 70.0f}, {220.0f, 56.0f}, "CONTEXT_SETTING_EDIT",
                      Call(page, &Info::OnClickSelfIntroduction));
  page.countryText = SettingLook::Row(t, "Country", 5.0f, "CONTEXT_SETTING_COUNTRY");
  page.languageText = SettingLook::Row(t, "Language", -60.0f, "CONTEXT_SETTING_LANGUAGE");
  page.languageText->SetText(Localization::Current().Get("CONTEXT_SETTING_LANGUAGE_NAME"));

  SettingLook::Caption(t, "MusicCaption", {-420.0f, -120.0f}, "CONTEXT_SETTING_MUSIC");
  UIToggle& music = SettingLook::Toggle(t, "MusicToggle", {-150.0f, -120.0f});
  music.valueChanged.AddListener([self = eng::Handle<Info>(page)](bool on) {
    if (self) self->OnMusicToggleChanged(on);
  });
  page.musicToggle = music;
  SettingLook::Caption(t, "SoundFxCaption", {200.0f, -120.0f}, "CONTEXT_SETTING_SOUND_FX");
  UIToggle& fx = SettingLook::Toggle(t, "SoundFxToggle", {450.0f, -120.0f});
  fx.valueChanged.AddListener([self = eng::Handle<Info>(page)](bool on) {
    if (self) self->OnSoundFxToggleChanged(on);
  });
  page.soundFxToggle = fx;

  SettingLook::Caption(t, "AccountCaption", {-420.0f, -175.0f}, "CONTEXT_SETTING_ACCOUNT");
  page.authWithGoogleState =
      &AuthState(t, "AuthWithGoogle", "CONTEXT_SETTING_AUTH_GOOGLE", GoogleColor, &page.googleBindDisplayNameText);
  page.authWithAppleState =
      &AuthState(t, "AuthWithApple", "CONTEXT_SETTING_AUTH_APPLE", AppleColor, &page.appleBindDisplayNameText);
  page.authWithAnonymousState =
      &AuthState(t, "AuthWithAnonymous", "CONTEXT_SETTING_AUTH_ANONYMOUS", UIPopupLook::CancelColor, nullptr);
  eng::Text& bind = UIPopupLook::Label(t, "BindStateText", {0.0f, -240.0f}, {1200.0f, 50.0f}, 30.0f);
  page.bindStateText = bind;
  eng::Image& warning = UIPopupLook::Panel(t, "BindState", {-640.0f, -240.0f}, {56.0f, 56.0f}, WarningColor);
  warning.SetRaycastTarget(false);
  UIPopupLook::Label(warning.GetTransform(), "Mark", {}, {56.0f, 56.0f}, 40.0f).SetText("!");
  page.bindState = &warning.GetGameObject();

  constexpr eng::Vector2 button{320.0f, 90.0f};
  SettingLook::Button(t, "BindAccount", {-510.0f, -330.0f}, button, "CONTEXT_SETTING_BIND_ACCOUNT",
                      Call(page, &Info::OnClickBindAccount));
  SettingLook::Button(t, "ChangeAccount", {-170.0f, -330.0f}, button, "CONTEXT_SETTING_CHANGE_ACCOUNT",
                      Call(page, &Info::OnClickChangeAccount));
  SettingLook::Button(t, "Terms", {170.0f, -330.0f}, button, "CONTEXT_SETTING_TERMS", Call(page, &Info::OnClickTerms));
  SettingLook::Button(t, "Logout", {510.0f, -330.0f}, button, "CONTEXT_SETTING_LOGOUT", Call(page, &Info::OnClickLogout));
  return page;
}

UISettingPopupContextRecord& SettingPages::BuildRecord(eng::Transform& body, int tab) {
  auto& page = AddPage<UISettingPopupContextRecord>(body, "RecordPage", tab);
  eng::Transform& t = page.GetTransform();
  page.maxTrophyText = SettingLook::Row(t, "MaxTrophy", 200.0f, "CONTEXT_RECORD_MAX_TROPHY");
  page.totalDualWinCountText = SettingLook::Row(t, "TotalDualWinCount", 100.0f, "CONTEXT_RECORD_DUAL_WIN_COUNT");
  page.maxDualWinStreakText = SettingLook::Row(t, "MaxDualWinStreak", 0.0f, "CONTEXT_RECORD_MAX_DUAL_WIN_STREAK");
  page.cardCountText = SettingLook::Row(t, "CardCount", -100.0f, "CONTEXT_RECORD_CARD_COUNT");
  return page;
}

UISettingPopupContextAvatar& SettingPages::BuildAvatar(eng::Transform& body, int tab) {
  using Avatar = UISettingPopupContextAvatar;
  auto& page = AddPage<Avatar>(body, "AvatarPage", tab);
  eng::Transform& t = page.GetTransform();
  eng::Image& frame = UIPopupLook::Panel(t, "AvatarFrame", {0.0f, 90.0f}, {420.0f, 420.0f}, UIPopupLook::CancelColor);
  frame.SetRaycastTarget(false);
  eng::RectTransform& art = eng::UIBuilder::CreateRect("AvatarImage", frame.GetTransform(), {}, {400.0f, 400.0f});
  page.avatarImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();
  page.avatarNameText = UIPopupLook::Label(t, "AvatarName", {0.0f, -180.0f}, {800.0f, 70.0f}, 44.0f,
                                           UIPopupLook::TitleColor);
  SettingLook::Button(t, "Change", {0.0f, -290.0f}, {380.0f, 100.0f}, "CONTEXT_SETTING_AVATAR_CHANGE",
                      Call(page, &Avatar::OnClickChange), 38.0f);
  return page;
}
