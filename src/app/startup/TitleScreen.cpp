/*
 * Builds the title scene's object tree in code and connects it to one AppBootstrap. Build lays out
 * the canvas from the backdrop forward, and PlaceCardFan adds hidden card images with a CardFan
 * component that later loads a picture for each, one per Update. Once the objects exist, Build
 * adds the AppBootstrap, stores the pieces it drives in its fields and routes the account button's
 * click to it. The caller gets that AppBootstrap back.
 */
#include "app/startup/TitleScreen.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/AppBootstrap.h"
#include "app/widgets/UITapFeedback.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/UIBuilder.h"

namespace {

using eng::Color;
using eng::UIBuilder;
using eng::Vector2;

const Color kNight(0.07f, 0.08f, 0.16f, 1.0f);
const Color kDusk(0.32f, 0.18f, 0.42f, 1.0f);
const Color kGold(1.0f, 0.84f, 0.35f, 1.0f);

// Centres the text and takes it out of tap detection, so a caption lying on a button does not
// catch the tap meant for the button.
eng::Text& Label(eng::Transform& parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text,
                 float fontSize, Color color = Color::white) {
  eng::Text& label = UIBuilder::CreateText(name, parent, at, size, text, fontSize, color);
  label.SetAlignment(eng::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

// A few hero cards fanned behind the name, so the title shows what the game is about. Their
// pictures are painted one a frame once the title's first frame is out: the title shows at once
// and the fan fills in behind it.
class CardFan final : public eng::Component {
 public:
  struct Card {
    eng::Handle<eng::Image> image;
    std::string key;
  };
  std::vector<Card> cards;

 protected:
  // Does one step per call. With five cards, the first call only lets a frame pass, the next five
  // load one picture each, and the seventh disables the component so that it stops updating.
  void Update() override {
    if (!_firstFrameOut) {
      _firstFrameOut = true;
      return;
    }
    if (_next >= cards.size()) {
      SetEnabled(false);
      return;
    }
    // _next advances before anything can fail, so a card whose image is gone or whose picture does
    // not load is skipped, not tried again.
    const Card& card = cards[_next++];
    eng::Image* image = card.image.Get();
    if (!image) return;
    std::shared_ptr<eng::Sprite> picture;
    try {
      picture = eng::Resources::Load<eng::Sprite>("Sprite/Card/" + card.key);
    } catch (const std::exception&) {
      picture = nullptr;  // no pictures served: the card is left out
    }
    if (!picture) return;
    // The sprite is set before the image is activated, so no blank card shows. A card without a
    // picture never gets here and stays hidden.
    image->SetSprite(picture);
    image->GetGameObject().SetActive(true);
  }

 private:
  bool _firstFrameOut = false;
  std::size_t _next = 0;
};

// Lays out up to five visible hero cards, in the order of the balance data, as inactive images,
// and queues each with its key in the CardFan. Without a BalanceDataManager the title simply has
// no fan.
void PlaceCardFan(eng::Transform& parent) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (!balance) return;
  // The title is built before the first load ends: the built-in copy serves meanwhile.
  const auto document = balance->IsLoaded() ? balance->BalanceData() : balance->LocalBalanceData();
  // These pointers lead into document->cards, so `document` has to stay in scope until the loop
  // below is done. The loader stores each key as its own string and does not depend on it.
  std::vector<const CardData*> heroes;
  for (const CardData& card : document->cards) {
    if (!card.hidden && card.category == CardCategory::Hero) heroes.push_back(&card);
  }
  constexpr int kShown = 5;
  // With no heroes the count is 0: the loop adds nothing and the loader disables itself on its
  // second update.
  const int count = std::min<int>(kShown, static_cast<int>(heroes.size()));
  eng::RectTransform& fan = UIBuilder::CreateRect("CardFan", parent, {}, {});
  fan.Stretch();
  CardFan& loader = fan.GetGameObject().AddComponent<CardFan>();
  for (int i = 0; i < count; ++i) {
    // Centres the fan on 0 for any count: five cards get -2, -1, 0, 1, 2 and four get -1.5, -0.5,
    // 0.5, 1.5.
    const float offset = static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f;
    // Cards stand 230 apart and drop with the square of the offset, which makes an arc: offset 0
    // sits at (0, 90), 1 at (230, 72) and 2 at (460, 18).
    eng::Image& card = UIBuilder::CreateImage("Card", fan.GetTransform(), {offset * 230.0f, 90.0f - offset * offset * 18.0f},
                                              {200.0f, 260.0f});
    card.SetColor(Color(1.0f, 1.0f, 1.0f, 0.85f));
    card.SetRaycastTarget(false);
    // The tilt grows with the distance from the middle: with five cards, from 16 degrees on the
    // first to -16 on the last.
    card.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -offset * 8.0f});
    // Hidden until CardFan has a picture for it.
    card.GetGameObject().SetActive(false);
    loader.cards.push_back({eng::Handle<eng::Image>(card), heroes[static_cast<std::size_t>(i)]->key});
  }
}

}  // namespace

