/*
 * Ties the app's sound, views, HUD and fader to code that reaches them only through hooks,
 * callbacks and named scene parts. Install mostly stores functions that run later: the parts when
 * a scene is built, the hooks when start-up code calls them. For the main scene the order matters:
 * BuildMainSceneViews creates the view and widget managers, and InitializeMainScene afterwards
 * finds them through Instance() and initializes them.
 */
#include "app/startup/AppParts.h"

#include "app/hud/MainHud.h"
#include "app/lobby/LobbyScreens.h"
#include "app/resources/ResourceLoader.h"
#include "app/resources/SkeletonCardImageLoader.h"
#include "app/sound/SoundPlayer.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/startup/StartupHooks.h"
#include "app/ui/AppGameUi.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIOverlays.h"
#include "app/views/MainView.h"
#include "app/views/ViewBackgrounds.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIFader.h"
#include "app/widgets/UISound.h"
#include "app/widgets/UIWidgetManager.h"
#include "foundation/presentation/SoundTable.h"
#include "net/GameClient.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/UIBuilder.h"

namespace {

// Runs as a start-up hook once the scene's parts are built. A manager that does not exist is
// skipped on its own, and the main widgets are shown only after their manager is initialized.
void InitializeMainScene() {
  if (ViewManager* views = ViewManager::Instance()) views->Initialize();
  if (UIWidgetManager* widgets = UIWidgetManager::Instance()) {
    widgets->Initialize();
    MainHud::ShowMainWidgets();
  }
}

// The table is looked up at each call, not at Install, so one registered later is still found;
// without a table no music starts.
void PlayLoginMusic() {
  const SoundTable* table = SoundTable::Instance();
  if (!table) return;
  SoundPlayer::Instance().PlayMusic(table->LoginMusic());
}

}  // namespace

void AppParts::BuildMainSceneViews() {
  eng::GameObject& camera = eng::GameObject::Create("MainCamera");
  camera.SetTag("MainCamera");
  camera.AddComponent<eng::Camera>();

  ViewBackgrounds::Build();
  eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views", eng::CanvasOrder::Views);
  MainView::Create(views.GetTransform());
  ViewManager& manager = views.GetGameObject().AddComponent<ViewManager>();
  // Set before InitializeMainScene calls Initialize on this manager.
  manager.canvas = views.GetGameObject().GetComponent<eng::RectTransform>();

  eng::Canvas& hud = eng::UIBuilder::CreateCanvas("Hud", eng::CanvasOrder::Hud);
  hud.GetGameObject().AddComponent<UIWidgetManager>();
  MainHud::Build(hud.GetTransform());

  eng::Canvas& fader = eng::UIBuilder::CreateCanvas("Fader", eng::CanvasOrder::Fader);
  eng::Image& cover = eng::UIBuilder::CreateImage("Cover", fader.GetTransform(), {}, {}, eng::Color::black);
  cover.Rect().Stretch();
  cover.SetRaycastTarget(false);  // a cover to look at: taps go through it, also while it fades
  // The fader makes its cover opaque when it wakes, so it must know the cover by then.
  fader.GetGameObject().SetActive(false);
  fader.GetGameObject().AddComponent<UIFader>().image = cover;
  fader.GetGameObject().SetActive(true);

  // Card and emote pictures and the animated card art load through these, for the whole scene.
  eng::GameObject& loaders = eng::GameObject::Create("ResourceLoaders");
  loaders.AddComponent<ResourceLoader>();
  loaders.AddComponent<SkeletonCardImageLoader>();
}

void AppParts::Install() {
  // Static because SetCurrent takes its address: the object has to outlive this call.
  static AppGameUi gameUi;
  GameUi::SetCurrent(&gameUi);

  UIOverlays::RegisterTemplates();
  SoundPlayer::RegisterTemplate();

  StartupHooks& hooks = StartupHooks::Current();
  hooks.initializeSound = [] { SoundPlayer::Instance().Initialize(); };
  UISound::SetPlayer([](const std::string& key) {
    if (const SoundTable* table = SoundTable::Instance()) SoundPlayer::Instance().Play(Mixer::Ui, table->FindSound(key));
  });
  hooks.playLoginMusic = &PlayLoginMusic;
  hooks.initializeMainScene = &InitializeMainScene;

  ScreenLinks::enterMainView = [] { GameClient::Instance().EnterMainView(); };
  // With no fader in existence the request is dropped, and the caller is not told.
  ScreenLinks::fade = [](float to, float seconds) {
    if (UIFader* fader = UIFader::Instance()) fader->Fade(to, seconds);
  };

  using Order = AppScenes::PartOrder;
  // Parts are kept per scene, so both scenes can use the name "overlays". Within the main scene,
  // overlays are added before views with the same order value, and so are built first.
  AppScenes::AddPart(AppBootstrap::TitleScene, "overlays", &UIOverlays::Build, Order::App);
  AppScenes::AddPart(AppBootstrap::MainScene, "overlays", &UIOverlays::Build, Order::App);
  AppScenes::AddPart(AppBootstrap::MainScene, "views", &AppParts::BuildMainSceneViews, Order::App);
  LobbyScreens::Install();
}
