/*
 * Places a card image in its frame: the table is read from JSON, then offset and scale are looked
 * up by image name through one shared search. Images without an entry take the table-wide
 * defaults.
 */
#include "foundation/presentation/CardImageTransformTable.h"

#include "foundation/presentation/PresentationJson.h"

const CardImageTransformTable::Data* CardImageTransformTable::FindData(const ImageRef& image) const {
  for (const Data& data : datas) {
    // Compares resource names, and the first match wins, so a later entry for the same image has
    // no effect.
    if (data.asset == image) return &data;
  }
  return nullptr;
}

eng::Vector3 CardImageTransformTable::GetOffset(const ImageRef& image, CardTransformType type) const {
  const Data* data = FindData(image);
  if (data == nullptr) return defaultOffset;
  switch (type) {
    // An entry's offset is returned as it stands; defaultOffset does not stand in for a frame size
    // the entry leaves unset.
    case CardTransformType::Large: return data->largeOffset;
    case CardTransformType::Small: return data->smallOffset;
    case CardTransformType::WaveBoss: return data->waveBossOffset;
    default: return defaultOffset;
  }
}

eng::Vector3 CardImageTransformTable::GetScale(const ImageRef& image) const {
  const Data* data = FindData(image);
  // Scale does not depend on the frame size: an image with an entry keeps its own scale even where
  // GetOffset returns defaultOffset for Default.
  return data ? data->scale : defaultScale;
}

void from_json(const nlohmann::json& json, CardImageTransformTable::Data& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "asset", data.asset);
  JsonMembers::Read(json, "largeOffset", data.largeOffset);
  JsonMembers::Read(json, "smallOffset", data.smallOffset);
  JsonMembers::Read(json, "waveBossOffset", data.waveBossOffset);
  JsonMembers::Read(json, "scale", data.scale);
}

void from_json(const nlohmann::json& json, CardImageTransformTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "defaultOffset", table.defaultOffset);
  JsonMembers::Read(json, "defaultScale", table.defaultScale);
  JsonMembers::Read(json, "datas", table.datas);
}
