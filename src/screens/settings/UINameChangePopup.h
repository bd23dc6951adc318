#pragma once

#include <string>
#include <string_view>

#include "app/ui/Palette.h"
#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"

// Naming: the server first verifies the name typed, then the change goes out for exactly that
// name. The first naming is free and offers no close button; later ones cost crystal.
class UINameChangePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UINameChangePopup";

  eng::Handle<eng::Button> closeButton;
  eng::Handle<eng::Button> verifyButton;
  eng::Handle<eng::InputField> nameInput;
  eng::Handle<eng::Text> nameRuleText;
  eng::Handle<eng::Text> verifyResultText;
  eng::Handle<eng::Text> costText;
  eng::Color ableColor = Palette::Able;
  eng::Color unableColor = Palette::Unable;
  eng::Handle<eng::GameObject> freeStateObj;
  eng::Handle<eng::GameObject> payStateObj;

  static UINameChangePopup& Show();

  void OnClickVerify();
  void OnClickChange();
  void OnNameTextChanged(const std::string& text);

  bool Verified() const { return _verified; }

  // What the result line says of a refused verification.
  static std::string VerifyFailureText(Protocol::ResponseCode code, const std::string& context);

  static void RegisterTemplate();

 protected:
  // Sets the popup up for a fresh edit; also when Show finds it open already.
  void Initialize();
  void OnEnable() override { Initialize(); }

 private:
  void ShowResult(std::string_view key, bool able);
  void ShowResultText(std::string text, bool able);
  std::string InputText() const;

  bool _verified = false;
  // The name of the verification under way; its answer counts only while the input still holds it.
  std::string _verifying;
};
