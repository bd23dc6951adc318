/*
 * Lays out the three pages of the settings popup under its body. Each builder calls AddPage for a
 * fixed-size rectangle with the page's component on it, then creates the pieces with SettingLook
 * and UIPopupLook and stores them in the page's fields. Taps and switch changes go back to the
 * page's own handlers through handles. Most values are left blank here for the page to fill. Rows
 * are placed by number through RowTop, so inserting one means renumbering those below it.
 */
#include "screens/settings/SettingPages.h"

#include <string>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/settings/SettingLook.h"
#include "screens/settings/UISettingPopupContextAvatar.h"
#include "screens/settings/UISettingPopupContextInfo.h"
#include "screens/settings/UISettingPopupContextRecord.h"

namespace {

// Under the popup's title and tabs, to the panel's foot; narrow enough for a 5:4 screen.
constexpr eng::Vector2 PageSize{1240.0f, 760.0f};
constexpr eng::Vector2 PagePosition{0.0f, -100.0f};
// A line is 56 high, which leaves 4 between rows.
constexpr float RowPitch = 60.0f;
// The right margin equals the left one: 1240 - 40 = 1200.
constexpr float Right = PageSize.x - SettingLook::CaptionX;
constexpr eng::Vector2 EditSize{220.0f, SettingLook::LineHeight};
// A value that has an edit button after it, and one that runs to the page's right edge.
constexpr float ShortValue = Right - EditSize.x - 20.0f - SettingLook::ValueX;
// With ValueX at 340 this is 860, while ShortValue is 620, which leaves 20 before the 220 wide
// edit button.
constexpr float LongValue = Right - SettingLook::ValueX;

// Distance from the page's top edge, positive downwards; callers negate it for Pin. Row 0 starts
// at 20 and row 9 at 560, ending at 616. The action buttons at the foot start at 650 on the 760
// high page, so a row 10, from 620 to 676, would run into them.
float RowTop(int row) { return 20.0f + RowPitch * static_cast<float>(row); }

// A button pinned by its top-left corner to the page's.
void PinButton(eng::GameObject& button, eng::Vector2 at, eng::Vector2 size) {
  // The button must have a RectTransform, since the result is dereferenced directly.
  ScreenZones::Pin(*button.GetComponent<eng::RectTransform>(), ScreenZones::TopLeft, at, size);
}
// The providers' own colours.
constexpr eng::Color GoogleColor = Palette::Google;
constexpr eng::Color AppleColor = Palette::Apple;
constexpr eng::Color WarningColor = Palette::Warning;

// `tab` is stored on the page to tie it to its tab button, so it must match the type given to that
// button.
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
  // The callback is kept by the button and can run long after the builder has returned. It holds a
  // handle instead of the reference and looks the page up at each tap; once the page is gone, the
  // tap does nothing.
  return [self = eng::Handle<Page>(page), handler] {
    if (Page* target = self.Get()) (target->*handler)();
  };
}

// A provider's marker: its name on a coloured chip, with a label for the account's display name.
eng::GameObject& AuthState(eng::Transform& parent, const std::string& name, const std::string& labelKey,
                           eng::Color color, eng::Handle<eng::Text>* displayName) {
  constexpr eng::Vector2 ChipSize{260.0f, 56.0f};
  eng::RectTransform& state = eng::UIBuilder::CreateRect(name, parent);
  // The row is fixed, so the Google, Apple and anonymous markers lie on top of each other in row
  // 8. They read properly only while a single one is active.
  ScreenZones::Pin(state, ScreenZones::TopLeft, {SettingLook::ValueX, -RowTop(8)}, {LongValue, SettingLook::LineHeight});
  eng::Image& chip = UIPopupLook::Panel(state.GetTransform(), "Chip", {}, ChipSize, color);
  ScreenZones::Pin(chip.Rect(), ScreenZones::Left, {}, ChipSize);
  chip.SetRaycastTarget(false);
  UIPopupLook::Label(chip.GetTransform(), "Label", {}, ChipSize, Palette::CaptionFont, Palette::InkOnLight)
      .SetText(Localization::Current().Get(labelKey));
  // A null pointer means that the account has no display name to show, and no label is made.
  if (displayName) {
    eng::Text& label = UIPopupLook::Label(state.GetTransform(), "DisplayName", {}, {}, Palette::CaptionFont + 2.0f);
    // The label starts 280 from the marker's left edge, 20 after the chip, and fills the rest of
    // the row.
    ScreenZones::Inset(label.Rect(), ChipSize.x + 20.0f, 0.0f, 0.0f, 0.0f);
    label.SetAlignment(eng::TextAnchor::MiddleLeft);
    *displayName = label;
  }
  return state.GetGameObject();
}

}  // namespace