AppBootstrap& TitleScreen::Build() {
  const Localization& texts = Localization::Current();
  eng::Canvas& canvas = UIBuilder::CreateCanvas("Title", eng::CanvasOrder::Views);
  eng::Transform& root = canvas.GetTransform();

  // The backdrop takes every tap that no button takes.
  eng::Image& backdrop = UIBuilder::CreateImage("Backdrop", root, {}, {}, Color::white);
  backdrop.Rect().Stretch();
  backdrop.GetGameObject().AddComponent<eng::Gradient>().SetColors(kDusk, kNight);

  // Created after the backdrop and before the name, which keeps the cards between the two.
  PlaceCardFan(root);
  eng::Text& name = Label(root, "GameName", {0.0f, 350.0f}, {1400.0f, 200.0f}, "CARDLANE", 150.0f, kGold);
  name.SetOutlineWidth(6.0f);
  name.SetOutlineColor(Color(0.25f, 0.1f, 0.05f, 1.0f));

  eng::Text& prompt = Label(root, "PressAnyKey", {0.0f, -200.0f}, {1400.0f, 90.0f},
                            texts.Get("CONTEXT_BOOTSTRAP_PRESS_ANY_KEY"), 56.0f);
  prompt.SetOutlineWidth(3.0f);
  prompt.SetOutlineColor(Color::black);

  eng::Image& status = UIBuilder::CreateImage("Status", root, {0.0f, -300.0f}, {1100.0f, 70.0f}, Color(0.0f, 0.0f, 0.0f, 0.45f));
  status.SetRaycastTarget(false);
  eng::Text& statusText = Label(status.GetTransform(), "StatusText", {}, {1060.0f, 70.0f}, "", 36.0f);

  eng::RectTransform& loading = UIBuilder::CreateRect("Loading", root, {0.0f, -400.0f}, {1000.0f, 100.0f});
  eng::Image& gaugeBack = UIBuilder::CreateImage("GaugeBack", loading.GetTransform(), {0.0f, -20.0f}, {1000.0f, 36.0f},
                                                 Color(0.05f, 0.05f, 0.1f, 0.9f));
  gaugeBack.SetRaycastTarget(false);
  eng::Image& gauge = UIBuilder::CreateImage("Gauge", gaugeBack.GetTransform(), {}, {}, Color(0.35f, 0.85f, 0.45f, 1.0f));
  gauge.Rect().Stretch();
  // Filled makes the fill amount decide how much of the bar is drawn, so the stretched gauge
  // starts empty at 0 and needs no resizing.
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetFillAmount(0.0f);
  gauge.SetRaycastTarget(false);
  eng::Text& percent = Label(loading.GetTransform(), "LoadingText", {0.0f, 30.0f}, {400.0f, 50.0f}, "", 34.0f);

  eng::Text& version = UIBuilder::CreateText("Version", root, {}, {700.0f, 50.0f}, "", 28.0f, Color(1.0f, 1.0f, 1.0f, 0.7f));
  // Pinned to the lower right corner, 24 in from the side and 16 up. This replaces the empty
  // position given at creation.
  version.Rect().Set({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 16.0f}, {700.0f, 50.0f});
  version.SetAlignment(eng::TextAnchor::LowerRight);
  version.SetRaycastTarget(false);

  eng::Image& other = UIBuilder::CreateImage("LoginAsAnotherAccount", root, {}, {}, Color(0.22f, 0.4f, 0.8f, 1.0f));
  // Pinned to the upper right corner in the same way, 30 in from both edges.
  other.Rect().Set({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -30.0f}, {460.0f, 90.0f});
  Label(other.GetTransform(), "Label", {}, {440.0f, 90.0f}, texts.Get("CONTEXT_BOOTSTRAP_LOGIN_AS_ANOTHER_ACCOUNT"), 34.0f);
  auto& button = other.GetGameObject().AddComponent<eng::Button>();
  UITapFeedback::Place(other.GetGameObject());

  // The fields are filled after the component is added. That works because the objects wake only
  // when the scene's build ends, so the AppBootstrap wakes with its fields set.
  AppBootstrap& bootstrap = canvas.GetGameObject().AddComponent<AppBootstrap>();
  bootstrap.pressAnyKeyObj = prompt.GetGameObject();
  bootstrap.statusObj = status.GetGameObject();
  bootstrap.statusText = statusText;
  bootstrap.loadingObj = loading.GetGameObject();
  bootstrap.loadingGauge = gauge;
  bootstrap.loadingText = percent;
  bootstrap.versionText = version;
  bootstrap.loginAsAnotherAccountBtn = other.GetGameObject();
  // The listener holds a handle, not a reference, so a click after the AppBootstrap is gone does
  // nothing.
  button.onClick.AddListener([target = eng::Handle<AppBootstrap>(bootstrap)] {
    if (target) target->OnClickLoginAsAnotherAccount();
  });
  return bootstrap;
}
