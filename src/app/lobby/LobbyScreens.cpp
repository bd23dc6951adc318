#include "app/lobby/LobbyScreens.h"

#include <memory>
#include <string>

#include "app/lobby/ChatLog.h"
#include "app/lobby/Lobby.h"
#include "app/lobby/LobbyWalkArea.h"
#include "app/lobby/UIAvatarNameTag.h"
#include "app/lobby/UIChatBalloon.h"
#include "app/lobby/UIEmoteBalloon.h"
#include "app/lobby/UILobbyArea.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIKeepClear.h"
#include "app/ui/UIPopupLook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// A template's root: a rounded panel on its pivot, the point the follower places (bottom centre
// for a balloon standing over a head, top centre for a tag hanging under the feet). Children are
// placed from the panel's centre.
void Panel(eng::GameObject& root, eng::Vector2 size, eng::Vector2 pivot, eng::Color color) {
  root.AddComponent<eng::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {}, size);
  eng::Image& back = root.AddComponent<eng::Image>();
  back.SetColor(color);
  if (auto sprite = UIPopupLook::PanelSprite()) {
    back.SetSprite(std::move(sprite));
    back.SetType(eng::Image::Type::Sliced);
  }
  back.SetRaycastTarget(false);  // touches go through to the lobby
  root.AddComponent<UIKeepClear>().transient = true;
}

eng::Text& Label(const std::string& name, eng::Transform& parent, eng::Vector2 at, eng::Vector2 size, float fontSize,
                 eng::Color color) {
  eng::Text& text = eng::UIBuilder::CreateText(name, parent, at, size, "", fontSize, color);
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  return text;
}

void BuildNameTag(eng::GameObject& root) {
  Panel(root, {240.0f, 60.0f}, {0.5f, 1.0f}, Palette::NameTag);
  auto& tag = root.AddComponent<UIAvatarNameTag>();
  eng::Image& icon = eng::UIBuilder::CreateImage("RankIcon", root.GetTransform(), {-96.0f, 0.0f}, {40.0f, 40.0f});
  icon.SetRaycastTarget(false);
  tag.rankIcon = icon;
  tag.rankText = Label("RankText", root.GetTransform(), {16.0f, 14.0f}, {190.0f, 24.0f}, 20.0f, eng::Color::white);
  tag.nameText = Label("NameText", root.GetTransform(), {16.0f, -12.0f}, {190.0f, 30.0f}, 26.0f, eng::Color::white);
}

void BuildChatBalloon(eng::GameObject& root) {
  Panel(root, {400.0f, 100.0f}, {0.5f, 0.0f}, Palette::Balloon);
  auto& balloon = root.AddComponent<UIChatBalloon>();
  balloon.fadeGroup = root.AddComponent<eng::CanvasGroup>();
  balloon.nameText = Label("NameText", root.GetTransform(), {0.0f, 30.0f}, {380.0f, 28.0f}, 22.0f, Palette::BalloonName);
  balloon.msgText = Label("MsgText", root.GetTransform(), {0.0f, -12.0f}, {380.0f, 56.0f}, 28.0f, Palette::InkOnLight);
}

void BuildEmoteBalloon(eng::GameObject& root) {
  // A see-through bubble, so the emote's own outline reads on the lobby behind it.
  Panel(root, {150.0f, 150.0f}, {0.5f, 0.0f}, Palette::EmoteBubble);
  auto& balloon = root.AddComponent<UIEmoteBalloon>();
  balloon.fadeGroup = root.AddComponent<eng::CanvasGroup>();
  // Unseen until its picture has come: an image without one is a white box.
  eng::Image& picture =
      eng::UIBuilder::CreateImage("Emote", root.GetTransform(), {}, {128.0f, 128.0f}, eng::Color::white.WithAlpha(0.0f));
  picture.SetRaycastTarget(false);
  balloon.image = picture;
}

// A flat sky over a ground strip: placeholder art for the lobby's backdrop.
void BuildBackground(eng::GameObject& bg) {
  constexpr float PixelsPerUnit = 10.0f;
  // Wider and taller than any window's view of it (21:9 and 5:4 included), the horizon 2 units
  // over the centre.
  constexpr int Width = 260;
  constexpr int Height = 200;
  constexpr int Horizon = 80;
  eng::Bitmap sky(Width, Height, {70, 120, 170, 255});
  for (int y = Horizon; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) sky.SetPixel(x, y, {96, 150, 84, 255});
  }
  eng::Sprite::Options options;
  options.pixelsPerUnit = PixelsPerUnit;
  auto& renderer = bg.AddComponent<eng::SpriteRenderer>();
  renderer.SetSprite(eng::Sprite::Create("LobbyBackground", eng::Texture::Create(std::move(sky)), options));
  renderer.SetSortingOrder(-100);
  // The ground: the lower part of the picture, where the avatars walk.
  auto& ground = bg.AddComponent<LobbyWalkArea>();
  ground.size = {19.2f, 7.4f};
  ground.offset = {0.0f, -1.7f};
}

}  // namespace

void LobbyScreens::RegisterTemplates() {
  eng::Template::Register(std::string(NameTagTemplate), &BuildNameTag);
  eng::Template::Register(std::string(ChatBalloonTemplate), &BuildChatBalloon);
  eng::Template::Register(std::string(EmoteBalloonTemplate), &BuildEmoteBalloon);
}

void LobbyScreens::Install() {
  ChatLog::RegisterDataAsset();
  RegisterTemplates();
  ScreenLinks::addChat = [](const Protocol::ChatNotify& chat) {
    if (ChatLog* log = ChatLog::Instance()) log->AddLog(chat);
  };
  ScreenLinks::clearChat = [] {
    if (ChatLog* log = ChatLog::Instance()) log->Clear();
  };
  AppScenes::AddPart(AppBootstrap::MainScene, "lobby", [] { LobbyScreens::Build(); });
}

UILobbyArea& LobbyScreens::Build() {
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("LobbyArea", AreaCanvasOrder);
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("UILobbyArea", canvas.GetTransform());
  rect.Stretch();
  eng::Image& surface = rect.GetGameObject().AddComponent<eng::Image>();
  surface.SetColor(Palette::Clear);  // invisible, but it takes the touches
  auto& area = rect.GetGameObject().AddComponent<UILobbyArea>();
  area.avatarNameTemplate = eng::Resources::Load<eng::Template>(NameTagTemplate);
  area.chatBalloonTemplate = eng::Resources::Load<eng::Template>(ChatBalloonTemplate);
  area.emoteTemplate = eng::Resources::Load<eng::Template>(EmoteBalloonTemplate);

  // Inactive while it is put together, so that it wakes (and enters) knowing its background.
  eng::GameObject& world = eng::GameObject::Create("Lobby");
  world.SetActive(false);
  eng::GameObject& bg = eng::GameObject::Create("Background", &world.GetTransform());
  BuildBackground(bg);
  Lobby& lobby = world.AddComponent<Lobby>();
  lobby.bg = bg;
  // Newcomers appear on the ground below the season panel and above the Battle button.
  lobby.enterPos = {-3.4f, -0.6f, 0.0f};
  world.SetActive(true);

  area.Initialize();
  area.Hide();
  return area;
}