// Fills the page from row 0 to row 9 and then along the foot. Value labels and state objects go
// into the page's fields; captions and plain buttons are not kept.
UISettingPopupContextInfo& SettingPages::BuildInfo(eng::Transform& body, int tab) {
  using Info = UISettingPopupContextInfo;
  auto& page = AddPage<Info>(body, "InfoPage", tab);
  eng::Transform& t = page.GetTransform();

  // One row under another from the top, each value's edit button at the right edge; the account
  // actions along the foot.
  page.serverText = SettingLook::Row(t, "Server", RowTop(0), "CONTEXT_SETTING_SERVER", LongValue);
  page.versionText = SettingLook::Row(t, "Version", RowTop(1), "CONTEXT_SETTING_VERSION", LongValue);
  // Only x is used, 1200 - 220 = 980; each button takes its y from its own row.
  const eng::Vector2 editAt{Right - EditSize.x, 0.0f};
  page.userText = SettingLook::Row(t, "User", RowTop(2), "CONTEXT_SETTING_NAME", ShortValue);
  // Created without a position, then pinned to the row of the value it edits. The same row number
  // must appear in both places.
  PinButton(SettingLook::Button(t, "NameChange", {}, EditSize, "CONTEXT_SETTING_EDIT", Call(page, &Info::OnClickNameChange)),
            {editAt.x, -RowTop(2)}, EditSize);
  page.idText = SettingLook::Row(t, "Id", RowTop(3), "CONTEXT_SETTING_USER_ID", ShortValue);
  PinButton(SettingLook::Button(t, "CopyUserID", {}, EditSize, "CONTEXT_SETTING_COPY", Call(page, &Info::OnClickCopyUserID)),
            {editAt.x, -RowTop(3)}, EditSize);
  page.selfIntroductionText = SettingLook::Row(t, "SelfIntroduction", RowTop(4), "CONTEXT_SETTING_SELF_INTRODUCTION", ShortValue);
  PinButton(SettingLook::Button(t, "SelfIntroductionChange", {}, EditSize, "CONTEXT_SETTING_EDIT",
                                Call(page, &Info::OnClickSelfIntroduction)),
            {editAt.x, -RowTop(4)}, EditSize);
  page.countryText = SettingLook::Row(t, "Country", RowTop(5), "CONTEXT_SETTING_COUNTRY", LongValue);
  page.languageText = SettingLook::Row(t, "Language", RowTop(6), "CONTEXT_SETTING_LANGUAGE", LongValue);
  // Unlike the other values, this one is set here, from the texts of the language in use when the
  // page is built.
  page.languageText->SetText(Localization::Current().Get("CONTEXT_SETTING_LANGUAGE_NAME"));

  // The two switches share a row, each after its caption.
  constexpr float SecondX = PageSize.x * 0.5f;
  SettingLook::Caption(t, "MusicCaption", {SettingLook::CaptionX, -RowTop(7)}, "CONTEXT_SETTING_MUSIC");
  UIToggle& music = SettingLook::Toggle(t, "MusicToggle", {SettingLook::ValueX, -RowTop(7)});
  // Call fits handlers without arguments; this one receives the new state, so it gets its own
  // lambda with the same check for a page that is gone.
  music.valueChanged.AddListener([self = eng::Handle<Info>(page)](bool on) {
    if (self) self->OnMusicToggleChanged(on);
  });
  page.musicToggle = music;
  SettingLook::Caption(t, "SoundFxCaption", {SecondX, -RowTop(7)}, "CONTEXT_SETTING_SOUND_FX");
  // Keeps the distance of 300 between caption and switch that the first pair has: 620 + 340 - 40 =
  // 920.
  UIToggle& fx = SettingLook::Toggle(t, "SoundFxToggle", {SecondX + SettingLook::ValueX - SettingLook::CaptionX, -RowTop(7)});
  fx.valueChanged.AddListener([self = eng::Handle<Info>(page)](bool on) {
    if (self) self->OnSoundFxToggleChanged(on);
  });
  page.soundFxToggle = fx;

  SettingLook::Caption(t, "AccountCaption", {SettingLook::CaptionX, -RowTop(8)}, "CONTEXT_SETTING_ACCOUNT");
  // The address of the page's field is passed, so AuthState can store the new label in it.
  page.authWithGoogleState =
      &AuthState(t, "AuthWithGoogle", "CONTEXT_SETTING_AUTH_GOOGLE", GoogleColor, &page.googleBindDisplayNameText);
  page.authWithAppleState =
      &AuthState(t, "AuthWithApple", "CONTEXT_SETTING_AUTH_APPLE", AppleColor, &page.appleBindDisplayNameText);
  // An anonymous account passes null and gets the chip alone.
  page.authWithAnonymousState =
      &AuthState(t, "AuthWithAnonymous", "CONTEXT_SETTING_AUTH_ANONYMOUS", UIPopupLook::CancelColor, nullptr);
  constexpr float Mark = SettingLook::LineHeight;
  eng::Image& warning = UIPopupLook::Panel(t, "BindState", {}, {Mark, Mark}, WarningColor);
  ScreenZones::Pin(warning.Rect(), ScreenZones::TopLeft, {SettingLook::CaptionX, -RowTop(9)}, {Mark, Mark});
  warning.SetRaycastTarget(false);
  UIPopupLook::Label(warning.GetTransform(), "Mark", {}, {Mark, Mark}, 40.0f).SetText("!");
  // The mark and its text below are kept separately, so the page has to show or hide both.
  page.bindState = &warning.GetGameObject();
  eng::Text& bind = UIPopupLook::Label(t, "BindStateText", {}, {}, Palette::CaptionFont);
  // The text begins after the mark, 40 + 56 + 20 = 116, and runs 1084 wide to the right margin.
  const float bindX = SettingLook::CaptionX + Mark + 20.0f;
  ScreenZones::Pin(bind.Rect(), ScreenZones::TopLeft, {bindX, -RowTop(9)}, {Right - bindX, SettingLook::LineHeight});
  bind.SetAlignment(eng::TextAnchor::MiddleLeft);
  page.bindStateText = bind;

  // Four actions sharing the page's width along its foot.
  constexpr float Gap = 20.0f;
  // Three gaps separate four buttons: (1200 - 40 - 60) / 4 = 275. They start at 40, 335, 630 and
  // 925, and the last ends at 1200. A fifth entry in the table needs both numbers changed here.
  constexpr eng::Vector2 action{(Right - SettingLook::CaptionX - 3.0f * Gap) / 4.0f, 90.0f};
  const struct {
    const char* name;
    const char* key;
    void (Info::*handler)();
  } actions[] = {{"BindAccount", "CONTEXT_SETTING_BIND_ACCOUNT", &Info::OnClickBindAccount},
                 {"ChangeAccount", "CONTEXT_SETTING_CHANGE_ACCOUNT", &Info::OnClickChangeAccount},
                 {"Terms", "CONTEXT_SETTING_TERMS", &Info::OnClickTerms},
                 {"Logout", "CONTEXT_SETTING_LOGOUT", &Info::OnClickLogout}};
  float x = SettingLook::CaptionX;
  for (const auto& entry : actions) {
    eng::GameObject& button = SettingLook::Button(t, entry.name, {}, action, entry.key, Call(page, entry.handler),
                                                  Palette::CaptionFont + 2.0f);
    // Pinned from the bottom, unlike the rows, so y is positive: 20 above the page's foot.
    ScreenZones::Pin(*button.GetComponent<eng::RectTransform>(), ScreenZones::BottomLeft, {x, 20.0f}, action);
    x += action.x + Gap;
  }
  return page;
}

