/*
 * Gives spawned units an HP bar and takes the bars back for reuse. A spawn event picks a template
 * by the unit's card, takes an idle object of that template or instantiates one, binds it and adds
 * it to the refreshed list; Return moves it from that list to the pool. The pools are keyed by
 * template name, which is also written to the object so that Return can find the right one. A view
 * change empties both and destroys the children.
 */
#include "battle/presentation/hpbars/HpBarCanvas.h"

#include <algorithm>
#include <stdexcept>

#include "battle/presentation/Character.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hpbars/HpBar.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/ecs/World.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// Bars are laid out in canvas pixels; a hundred make one world unit.
constexpr float kPixelScale = 0.01f;

// Assembles the widgets first and hands them to the HpBar at the end. Only the width differs
// between sizes: a width of 64 scaled by 0.01 gives a bar 0.64 world units wide.
void BuildBar(eng::GameObject& root, float width) {
  auto& rect = root.AddComponent<eng::RectTransform>();
  rect.SetSizeDelta({width, 16.0f});
  root.GetTransform().SetLocalScale({kPixelScale, kPixelScale, kPixelScale});
  HpBar& bar = root.AddComponent<HpBar>();
  bar.colorPalette = eng::Resources::Load<HpBarColorPalette>(PresentationTables::ResourceName("HpBarColorPalette"));
  eng::Transform& t = root.GetTransform();

  eng::RectTransform& hp = eng::UIBuilder::CreateRect("Hp", t, {}, {width, 16.0f});
  eng::Image& back = eng::UIBuilder::CreateImage("GaugeBg", hp.GetTransform(), {}, {width, 14.0f}, eng::Color::black);
  // Four pixels less than the background both ways, which leaves a black rim of two: at width 64
  // the fill is 60 by 10 inside 64 by 14.
  eng::Image& fill = eng::UIBuilder::CreateImage("GaugeFg", hp.GetTransform(), {}, {width - 4.0f, 10.0f}, eng::Color::white);
  fill.SetType(eng::Image::Type::Filled);
  fill.SetFillMethod(eng::Image::FillMethod::Horizontal);
  eng::Text& hpText = eng::UIBuilder::CreateText("HpText", hp.GetTransform(), {0.0f, 16.0f}, {width + 40.0f, 20.0f}, "", 16.0f);
  hpText.SetAlignment(eng::TextAnchor::MiddleCenter);
  hpText.SetOutlineWidth(1.0f);

  eng::RectTransform& level = eng::UIBuilder::CreateRect("Level", t, {}, {24.0f, 24.0f});
  eng::Image& levelBg = eng::UIBuilder::CreateImage("LevelBg", level.GetTransform(), {}, {24.0f, 24.0f}, eng::Color::black);
  eng::Image& levelFg = eng::UIBuilder::CreateImage("LevelFg", level.GetTransform(), {}, {20.0f, 20.0f}, eng::Color::white);
  eng::Text& levelText = eng::UIBuilder::CreateText("LevelText", level.GetTransform(), {}, {24.0f, 24.0f}, "", 14.0f);
  levelText.SetAlignment(eng::TextAnchor::MiddleCenter);

  // Bars are display only, so none of their graphics may catch pointer input meant for what lies
  // behind them.
  for (eng::Graphic* g : std::initializer_list<eng::Graphic*>{&back, &fill, &hpText, &levelBg, &levelFg, &levelText}) {
    g->SetRaycastTarget(false);
  }
  bar.hpRoot = &hp.GetGameObject();
  bar.levelRoot = &level.GetGameObject();
  bar.hpGaugeBg = &back;
  bar.hpGaugeFg = &fill;
  bar.hpText = &hpText;
  bar.levelBg = &levelBg;
  bar.levelFg = &levelFg;
  bar.levelText = &levelText;
  bar.offset = {0.0f, 0.3f, 0.0f};
}

std::shared_ptr<const eng::Template> LoadTemplate(std::string_view name) {
  return eng::Resources::Load<eng::Template>(std::string(name));
}

}  // namespace

void HpBarCanvas::RegisterTemplates() {
  eng::Template::Register(std::string(SmallTemplateName), [](eng::GameObject& root) { BuildBar(root, 64.0f); });
  eng::Template::Register(std::string(MediumTemplateName), [](eng::GameObject& root) { BuildBar(root, 84.0f); });
  eng::Template::Register(std::string(LargeTemplateName), [](eng::GameObject& root) { BuildBar(root, 110.0f); });
}

// A context set explicitly wins. Without one the current battle is looked up on each call, so the
// result can change between calls and is null while there is no battle.
BattleContext* HpBarCanvas::Context() const {
  if (_context != nullptr) return _context;
  return BattleContext::HasCurrent() ? &BattleContext::Current() : nullptr;
}

