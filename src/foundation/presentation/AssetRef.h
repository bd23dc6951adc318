#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Resources.h"

// A reference from a table to a built-in resource (a clip, a template, an image, a skeleton) by
// its name in the engine's resource registry. The name is only looked up, never turned into a
// path. An empty name is no asset. The kind keeps clips apart from images in the tables; the
// resource's type is named where it is loaded.
template <class Kind>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  bool IsNone() const { return _name.empty(); }
  explicit operator bool() const { return !IsNone(); }

  // The registered resource of type T under the name; empty for none or an unknown name.
  template <class T>
  std::shared_ptr<T> Load() const {
    return IsNone() ? nullptr : eng::Resources::Load<T>(_name);
  }

  bool operator==(const AssetRef&) const = default;

 private:
  std::string _name;
};

struct ClipAsset;
struct TemplateAsset;
struct ImageAsset;
struct SkeletonAsset;

using ClipRef = AssetRef<ClipAsset>;          // a sound clip
using TemplateRef = AssetRef<TemplateAsset>;  // an object template
using ImageRef = AssetRef<ImageAsset>;        // a sprite image
using SkeletonRef = AssetRef<SkeletonAsset>;  // a character's skeleton data
