/*
 * Runs the naming popup as a two-step exchange with the server: a request to verify the typed
 * name, then a change request that goes out only while that approval stands. _verified and
 * _verifying carry the state between the steps, and an edit of the input resets both, so a late
 * answer cannot approve a different text. Initialize starts a fresh edit and fills in the length
 * rule, the cost and the free or paid look from the balance data and the session. A successful
 * change closes the popup and stores the crystal count that the server returns.
 */
#include "screens/settings/UINameChangePopup.h"

#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModeRequests.h"
#include "screens/settings/SettingLook.h"
#include "app/ui/UIPopupLook.h"

namespace {

// An empty handle is passed over, here and in SetInteractable, so callers need no check of their
// own.
void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
  if (eng::GameObject* target = object.Get()) target->SetActive(active);
}

void SetInteractable(const eng::Handle<eng::Button>& button, bool on) {
  if (eng::Button* target = button.Get()) target->SetInteractable(on);
}

// Every "(.*)" and "(.+)" of a server pattern becomes one "*"; the rest stays as sent.
std::string MaskPatterns(std::string text) {
  // One pass per group. "(.*)bad(.+)" becomes "*bad(.+)" in the first pass and "*bad*" in the
  // second. The search resumes one place after the star just written, so it goes on with the text
  // behind it.
  for (const std::string_view group : {std::string_view("(.*)"), std::string_view("(.+)")}) {
    for (std::size_t at = text.find(group); at != std::string::npos; at = text.find(group, at + 1)) {
      text.replace(at, group.size(), "*");
    }
  }
  return text;
}

}  // namespace

UINameChangePopup& UINameChangePopup::Show() {
  UIPopupManager& manager = UIPopupManager::Require();
  // Has to be read before Create, after which the popup exists in either case. A new popup is set
  // up by OnEnable; one already open is not enabled again, so Show sets it up itself.
  const bool open = manager.Find<UINameChangePopup>() != nullptr;
  UINameChangePopup& popup = manager.Create<UINameChangePopup>();
  if (open) popup.Initialize();
  return popup;
}

void UINameChangePopup::Initialize() {
  _verified = false;
  _verifying.clear();
  // An earlier approval may have left the button disabled.
  SetInteractable(verifyButton, true);
  ShowResult("CONTEXT_VERIFY_NAME_RESULT_NONE", false);

  const auto common = BalanceDataManager::Require().Common();
  if (eng::Text* label = nameRuleText.Get()) {
    label->SetText(
        Localization::Current().GetFormat("CONTEXT_NAME_CHANGE_POPUP_NAME_RULE", common->minNameLength,
                                          common->maxNameLength));
  }
  // Only the upper limit is held while typing. The minimum is just stated in the rule text, and a
  // refusal over length has its own result line.
  if (eng::InputField* input = nameInput.Get()) input->SetCharacterLimit(common->maxNameLength);
  if (eng::Text* label = costText.Get()) label->SetText(eng::NetFormat::Format(common->nameChangeCost, "N0"));

  const Session& session = Session::Require();
  // A player not yet named carries the user id as the name, and this equality is what marks the
  // free first naming. With id and name both "u42" the free label shows and the close button is
  // hidden; once the name is "Ann" the cost shows and the popup can be closed.
  const bool first = session.UserId() == session.UserName();
  SetActive(freeStateObj, first);
  SetActive(payStateObj, !first);
  if (eng::Button* close = closeButton.Get()) close->GetGameObject().SetActive(!first);
}

std::string UINameChangePopup::InputText() const {
  const eng::InputField* input = nameInput.Get();
  return input ? input->GetText() : std::string();
}

// Text and colour are set together, so the line never keeps the colour of an earlier outcome.
void UINameChangePopup::ShowResultText(std::string text, bool able) {
  if (eng::Text* label = verifyResultText.Get()) {
    label->SetText(std::move(text));
    label->SetColor(able ? ableColor : unableColor);
  }
}

void UINameChangePopup::ShowResult(std::string_view key, bool able) {
  ShowResultText(Localization::Current().Get(key), able);
}