// Four read-only values with no handlers. Numbering starts at row 1, which leaves the first row
// empty.
UISettingPopupContextRecord& SettingPages::BuildRecord(eng::Transform& body, int tab) {
  auto& page = AddPage<UISettingPopupContextRecord>(body, "RecordPage", tab);
  eng::Transform& t = page.GetTransform();
  page.maxTrophyText = SettingLook::Row(t, "MaxTrophy", RowTop(1), "CONTEXT_RECORD_MAX_TROPHY", LongValue);
  page.totalDualWinCountText =
      SettingLook::Row(t, "TotalDualWinCount", RowTop(2), "CONTEXT_RECORD_DUAL_WIN_COUNT", LongValue);
  page.maxDualWinStreakText =
      SettingLook::Row(t, "MaxDualWinStreak", RowTop(3), "CONTEXT_RECORD_MAX_DUAL_WIN_STREAK", LongValue);
  page.cardCountText = SettingLook::Row(t, "CardCount", RowTop(4), "CONTEXT_RECORD_CARD_COUNT", LongValue);
  return page;
}

UISettingPopupContextAvatar& SettingPages::BuildAvatar(eng::Transform& body, int tab) {
  using Avatar = UISettingPopupContextAvatar;
  auto& page = AddPage<Avatar>(body, "AvatarPage", tab);
  eng::Transform& t = page.GetTransform();
  // The parts are stacked around the page's centre. The frame spans 300 to -120, the name -145 to
  // -215 and the button -240 to -340, with 25 between neighbours, so resizing one means moving the
  // others.
  eng::Image& frame = UIPopupLook::Panel(t, "AvatarFrame", {0.0f, 90.0f}, {420.0f, 420.0f}, UIPopupLook::CancelColor);
  frame.SetRaycastTarget(false);
  // 20 smaller than the frame, which leaves a border of 10 on each side.
  eng::RectTransform& art = eng::UIBuilder::CreateRect("AvatarImage", frame.GetTransform(), {}, {400.0f, 400.0f});
  page.avatarImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();
  page.avatarNameText = UIPopupLook::Label(t, "AvatarName", {0.0f, -180.0f}, {800.0f, 70.0f}, 44.0f,
                                           UIPopupLook::TitleColor);
  SettingLook::Button(t, "Change", {0.0f, -290.0f}, {380.0f, 100.0f}, "CONTEXT_SETTING_AVATAR_CHANGE",
                      Call(page, &Avatar::OnClickChange), 38.0f);
  return page;
}
