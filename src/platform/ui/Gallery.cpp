/*
 * Puts one demonstration screen together in code and presents it either as a screenshot file or in
 * a live window. Both routes take the same steps: use the running engine or make one, create the
 * graphics output and the UI system, build the canvas, then drive engine frames. Build creates no
 * engine, renderer or UI system itself, so a direct caller has to supply them. Widgets are objects
 * from UIBuilder that get their components afterwards, and one generated panel sprite is shared by
 * the sliced panel, the buttons and the grid tiles.
 */
#include "platform/ui/Gallery.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/OffscreenRenderer.h"
#include "platform/gfx/WindowRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"

namespace eng {

namespace {

// A rounded panel drawn in code: a light rim around a dark body, 8-pixel borders.
std::shared_ptr<Sprite> PanelSprite() {
  constexpr int kSize = 32;
  Bitmap pixels(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // dx and dy are distances to the nearest edge, 0 to 15, so one test covers all four corners
      // and sides.
      const int dx = std::min(x, kSize - 1 - x);
      const int dy = std::min(y, kSize - 1 - y);
      // Cuts pixels outside a circle of radius 4. At dx = dy = 1 the sum is 9 + 9 = 18, over 16,
      // so the pixel is skipped; at dx = 1, dy = 2 it is 13 and the pixel stays.
      const bool corner = dx < 4 && dy < 4 && (4 - dx) * (4 - dx) + (4 - dy) * (4 - dy) > 16;
      if (corner) continue;
      const bool rim = dx < 3 || dy < 3;
      pixels.SetPixel(x, y, rim ? Color32(230, 200, 120, 255) : Color32(40, 44, 60, 255));
    }
  }
  // The 8-pixel borders contain both the 3-pixel rim and the 4-pixel rounding, so slicing keeps
  // the corners' shape at any panel size. At 100 pixels per unit a border pixel is one canvas unit
  // in Image.
  return Sprite::Create("GalleryPanel", Texture::Create(std::move(pixels), FilterMode::Point),
                        Sprite::Options{{0.5f, 0.5f}, 100.0f, SpriteBorder{8, 8, 8, 8}});
}

// Centres the text and returns it, so a caller can still override the style, as the list items do
// with MiddleLeft.
Text& Label(Transform& parent, Vector2 at, Vector2 size, const std::string& value, float fontSize) {
  Text& t = UIBuilder::CreateText("Label", parent, at, size, value, fontSize);
  t.SetAlignment(TextAnchor::MiddleCenter);
  return t;
}

}  // namespace

