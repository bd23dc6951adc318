#include "platform/engine/detail/AssetStore.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/engine/detail/Report.h"

namespace eng::detail {
namespace {

// Unique over the process, so that a holder of a generation from an earlier engine sees a change.
std::atomic<std::uint64_t> nextGeneration{1};

std::uint64_t NewGeneration() { return nextGeneration.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

void AssetStore::Register(std::type_index type, std::string name, std::shared_ptr<void> asset, Factory factory) {
  _resources[type].entries[std::move(name)] = Entry{std::move(asset), std::move(factory)};
}

void AssetStore::RegisterPrefix(std::type_index type, std::string prefix, Provider provider) {
  std::vector<Prefix>& prefixes = _resources[type].prefixes;
  std::erase_if(prefixes, [&prefix](const Prefix& each) { return each.prefix == prefix; });
  const auto at = std::find_if(prefixes.begin(), prefixes.end(),
                               [&prefix](const Prefix& each) { return each.prefix.size() < prefix.size(); });
  prefixes.insert(at, Prefix{std::move(prefix), std::move(provider)});
}

std::shared_ptr<void> AssetStore::Load(std::type_index type, std::string_view name) {
  const auto table = _resources.find(type);
  if (table == _resources.end()) return nullptr;
  auto& entries = table->second.entries;
  if (const auto found = entries.find(name); found != entries.end()) {
    if (found->second.asset || !found->second.factory) return found->second.asset;
    // A copy: the factory may register under the same type, even the same name, while it runs.
    const Factory factory = found->second.factory;
    std::shared_ptr<void> asset;
    Guarded([name] { return "loading resource \"" + std::string(name) + "\""; }, [&] { asset = factory(); });
    if (asset) {
      if (const auto again = entries.find(name); again != entries.end() && !again->second.asset) again->second.asset = asset;
    }
    return asset;
  }
  for (const Prefix& prefix : table->second.prefixes) {
    if (!name.starts_with(prefix.prefix)) continue;
    std::shared_ptr<void> asset;
    // A copy: the provider may register more under the same type while it runs.
    const Provider provider = prefix.provider;
    Guarded([name] { return "loading resource \"" + std::string(name) + "\""; },
            [&] { asset = provider(name); });
    // Cached so that every load of the name shares one asset; a miss is not, so that a provider
    // that learns the name later can still serve it.
    if (asset) _resources[type].entries[std::string(name)] = Entry{asset, nullptr};
    return asset;
  }
  return nullptr;
}

void AssetStore::Enqueue(std::shared_ptr<ResourceRequestBase> request) { _requests.push_back(std::move(request)); }

void AssetStore::EndOfFrame() {
  std::vector<std::shared_ptr<ResourceRequestBase>> requests;
  requests.swap(_requests);
  for (auto& request : requests) {
    request->_asset = Load(request->_type, request->_name);
    request->SetProgress(1.0f);
    request->Complete();
  }
}

AssetStore::DataAssetTable& AssetStore::DataAssetsOf(std::type_index type) {
  DataAssetTable& table = _dataAssets[type];
  if (table.generation == 0) table.generation = NewGeneration();
  return table;
}

void AssetStore::RegisterDataAsset(std::type_index type, Factory provider) {
  DataAssetTable& table = DataAssetsOf(type);
  table.assets.push_back(DataAsset{std::move(provider), nullptr, false});
  table.generation = NewGeneration();
}

const std::vector<std::shared_ptr<void>>& AssetStore::LoadAllDataAssets(std::type_index type) {
  DataAssetTable& table = DataAssetsOf(type);
  // Each provider is asked once until an unload; the ones made stay the same objects.
  bool changed = false;
  for (std::size_t i = 0; i < table.assets.size(); ++i) {
    if (table.assets[i].tried) continue;
    table.assets[i].tried = true;
    changed = true;
    const Factory provider = table.assets[i].provider;
    std::shared_ptr<void> asset;
    Guarded([&type] { return "loading data asset " + TypeName(type); }, [&] {
      asset = provider();
      if (!asset) throw std::runtime_error("its provider gave none");
    });
    table.assets[i].asset = std::move(asset);
  }
  if (changed) {
    table.loaded.clear();
    for (const DataAsset& each : table.assets) {
      if (each.asset) table.loaded.push_back(each.asset);
    }
  }
  return table.loaded;
}

void AssetStore::UnloadDataAssets(std::type_index type) {
  DataAssetTable& table = DataAssetsOf(type);
  for (DataAsset& each : table.assets) {
    each.asset = nullptr;
    each.tried = false;
  }
  table.loaded.clear();
  table.generation = NewGeneration();
}

std::uint64_t AssetStore::DataAssetGeneration(std::type_index type) { return DataAssetsOf(type).generation; }

}  // namespace eng::detail
