/*
 * Looks up a shop product's image by name in a list read from JSON.
 */
#include "foundation/presentation/ShopProductImageTable.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

// The view is compared only during this call and not kept, so the caller's text need not outlive
// it.
ImageRef ShopProductImageTable::GetImage(std::string_view name) const {
  return ContainerExtensions::FindValue(datas, [name](const Data& d) { return d.name == name; }).image;
}

void from_json(const nlohmann::json& json, ShopProductImageTable::Data& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "name", data.name);
  JsonMembers::Read(json, "image", data.image);
}

void from_json(const nlohmann::json& json, ShopProductImageTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "datas", table.datas);
}
