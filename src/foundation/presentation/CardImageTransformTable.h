#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/singletons/SingletonDataAsset.h"
#include "platform/math/Vector3.h"

enum class CardTransformType : int { Large = 0, Small = 1, Default = 2, WaveBoss = 3 };

// Where a card image sits in its frame, per image and frame size.
class CardImageTransformTable : public SingletonDataAsset<CardImageTransformTable> {
 public:
  struct Data {
    ImageRef asset;
    eng::Vector3 largeOffset;
    eng::Vector3 smallOffset;
    eng::Vector3 waveBossOffset;
    eng::Vector3 scale;
  };

  eng::Vector3 defaultOffset;
  eng::Vector3 defaultScale;
  SharedList<Data> datas;

  // The image's offset for the frame; defaultOffset for an image without an entry and for Default.
  eng::Vector3 GetOffset(const ImageRef& image, CardTransformType type) const;
  eng::Vector3 GetScale(const ImageRef& image) const;

 private:
  const Data* FindData(const ImageRef& image) const;
};

void from_json(const nlohmann::json& json, CardImageTransformTable::Data& data);
void from_json(const nlohmann::json& json, CardImageTransformTable& table);