void HpBarCanvas::Awake() {
  if (!smallTemplate || !mediumTemplate || !largeTemplate) {
    // The small template stands for all three: if it cannot be loaded, the whole set is registered
    // in code. Templates already assigned are kept. A size that stays null gives its units no bar.
    if (!LoadTemplate(SmallTemplateName)) RegisterTemplates();
    if (!smallTemplate) smallTemplate = LoadTemplate(SmallTemplateName);
    if (!mediumTemplate) mediumTemplate = LoadTemplate(MediumTemplateName);
    if (!largeTemplate) largeTemplate = LoadTemplate(LargeTemplateName);
  }
  EventBus& bus = EventBus::Instance();
  _subscriptions.Add(bus.unitSpawned.Subscribe([this](const EntityEventData& data) {
    GuardListener("HpBarCanvas.OnUnitSpawned", [&] { OnUnitSpawned(data); });
  }));
  _subscriptions.Add(bus.viewChanged.Subscribe([this](const ViewChangeEventData& change) {
    GuardListener("HpBarCanvas.OnViewChanged", [&] { OnViewChanged(change); });
  }));
}

// The subscribed lambdas capture this, so they must be dropped before the component goes away.
void HpBarCanvas::OnDestroy() { _subscriptions.Clear(); }

// Null means that the unit gets no bar: it no longer exists, is a nexus, has no character or
// parameters, or its card is not found. The returned pointer is owned by the template members.
const eng::Template* HpBarCanvas::ChooseTemplate(ecs::World& world, ecs::Entity entity) const {
  if (!world.Exists(entity) || world.Has<NexusTag>(entity) || !world.FindManaged<CharacterRef>(entity)) return nullptr;
  if (!world.Has<ParameterComponent>(entity)) return nullptr;
  const ParameterComponent unit = world.Get<ParameterComponent>(entity);
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance ? balance->FindCard(unit.type) : std::nullopt;
  if (!card) return nullptr;
  // Summoned is tested before the tanker role, so a summoned tanker gets the small bar, not the
  // large one.
  if (unit.summoned || card->hero.role == HeroRoleType::Speeder) return smallTemplate.get();
  if (card->hero.role == HeroRoleType::Tanker) return largeTemplate.get();
  return mediumTemplate.get();
}

void HpBarCanvas::OnUnitSpawned(const EntityEventData& data) {
  BattleContext* context = Context();
  if (context == nullptr) return;
  const eng::Template* templ = ChooseTemplate(context->EntityWorld(), data.entity);
  if (templ == nullptr) return;

  std::vector<eng::Handle<eng::GameObject>>& stack = _pools[templ->Name()];
  eng::GameObject* object = nullptr;
  // Pooled handles may point to objects destroyed in the meantime; those give null and are dropped
  // until a live one turns up or the stack is empty.
  while (object == nullptr && !stack.empty()) {
    object = stack.back().Get();
    stack.pop_back();
  }
  if (object == nullptr) object = &eng::Object::Instantiate(*templ);
  HpBar* bar = object->GetComponent<HpBar>();
  if (bar == nullptr) throw std::logic_error(templ->Name() + " holds no HP bar");
  object->SetActive(true);
  // Return uses the object's name as the pool key, so it must equal the template's name; renaming
  // a bar elsewhere would send it to the wrong pool.
  object->SetName(templ->Name());
  object->GetTransform().SetParent(&GetTransform(), false);
  bar->Initialize(*this, data.entity);
  _hpBars.emplace_back(bar);
}

// Call it once per hand-out, since each call adds a pool entry. Dead handles are swept from the
// list along the way.
void HpBarCanvas::Return(HpBar& bar) {
  eng::GameObject& object = bar.GetGameObject();
  object.SetActive(false);
  bar.Release();
  std::erase_if(_hpBars, [&bar](const eng::Handle<HpBar>& h) { return !h || h.Get() == &bar; });
  _pools[object.Name()].emplace_back(&object);
}

void HpBarCanvas::OnViewChanged(const ViewChangeEventData& /*change*/) {
  _pools.clear();
  _hpBars.clear();
  eng::Transform& t = GetTransform();
  // Counts down so that removing a child leaves the indexes still to come valid: three children
  // are visited as 2, 1, 0, and with none the loop body never runs.
  for (std::size_t i = t.ChildCount(); i-- > 0;) eng::Object::Destroy(t.GetChild(i).GetGameObject());
}

void HpBarCanvas::Update() {
  // A bar returned by an earlier bar's update leaves the list; walk a copy.
  const std::vector<eng::Handle<HpBar>> bars = _hpBars;
  for (const eng::Handle<HpBar>& handle : bars) {
    if (HpBar* bar = handle.Get()) bar->DoUpdate();
  }
}

std::vector<HpBar*> HpBarCanvas::Bars() const {
  std::vector<HpBar*> bars;
  for (const eng::Handle<HpBar>& handle : _hpBars) {
    if (HpBar* bar = handle.Get()) bars.push_back(bar);
  }
  return bars;
}

// Counts live handles only: three pooled entries with one destroyed give 2. A name that has no
// pool yet gives 0 and creates none.
std::size_t HpBarCanvas::IdleCount(std::string_view templateName) const {
  const auto found = _pools.find(templateName);
  if (found == _pools.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(found->second.begin(), found->second.end(), [](const auto& h) { return bool(h); }));
}
