/*
 * Fills error and mail metadata records from JSON objects. ReadJsonText picks the overload by
 * record type and hands it a newly made record, so members missing from the text end up with their
 * defaults.
 */
#include <nlohmann/json.hpp>

#include "foundation/balance/JsonMembers.h"
#include "foundation/core/ErrorRecords.h"
#include "foundation/core/MailMetaData.h"

namespace Core {

// Reads straight into out: a missing member leaves what out already held, and a throw midway
// leaves the earlier members changed. Pass a fresh record, as ReadJsonText does.
void from_json(const nlohmann::json& json, ErrorInfo& out) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "context", out.context);
  JsonMembers::Read(json, "stack", out.stack);
}

void from_json(const nlohmann::json& json, BanError& out) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "reason", out.reason);
  JsonMembers::Read(json, "end", out.end);
}

void from_json(const nlohmann::json& json, BattleResultMailMetaData& out) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", out.type);
  JsonMembers::Read(json, "created", out.created);
  JsonMembers::Read(json, "isWin", out.isWin);
  JsonMembers::Read(json, "incLp", out.incLp);
  JsonMembers::Read(json, "incTrophy", out.incTrophy);
  JsonMembers::Read(json, "score", out.score);
}

// Member names must match the JSON exactly, because an unknown name is ignored and the field just
// stays 0.
void from_json(const nlohmann::json& json, SeasonEndRewardMailMetaData& out) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "totalRank", out.totalRank);
  JsonMembers::Read(json, "rank", out.rank);
  JsonMembers::Read(json, "tier", out.tier);
  JsonMembers::Read(json, "rankPercentile", out.rankPercentile);
}

}  // namespace Core
