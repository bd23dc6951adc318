/*
 * Builds the terms popup in code and opens it through the popup manager. RegisterTemplate and Show
 * both go by ClassName, so the template has to be registered before the popup is first shown.
 */
#include "screens/settings/UITermsPopup.h"

#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "screens/settings/SettingLook.h"

UITermsPopup& UITermsPopup::Show() { return UIPopupManager::Require().Create<UITermsPopup>(); }

void UITermsPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    // Frame fills this pointer in, so it may be used only after that call.
    eng::Transform* body = nullptr;
    auto& popup = SettingLook::Frame<UITermsPopup>(root, {1300.0f, 900.0f}, "CONTEXT_TERMS_TITLE", body);
    eng::Text& terms = UIPopupLook::Label(*body, "Terms", {0.0f, -20.0f}, {1180.0f, 640.0f}, 32.0f);
    terms.SetAlignment(eng::TextAnchor::UpperLeft);
    // Read when the builder runs, not at registration, so the text follows the language current at
    // that moment.
    terms.SetText(Localization::Current().Get("CONTEXT_TERMS_TEXT"));
    // The button keeps a handle instead of a reference, so a click after the popup is gone does
    // nothing.
    const eng::Handle<UITermsPopup> self(popup);
    SettingLook::Button(*body, "Confirm", {0.0f, -370.0f}, {380.0f, 100.0f}, "CONTEXT_CONFIRM",
                        [self] {
                          if (UITermsPopup* target = self.Get()) target->Close();
                        },
                        40.0f);
  });
}