// _verifying is cleared along with the approval, so typing the old name again does not revive its
// request. If "Ann" is sent, then edited to "Anna" and back to "Ann", the late answer finds
// _verifying empty and is dropped.
void UINameChangePopup::OnNameTextChanged(const std::string& /*text*/) {
  _verified = false;
  _verifying.clear();
  SetInteractable(verifyButton, true);
  ShowResult("CONTEXT_VERIFY_NAME_RESULT_NONE", false);
}

// The two content refusals share one text and differ in what is put into it: for NotAllowedText
// the context is a pattern and is masked first, for NotAllowedCharacter it is shown as sent. Codes
// without a case get the general text.
std::string UINameChangePopup::VerifyFailureText(Protocol::ResponseCode code, const std::string& context) {
  const Localization& texts = Localization::Current();
  switch (code) {
    case Protocol::DupliatedName:
      return texts.Get("CONTEXT_VERIFY_NAME_RESULT_DUPLICATED");
    case Protocol::NotAllowedText:
      return texts.GetFormat("CONTEXT_VERIFY_NAME_RESULT_NOT_ALLOWED_CHARACTER", MaskPatterns(context));
    case Protocol::NotAllowedCharacter:
      return texts.GetFormat("CONTEXT_VERIFY_NAME_RESULT_NOT_ALLOWED_CHARACTER", context);
    case Protocol::NotAllowedNameLength:
      return texts.Get("CONTEXT_VERIFY_NAME_RESULT_NOT_ALLOWED_NAME_LENGTH");
    default:
      return texts.Get("CONTEXT_VERIFY_NAME_RESULT_UNKNOWN");
  }
}

void UINameChangePopup::OnClickVerify() {
  const std::string name = InputText();
  // Set before the request goes out, because both handlers compare against it. The handlers run
  // under the popup's own Lifetime(), unlike the one in OnClickChange, as their answer matters
  // only to this popup.
  _verifying = name;
  auto request = GameClient::Instance().VerifyName(name);
  // An answer that comes after the name was edited is about a name no longer typed: it is dropped.
  request
      ->OnSuccess(Lifetime(),
                  [this, name](const Protocol::VerifyUserNameRes&) {
                    // The first test fails after an edit or after a newer request for another
                    // name; the second compares with what the input holds at this moment.
                    if (_verifying != name || InputText() != name) return true;
                    _verified = true;
                    // This name needs no second request; the next edit enables the button again.
                    SetInteractable(verifyButton, false);
                    ShowResult("CONTEXT_VERIFY_NAME_RESULT_OK", true);
                    return true;
                  })
      .OnError(Lifetime(), [this, name](Protocol::ResponseCode code, const Core::ErrorInfo& info) {
        // Every refusal is told here, on the result line, never as a toast.
        if (_verifying != name || InputText() != name) return true;
        SetInteractable(verifyButton, true);
        ShowResultText(VerifyFailureText(code, info.context), false);
        return true;
      });
  ModeRequests::Sent(request);
}

void UINameChangePopup::OnClickChange() {
  if (!_verified) {
    UIAlerter::Show("ALERTER_NOT_VERIFIED_NAME");
    return;
  }
  // The input can be read afresh here: an edit would have cleared _verified, so the text is still
  // the one the server approved.
  auto request = GameClient::Instance().ChangeName(InputText());
  // Held by the client rather than the popup: the crystal the change cost is stored even when the
  // popup was dismissed before the answer.
  request->OnSuccess(GameClient::Instance().Lifetime(),
                     [self = eng::Handle<UINameChangePopup>(this)](const Protocol::ChangeNameRes& response) {
                       if (UINameChangePopup* popup = self.Get()) popup->Close();
                       // The count comes from the response and no cost is subtracted here, so free
                       // and paid namings take the same path.
                       Session::Require().SetCrystal(response.crystal());
                       UIAlerter::Show("ALERTER_NAME_CHANGED");
                       return true;
                     });
  ModeRequests::Sent(request);
}

void UINameChangePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform* body = nullptr;
    auto& popup = SettingLook::Frame<UINameChangePopup>(root, {1100.0f, 760.0f}, "CONTEXT_NAME_CHANGE_POPUP_TITLE", body);
    // These replace the Palette defaults given in the class.
    popup.ableColor = SettingLook::AbleColor;
    popup.unableColor = SettingLook::UnableColor;
    const eng::Handle<UINameChangePopup> self(popup);
    const auto call = [self](void (UINameChangePopup::*handler)()) {
      return [self, handler] {
        if (UINameChangePopup* target = self.Get()) (target->*handler)();
      };
    };

    eng::Button& close = UIPopupLook::TextButton(*body, "Close", {490.0f, 320.0f}, {90.0f, 90.0f}, "X",
                                                 UIPopupLook::CancelColor, call(&UIPopup::Close));
    popup.closeButton = close;

    eng::InputField& input = SettingLook::Input(*body, "NameInput", {-120.0f, 170.0f}, {700.0f, 100.0f},
                                                "CONTEXT_NAME_CHANGE_POPUP_PLACEHOLDER",
                                                eng::InputField::LineType::SingleLine);
    // This listener ties the approval to the text. Without it an edited name could go out on the
    // strength of the old approval.
    input.onValueChanged.AddListener([self](const std::string& text) {
      if (UINameChangePopup* target = self.Get()) target->OnNameTextChanged(text);
    });
    popup.nameInput = input;
    eng::GameObject& verify = SettingLook::Button(*body, "Verify", {370.0f, 170.0f}, {240.0f, 100.0f},
                                                  "CONTEXT_NAME_CHANGE_POPUP_VERIFY", call(&UINameChangePopup::OnClickVerify));
    // The builder returns the game object, so the button component is fetched from it for
    // SetInteractable.
    popup.verifyButton = *verify.GetComponent<eng::Button>();

    eng::Text& result = UIPopupLook::Label(*body, "VerifyResult", {0.0f, 70.0f}, {1000.0f, 56.0f}, 32.0f);
    popup.verifyResultText = result;
    eng::Text& rule = UIPopupLook::Label(*body, "NameRule", {0.0f, -10.0f}, {1000.0f, 80.0f}, 30.0f,
                                         SettingLook::CaptionColor);
    popup.nameRuleText = rule;

    // The free and the paid row share one place at y -120, so only one of them may be active at a
    // time; Initialize sees to that.
    eng::RectTransform& free = eng::UIBuilder::CreateRect("FreeState", *body, {0.0f, -120.0f}, {1000.0f, 70.0f});
    UIPopupLook::Label(free.GetTransform(), "Label", {}, {1000.0f, 70.0f}, 38.0f, SettingLook::AbleColor)
        .SetText(Localization::Current().Get("CONTEXT_NAME_CHANGE_POPUP_FREE"));
    popup.freeStateObj = &free.GetGameObject();
    eng::RectTransform& pay = eng::UIBuilder::CreateRect("PayState", *body, {0.0f, -120.0f}, {1000.0f, 70.0f});
    SettingLook::Caption(pay.GetTransform(), "Caption", {-120.0f, 0.0f}, "CONTEXT_NAME_CHANGE_POPUP_COST");
    eng::Text& cost = UIPopupLook::Label(pay.GetTransform(), "Cost", {170.0f, 0.0f}, {300.0f, 70.0f}, 40.0f,
                                         UIPopupLook::TitleColor);
    cost.SetAlignment(eng::TextAnchor::MiddleLeft);
    popup.costText = cost;
    popup.payStateObj = &pay.GetGameObject();

    // The button stays clickable without an approval; OnClickChange then answers with an alert
    // instead of a request.
    SettingLook::Button(*body, "Change", {0.0f, -270.0f}, {420.0f, 110.0f}, "CONTEXT_NAME_CHANGE_POPUP_CHANGE",
                        call(&UINameChangePopup::OnClickChange), 40.0f);
  });
}
