/*
 * Chooses chat colours: the line background by comparing the author with the current session's
 * user, and the rank text by searching the ranges read from JSON.
 */
#include "foundation/presentation/ChatColorPalette.h"

#include "foundation/SessionInfo.h"
#include "foundation/presentation/PresentationJson.h"

Rgba ChatColorPalette::GetBgColor(std::string_view userId) const {
  // The session is asked on every call, so the answer follows a change of user.
  return userId == SessionInfo::Current().UserId() ? myBgColor : defaultBgColor;
}

Rgba ChatColorPalette::GetColor(int rank) const {
  for (const Data& data : datas) {
    // Order matters where ranges overlap: with 1 to 3 listed before 3 to 10, rank 3 gets the
    // colour of the first.
    if (data.start <= rank && rank <= data.end) return data.color;
  }
  return defaultRankColor;
}

void from_json(const nlohmann::json& json, ChatColorPalette::Data& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "start", data.start);
  JsonMembers::Read(json, "end", data.end);
  JsonMembers::Read(json, "color", data.color);
}

void from_json(const nlohmann::json& json, ChatColorPalette& palette) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "defaultRankColor", palette.defaultRankColor);
  JsonMembers::Read(json, "myBgColor", palette.myBgColor);
  JsonMembers::Read(json, "defaultBgColor", palette.defaultBgColor);
  JsonMembers::Read(json, "datas", palette.datas);
}
