/*
 * Each call makes a game object, adds its components and returns a reference to the one asked for.
 * Images and texts start from CreateRect, so they share its centred placement. A canvas object is
 * created without a parent.
 */
#include "platform/ui/UIBuilder.h"

#include "platform/engine/GameObject.h"

namespace eng {

Canvas& UIBuilder::CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject& go = GameObject::Create(name);
  go.AddComponent<RectTransform>();
  Canvas& canvas = go.AddComponent<Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  canvas.UpdateRootTransform();
  return canvas;
}

RectTransform& UIBuilder::CreateRect(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
  GameObject& go = GameObject::Create(name, &parent);
  RectTransform& rect = go.AddComponent<RectTransform>();
  // The middle of the 0 to 1 range on both axes makes position an offset from the parent's centre:
  // the default {} leaves the rectangle centred there.
  rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  return rect;
}

Image& UIBuilder::CreateImage(const std::string& name, Transform& parent, Vector2 position, Vector2 size, Color color) {
  RectTransform& rect = CreateRect(name, parent, position, size);
  Image& image = rect.GetGameObject().AddComponent<Image>();
  image.SetColor(color);
  return image;
}

Text& UIBuilder::CreateText(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                            const std::string& value, float fontSize, Color color) {
  RectTransform& rect = CreateRect(name, parent, position, size);
  Text& text = rect.GetGameObject().AddComponent<Text>();
  text.SetText(value);
  text.SetFontSize(fontSize);
  text.SetColor(color);
  return text;
}

}  // namespace eng
