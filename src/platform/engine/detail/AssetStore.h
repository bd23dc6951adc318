/*
 * Keeps assets type-erased and keyed by type, so a load must name the type used at registration.
 * Load tries the exact name, then the prefixes, and keeps what it makes; queued requests pass
 * through the same Load at the end of the frame. Data assets have their own tables, filled on
 * demand and emptied by an unload.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Resources.h"

namespace eng::detail {

// The resources by type and name, the data assets by type, and the pending resource loads.
class AssetStore {
 public:
  using Factory = std::function<std::shared_ptr<void>()>;
  using Provider = std::function<std::shared_ptr<void>(std::string_view)>;

  // Replaces an entry of the same type and name.
  void Register(std::type_index type, std::string name, std::shared_ptr<void> asset, Factory factory);
  void RegisterPrefix(std::type_index type, std::string prefix, Provider provider);
  // Null if nothing matches or the making fails. The longest matching prefix decides alone:
  // shorter ones are not tried after it.
  std::shared_ptr<void> Load(std::type_index type, std::string_view name);
  void Enqueue(std::shared_ptr<ResourceRequestBase> request);
  // Completes the resource loads asked for so far.
  void EndOfFrame();

  void RegisterDataAsset(std::type_index type, Factory provider);
  const std::vector<std::shared_ptr<void>>& LoadAllDataAssets(std::type_index type);
  void UnloadDataAssets(std::type_index type);
  std::uint64_t DataAssetGeneration(std::type_index type);

 private:
  struct Entry {
    std::shared_ptr<void> asset;
    Factory factory;
  };
  struct Prefix {
    std::string prefix;
    Provider provider;
  };
  struct TypeTable {
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<Prefix> prefixes;  // longest first
  };
  struct DataAsset {
    Factory provider;
    std::shared_ptr<void> asset;
    // Set before the provider runs, so one that failed is not asked again until an unload.
    bool tried = false;
  };
  struct DataAssetTable {
    std::vector<DataAsset> assets;
    std::vector<std::shared_ptr<void>> loaded;
    // 0 means not numbered yet. Registering and unloading give a new number; loading does not.
    std::uint64_t generation = 0;
  };

  DataAssetTable& DataAssetsOf(std::type_index type);

  std::unordered_map<std::type_index, TypeTable> _resources;
  std::unordered_map<std::type_index, DataAssetTable> _dataAssets;
  std::vector<std::shared_ptr<ResourceRequestBase>> _requests;
};

}  // namespace eng::detail
