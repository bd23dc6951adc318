#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/singletons/SingletonDataAsset.h"

// Shop product images by the icon name of the product.
class ShopProductImageTable : public SingletonDataAsset<ShopProductImageTable> {
 public:
  struct Data {
    std::string name;
    ImageRef image;
  };

  SharedList<Data> datas;

  // Exact, case-sensitive match; none when no entry has the name.
  ImageRef GetImage(std::string_view name) const;
};

void from_json(const nlohmann::json& json, ShopProductImageTable::Data& data);
void from_json(const nlohmann::json& json, ShopProductImageTable& table);