Canvas& Gallery::Build() {
  Canvas& canvas = UIBuilder::CreateCanvas("Gallery", CanvasOrder::Views);
  Transform& root = canvas.GetTransform();
  Image& bg = UIBuilder::CreateImage("Background", root, {}, {}, Color(0.12f, 0.13f, 0.18f, 1.0f));
  bg.Rect().Stretch();
  // The gradient multiplies the image colour: the top becomes about (0.042, 0.052, 0.108), while
  // white leaves the bottom at the background's own colour.
  bg.GetGameObject().AddComponent<Gradient>().SetColors(Color(0.35f, 0.4f, 0.6f, 1.0f), Color::white);

  Text& korean = Label(root, {-450, 420}, {800, 90}, "카드레인 갤러리 — 한글 텍스트", 56);
  korean.SetOutlineWidth(3);
  korean.SetOutlineColor(Color::black);
  Text& english = Label(root, {450, 420}, {800, 90}, "Cardlane gallery: English text", 48);
  english.SetOutlineWidth(3);
  english.SetOutlineColor(Color(0.6f, 0.1f, 0.1f, 1.0f));
  english.SetColor(Color(1.0f, 0.9f, 0.4f, 1.0f));
  Text& rich = Label(root, {0, 330}, {1600, 60},
                     "<b>Rich</b> text: <color=#66CCFF>colour</color>, <size=30>size</size> and 줄<br>바꿈", 36);
  rich.SetRichText(true);

  const auto panelSprite = PanelSprite();
  Image& panel = UIBuilder::CreateImage("SlicedPanel", root, {-600, 60}, {520, 420});
  panel.SetSprite(panelSprite);
  panel.SetType(Image::Type::Sliced);
  Label(panel.GetTransform(), {0, 150}, {480, 60}, "Sliced panel", 36);

  // Gauges at 0.3 and 0.75.
  for (int i = 0; i < 2; ++i) {
    const float fill = i == 0 ? 0.3f : 0.75f;
    // The two frames sit at y = 40 and y = -50, leaving 40 units between their 50-unit heights.
    Image& frame = UIBuilder::CreateImage("GaugeBack", panel.GetTransform(), {0, 40.0f - i * 90.0f}, {420, 50},
                                          Color(0.05f, 0.05f, 0.08f, 1.0f));
    Image& gauge = UIBuilder::CreateImage("Gauge", frame.GetTransform(), {}, {}, Color(0.2f, 0.85f, 0.3f, 1.0f));
    // Stretched over its frame, the gauge has the full 420 units to fill: 0.3 covers 126 of them
    // and 0.75 covers 315. The percentage label belongs to the frame, so the fill does not cut it.
    gauge.Rect().Stretch();
    gauge.SetType(Image::Type::Filled);
    gauge.SetFillAmount(fill);
    Label(frame.GetTransform(), {}, {420, 50}, i == 0 ? "30%" : "75%", 30);
  }
  Image& faded = UIBuilder::CreateImage("FadedGroup", panel.GetTransform(), {0, -150}, {420, 70}, Color(0.9f, 0.3f, 0.3f, 1.0f));
  faded.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  // The label is a child of the faded image, so the group's alpha reaches the text as well as the
  // red bar.
  Label(faded.GetTransform(), {}, {420, 70}, "Alpha group 0.5", 30);

  // Buttons and a toggle in a row.
  RectTransform& row = UIBuilder::CreateRect("Buttons", root, {0, -380}, {1200, 110});
  auto& layout = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  layout.SetSpacing(30);
  // The layout sets the width and height of the buttons, which is why they are created with an
  // empty size below.
  layout.SetChildControlWidth(true);
  layout.SetChildControlHeight(true);
  for (const char* name : {"확인", "Cancel", "Disabled"}) {
    Image& b = UIBuilder::CreateImage(name, row.GetTransform(), {}, {}, Color(0.25f, 0.45f, 0.85f, 1.0f));
    b.SetSprite(panelSprite);
    b.SetType(Image::Type::Sliced);
    auto& button = b.GetGameObject().AddComponent<Button>();
    // The name is object name, caption and switch at once: renaming "Disabled" in the list without
    // changing this comparison would leave that button interactable.
    button.SetInteractable(std::string(name) != "Disabled");
    Text& t = Label(b.GetTransform(), {}, {}, name, 36);
    t.Rect().Stretch();
  }
  Image& box = UIBuilder::CreateImage("Toggle", root, {700, -380}, {80, 80}, Color(0.9f, 0.9f, 0.9f, 1.0f));
  Image& check = UIBuilder::CreateImage("Check", box.GetTransform(), {}, {56, 56}, Color(0.1f, 0.7f, 0.2f, 1.0f));
  auto& toggle = box.GetGameObject().AddComponent<Toggle>();
  toggle.SetCheckGraphic(&check);
  toggle.SetIsOnWithoutNotify(true);

  // An input field.
  Image& field = UIBuilder::CreateImage("InputField", root, {0, 200}, {700, 80}, Color(1, 1, 1, 1));
  Text& fieldText = UIBuilder::CreateText("Text", field.GetTransform(), {}, {660, 70}, "", 36, Color(0.1f, 0.1f, 0.1f, 1.0f));
  fieldText.SetAlignment(TextAnchor::MiddleLeft);
  Text& placeholder = UIBuilder::CreateText("Placeholder", field.GetTransform(), {}, {660, 70}, "이름을 입력하세요", 36,
                                            Color(0.5f, 0.5f, 0.5f, 1.0f));
  placeholder.SetAlignment(TextAnchor::MiddleLeft);
  auto& input = field.GetGameObject().AddComponent<InputField>();
  input.SetTextComponent(&fieldText);
  input.SetPlaceholder(&placeholder);
  // Setting the limit filters the current text again and refreshes the field, so it comes after
  // the text and placeholder are attached. The limit counts code points, not UTF-8 bytes.
  input.SetCharacterLimit(12);

  // A scrolling list in a mask.
  Image& view = UIBuilder::CreateImage("ScrollView", root, {50, -60}, {420, 380}, Color(0, 0, 0, 0.35f));
  view.GetGameObject().AddComponent<RectMask>();
  RectTransform& content = UIBuilder::CreateRect("Content", view.GetTransform());
  // Anchored along the top edge of the view with the pivot at the top, so the content follows the
  // view's width and grows downwards as its height increases.
  content.Set({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
  auto& column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column.SetSpacing(10);
  column.SetPadding({10, 10, 10, 10});
  column.SetChildControlWidth(true);
  column.SetChildForceExpandHeight(false);
  // The fitter takes the height from the layout. Twelve items of 70, eleven gaps of 10 and 10 of
  // padding at both ends make 970 units, well over the view's 380, so there is something to
  // scroll.
  content.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 1; i <= 12; ++i) {
    Image& item = UIBuilder::CreateImage("Item", content.GetTransform(), {}, {400, 70},
                                         i % 2 ? Color(0.3f, 0.3f, 0.45f, 1.0f) : Color(0.35f, 0.35f, 0.5f, 1.0f));
    Text& t = Label(item.GetTransform(), {}, {380, 70}, "목록 항목 " + std::to_string(i), 30);
    t.SetAlignment(TextAnchor::MiddleLeft);
  }
  auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);

  // A grid of tiles.
  RectTransform& grid = UIBuilder::CreateRect("Grid", root, {620, 0}, {520, 400});
  auto& cells = grid.GetGameObject().AddComponent<GridLayoutGroup>();
  // Four cells and three gaps take 510 of the 520 width, and three rows with two gaps take 380 of
  // the 400 height, so nine tiles fit.
  cells.SetCellSize({120, 120});
  cells.SetSpacing({10, 10});
  cells.SetChildAlignment(TextAnchor::MiddleCenter);
  for (int i = 0; i < 9; ++i) {
    Image& tile = UIBuilder::CreateImage("Tile", grid.GetTransform(), {}, {120, 120}, Color::white);
    tile.SetSprite(panelSprite);
    tile.SetType(Image::Type::Sliced);
    // Blue at the bottom rises by 0.08 a tile, from 0.1 on the first to 0.74 on the ninth, so
    // neighbouring tiles differ visibly.
    tile.GetGameObject().AddComponent<Gradient>().SetColors(Color(1.0f, 0.8f, 0.3f, 1.0f),
                                                            Color(0.8f, 0.3f, 0.1f + 0.08f * i, 1.0f));
    Label(tile.GetTransform(), {}, {120, 120}, std::to_string(i + 1), 40).SetOutlineWidth(2);
  }
  return canvas;
}

