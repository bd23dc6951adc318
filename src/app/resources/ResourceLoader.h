#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "foundation/presentation/CardImageTransformTable.h"
#include "foundation/singletons/Singleton.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

// Loads built-in assets by path over frames and keeps every result, a missing one included, for
// the life of the loader; card and emote pictures have shortcuts. The scene holds one.
class ResourceLoader : public Singleton<ResourceLoader> {
 public:
  // One pending load: cancelled, it never completes and its callback never runs.
  class Request {
   public:
    explicit Request(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    bool IsCanceled() const { return _canceled; }
    bool IsCompleted() const { return _completed; }
    void Cancel() { _canceled = true; }
    void Complete() { _completed = true; }

   private:
    std::string _path;
    bool _canceled = false;
    bool _completed = false;
  };
  using RequestPtr = std::shared_ptr<Request>;

  template <class T>
  using Callback = std::function<void(std::shared_ptr<T>)>;

  // A cached path calls back at once, with null when the asset is missing or no T, and returns no
  // request. Otherwise the load starts and the callback runs when it completes.
  template <class T>
  RequestPtr Load(const std::string& path, Callback<T> callback);

  // "Sprite/Emote/Emote_007" for type 7.
  static RequestPtr LoadEmote(int type, Callback<eng::Sprite> callback);
  // Small or Large placement.
  static RequestPtr LoadCardImage(int type, eng::Image& target, bool small, std::function<void()> callback = {});
  // Puts the card's picture into target: placed and scaled by the card image table (unless
  // Default), sized to the picture's pixels, faded in over 0.5 s; then callback. A card the
  // balance data lacks makes no request; a missing picture or a destroyed target runs nothing.
  static RequestPtr LoadCardImage(int type, eng::Image& target, CardTransformType transformType,
                                  std::function<void()> callback = {});

  static std::string EmotePath(int type);
  static std::string CardImagePath(const std::string& key) { return "Sprite/Card/" + key; }

  // Paths cached so far.
  std::size_t CachedCount() const { return _resources.size(); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> asset;
  };

  template <class T>
  eng::Routine LoadRoutine(RequestPtr request, Callback<T> callback);

  std::map<std::string, Entry, std::less<>> _resources;
};

template <class T>
ResourceLoader::RequestPtr ResourceLoader::Load(const std::string& path, Callback<T> callback) {
  if (auto cached = _resources.find(path); cached != _resources.end()) {
    std::shared_ptr<T> asset;
    if (cached->second.type == typeid(T)) asset = std::static_pointer_cast<T>(cached->second.asset);
    if (callback) callback(std::move(asset));
    return nullptr;
  }
  auto request = std::make_shared<Request>(path);
  StartCoroutine(LoadRoutine<T>(request, std::move(callback)));
  return request;
}

template <class T>
eng::Routine ResourceLoader::LoadRoutine(RequestPtr request, Callback<T> callback) {
  const auto load = eng::Resources::LoadAsync<T>(request->Path());
  while (!load->IsDone()) co_await eng::NextFrame();
  if (request->IsCanceled()) co_return;
  std::shared_ptr<T> asset = load->Asset();
  // Two loads of one path may overlap; the first to finish is the one kept.
  _resources.try_emplace(request->Path(), Entry{typeid(T), asset});
  request->Complete();
  if (callback) callback(std::move(asset));
}
