/*
 * Turns each call into a protocol message and passes it to GameClientRequests::Send, whose
 * template argument picks the request class to return. Arguments are copied into the message as
 * given, without range or emptiness checks, so callers must pass valid values. Answers are not
 * handled here, and calls share no state, so any required order between them is up to the caller.
 */
#include "net/builders/GameClientBattle.h"

#include "foundation/EnumNames.h"
#include "net/GameClientRequests.h"
#include "net/ProtoBufConverter.h"

std::shared_ptr<GameRequest::StartMatchmaking> GameClientBattle::StartMatchmaking(BattleType type) {
  Protocol::StartMatchmakingReq message;
  // The field takes text, so what matters here is the name EnumNames gives the value, not its
  // number. Changing that name changes what is sent.
  message.set_type(EnumNames::Name(type));
  return GameClientRequests::Send<GameRequest::StartMatchmaking>(message);
}

std::shared_ptr<GameRequest::StopMatchmaking> GameClientBattle::StopMatchmaking() {
  // A request without arguments passes a temporary default message, which lives until the Send
  // call has finished.
  return GameClientRequests::Send<GameRequest::StopMatchmaking>(Protocol::StopMatchmakingReq());
}

std::shared_ptr<GameRequest::CreateCustomBattle> GameClientBattle::CreateCustomBattle(BattleType type,
                                                                                      const std::string& targetName) {
  Protocol::CreateCustomBattleReq message;
  message.set_type(EnumNames::Name(type));
  message.set_targetname(targetName);
  return GameClientRequests::Send<GameRequest::CreateCustomBattle>(message);
}

std::shared_ptr<GameRequest::JoinCustomBattle> GameClientBattle::JoinCustomBattle(const std::string& battleId) {
  Protocol::JoinCustomBattleReq message;
  message.set_battleid(battleId);
  return GameClientRequests::Send<GameRequest::JoinCustomBattle>(message);
}

std::shared_ptr<GameRequest::RejectCustomBattleInvite> GameClientBattle::RejectCustomBattleInvite(
    const std::string& battleId) {
  Protocol::RejectCustomBattleInviteReq message;
  message.set_battleid(battleId);
  return GameClientRequests::Send<GameRequest::RejectCustomBattleInvite>(message);
}

// Carries no battle id, unlike joining or rejecting, so the message does not say which battle is
// meant.
std::shared_ptr<GameRequest::DestroyCustomBattle> GameClientBattle::DestroyCustomBattle() {
  return GameClientRequests::Send<GameRequest::DestroyCustomBattle>(Protocol::DestroyCustomBattleReq());
}

std::shared_ptr<GameRequest::GetBattleResult> GameClientBattle::GetBattleResult(const std::string& battleId) {
  Protocol::GetBattleResultReq message;
  message.set_battleid(battleId);
  return GameClientRequests::Send<GameRequest::GetBattleResult>(message);
}

std::shared_ptr<GameRequest::StartBattle> GameClientBattle::StartBattle() {
  return GameClientRequests::Send<GameRequest::StartBattle>(Protocol::StartBattleReq());
}

std::shared_ptr<GameRequest::SynchronizeBattle> GameClientBattle::SynchronizeBattle(
    const Core::BattleStepData& stepData) {
  // The step is a nested message: mutable_step creates it if needed and returns a pointer to it,
  // so the assignment fills it in place and marks it as present, even when the converted step
  // holds only default values.
  Protocol::SynchronizeBattleReq message;
  *message.mutable_step() = ProtoBufConverter::Convert(stepData);
  return GameClientRequests::Send<GameRequest::SynchronizeBattle>(message);
}

std::shared_ptr<GameRequest::ReportAlive> GameClientBattle::ReportAlive() {
  return GameClientRequests::Send<GameRequest::ReportAlive>(Protocol::ReportAliveReq());
}

// One request serves both directions: true pauses and false resumes.
std::shared_ptr<GameRequest::PauseBattle> GameClientBattle::PauseBattle(bool pause) {
  Protocol::PauseBattleReq message;
  message.set_pause(pause);
  return GameClientRequests::Send<GameRequest::PauseBattle>(message);
}

// Both cards are plain ints, so swapped arguments still compile. ReplaceBattleCard(12, 30) sends
// 12 as the outgoing card and 30 as the incoming one.
std::shared_ptr<GameRequest::ReplaceBattleCard> GameClientBattle::ReplaceBattleCard(int outCard, int inCard) {
  Protocol::ReplaceBattleCardReq message;
  message.set_outcard(outCard);
  message.set_incard(inCard);
  return GameClientRequests::Send<GameRequest::ReplaceBattleCard>(message);
}

// Four of the five arguments are ints, so their order needs care. EndBattle(1, 12, seed, 95, 4000)
// reports a Blue win with wave 12, 95 seconds of play and a score of 4000.
std::shared_ptr<GameRequest::EndBattle> GameClientBattle::EndBattle(int winTeam, int wave, std::uint32_t randSeed,
                                                                    int playTime, int score) {
  Protocol::EndBattleReq message;
  message.set_winteam(winTeam);
  message.set_wave(wave);
  // The message calls this field randstate, while the parameter is named randSeed; the value
  // passes through unchanged.
  message.set_randstate(randSeed);
  message.set_playtime(playTime);
  message.set_score(score);
  return GameClientRequests::Send<GameRequest::EndBattle>(message);
}

std::shared_ptr<GameRequest::LeaveBattle> GameClientBattle::LeaveBattle() {
  return GameClientRequests::Send<GameRequest::LeaveBattle>(Protocol::LeaveBattleReq());
}

std::shared_ptr<GameRequest::SwitchToSingleBattle> GameClientBattle::SwitchToSingleBattle() {
  return GameClientRequests::Send<GameRequest::SwitchToSingleBattle>(Protocol::SwitchToSingleBattleReq());
}

std::shared_ptr<GameRequest::ReportCorruptBattle> GameClientBattle::ReportCorruptBattle(
    const std::vector<std::string>& logs) {
  Protocol::ReportCorruptBattleReq message;
  // Reserve takes an int, hence the cast from size_t. It makes room once for all entries: three
  // logs reserve three slots and are then copied in by three add_logs calls. An empty vector still
  // sends a message, with no entries.
  message.mutable_logs()->Reserve(static_cast<int>(logs.size()));
  for (const std::string& line : logs) message.add_logs(line);
  return GameClientRequests::Send<GameRequest::ReportCorruptBattle>(message);
}

std::shared_ptr<GameRequest::GetRankList> GameClientBattle::GetRankList(Protocol::RankType type) {
  Protocol::GetRankListReq message;
  // RankType is already a protocol enum, so it is set directly, without the conversion to a name
  // that BattleType needs.
  message.set_type(type);
  return GameClientRequests::Send<GameRequest::GetRankList>(message);
}