void Gallery::RenderToPng(const std::string& path, int width, int height) {
  Engine* running = Engine::TryInstance();
  // Stays empty when an engine is already running, so that engine is borrowed and outlives this
  // call. Declared ahead of the graphics and UI system, an owned engine is destroyed after them.
  std::unique_ptr<Engine> own;
  if (running == nullptr) own = std::make_unique<Engine>();
  Engine& engine = running != nullptr ? *running : *own;
  {
    Graphics graphics(std::make_unique<OffscreenRenderer>(width, height));
    UISystem ui;
    Canvas& canvas = Build();
    // The screenshot reads the output, so frames have to run first to draw the gallery into it.
    for (int i = 0; i < 3; ++i) engine.Frame();
    graphics.Output().SaveScreenshot(path);
    // The canvas is removed and one more frame run while the graphics and UI system still exist; a
    // borrowed engine then continues without the gallery in its scene.
    Object::Destroy(canvas.GetGameObject());
    engine.Frame();
  }
}

void Gallery::ShowWindow(double seconds) {
  Engine* running = Engine::TryInstance();
  std::unique_ptr<Engine> own;
  if (running == nullptr) own = std::make_unique<Engine>();
  Engine& engine = running != nullptr ? *running : *own;
  Graphics graphics(CreateWindowRenderer("cardlane gallery", 1280, 720, true));
  UISystem ui;
  Build();
  // Timing starts after the window and widgets are built, so setup does not use up the display
  // time. Zero or a negative duration runs until the engine quits; otherwise the limit is checked
  // between frames.
  const double start = Time::RealtimeSinceStartup();
  while (!engine.IsQuitting() && (seconds <= 0.0 || Time::RealtimeSinceStartup() - start < seconds)) engine.Frame();
}

}  // namespace eng
