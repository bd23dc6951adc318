/*
 * Holds and updates the state of one battle on behalf of its BattleContext, which supplies the
 * server clock, the local user, the tick rate, the command ids and the event bus. Bind must come
 * first: it wipes the previous battle and then stores the battle information that the player, team
 * and side queries read. Two clocks run side by side: server milliseconds for the start time and
 * synchronizing waits, and simulation ticks for waves, card replacements and commands.
 */
#include "battle/simulation/Battle.h"

#include <stdexcept>

#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleUtils.h"
#include "foundation/EnumNames.h"

Battle::Battle(BattleContext& context) : _context(context) {}

Battle& Battle::Instance() { return BattleContext::Current().GetBattle(); }

// The observable values are cleared in place rather than replaced, so references handed out by
// Name, Avatar, Energy and Hp stay valid from one battle to the next. Command ids live in the
// context and keep counting.
void Battle::Reset() {
  _corrupted = false;
  _feverStartTick = 0;
  _synchronizeStartTime = 0;
  _controlPlayerNo = -1;
  _isSynchronizing = false;
  _replaceCardCount = 0;
  _lastReplaceCardTick = 0;
  _idSeed = 0;
  _startTime = 0;
  _state = BattleState::None;
  _battleInfo = Core::BattleInfo{};
  _tick = 0;
  _endTick = 0;
  _useCards.clear();
  _commandQueue.clear();
  _wave = 0;
  _waveStartTick = 0;
  _score = 0;  // directly: a new battle raises no score change
  _random = BattleRandom{};
  for (auto& name : _names) name.SetValue({});
  for (auto& energy : _energies) energy.SetValue(0);
  for (auto& hp : _hps) hp.SetValue(0);
  for (auto& avatar : _avatars) avatar.SetValue(0);
}

void Battle::Bind(const Core::BattleInfo& info) {
  // The reset empties the stored information, so info must not be a reference to this battle's own
  // Info().
  Reset();
  // Found before anything is stored, so a user who is not a player leaves the battle unbound.
  if (info.players.size() > _names.size()) {
    throw std::invalid_argument("a battle holds at most " + std::to_string(_names.size()) + " players, not " +
                                std::to_string(info.players.size()));
  }
  const int controlPlayerNo = info.GetPlayerNo(_context.UserId());
  _battleInfo = info;
  _random = BattleRandom::FromSeed(info.randSeed);
  _controlPlayerNo = controlPlayerNo;
  // Slots past the player count keep the empty values from Reset: with two players, slot 2 has no
  // name and avatar 0.
  for (std::size_t i = 0; i < info.players.size(); ++i) {
    _names[i].SetValue(info.players[i].name);
    _avatars[i].SetValue(info.players[i].avatar);
  }
}

std::int64_t Battle::ServerTime() const { return _context.Session().GetCurrentServerTick(); }

void Battle::SetState(BattleState state) {
  _state = state;
  // Entering Playing at server time 5000 gives a start time of 6000. Each further call with
  // Playing moves it again.
  if (state == BattleState::Playing) _startTime = ServerTime() + 1000;
}

void Battle::SetWave(int wave) {
  _wave = wave;
  _waveStartTick = _tick;
}

void Battle::SetScore(int score) {
  // Stored before the event is raised, so a handler that reads Score sees the new value. The event
  // is raised even when the score is unchanged.
  _score = score;
  _context.Events().scoreChanged.Raise(score);
}

void Battle::SetIsSynchronizing(bool synchronizing) {
  // Repeating true must not restart the clock: set at 10000 and again at 12000, the wait measured
  // at 13000 is 3000 ms, not 1000.
  if (synchronizing == _isSynchronizing) return;
  _isSynchronizing = synchronizing;
  if (synchronizing) _synchronizeStartTime = ServerTime();
}

std::int64_t Battle::ElapsedFromSynchronizeStarTime() const {
  return _isSynchronizing ? ServerTime() - _synchronizeStartTime : 0;
}

void Battle::IncReplaceCardCount() {
  ++_replaceCardCount;
  _lastReplaceCardTick = _tick;
}

void Battle::AddCommand(const BattleCard& card) {
  Core::BattleCommand command;
  command.id = _context.NextCommandId();
  command.playerNo = card.playerNo;
  command.type = card.type;
  command.level = card.level;
  command.stack = card.stack;
  // At 20 ticks a second, a card played at tick 100 is due at tick 120.
  command.tick = _tick + _context.TimeToTick(1.0f);
  _commandQueue.push_back(command);
}

BattleType Battle::Type() const { return EnumNames::Parse<BattleType>(_battleInfo.type).value_or(BattleType::None); }

bool Battle::ExistsPlayer(const std::string& userId) const {
  for (const Core::BattlePlayerInfo& player : _battleInfo.players) {
    if (player.userId == userId) return true;
  }
  return false;
}

std::optional<std::string> Battle::GetUserId(TeamType team) const {
  for (const Core::BattlePlayerInfo& player : _battleInfo.players) {
    if (player.team == team) return player.userId;
  }
  return std::nullopt;
}

// Unlike the name and tier getters, this throws for a number past the last player as well as for a
// negative one.
SharedList<Tuple> Battle::GetCards(int playerNo) const { return _battleInfo.players.at(Index(playerNo)).cards; }

// With two players, 0 and 1 give a player, 2 gives null and -1 throws. The pointer leads into the
// stored battle information, so it must not be kept across a Bind.
const Core::BattlePlayerInfo* Battle::FindPlayer(int playerNo) const {
  if (playerNo < 0) {
    throw std::out_of_range("player number " + std::to_string(playerNo) + " is negative");
  }
  const auto index = static_cast<std::size_t>(playerNo);
  return index < _battleInfo.players.size() ? &_battleInfo.players[index] : nullptr;
}

std::string Battle::GetPlayerUserId(int playerNo) const {
  const Core::BattlePlayerInfo* player = FindPlayer(playerNo);
  return player ? player->userId : std::string();
}

std::string Battle::GetPlayerName(int playerNo) const {
  const Core::BattlePlayerInfo* player = FindPlayer(playerNo);
  return player ? player->name : std::string();
}

int Battle::GetPlayerAvatar(int playerNo) const {
  const Core::BattlePlayerInfo* player = FindPlayer(playerNo);
  return player ? player->avatar : 0;
}

int Battle::GetPlayerTier(int playerNo) const {
  const Core::BattlePlayerInfo* player = FindPlayer(playerNo);
  return player ? player->tier : 0;
}

// A Dual battle is seen from the local user's end: for a user on Blue, Blue is Left and Red is
// Right. A team without players has no user id to match, so it lands on the Right. In other
// battles Red is Left for everyone.
SideType Battle::GetSide(TeamType team) const {
  if (Type() == BattleType::Dual) {
    return GetUserId(team) == _context.UserId() ? SideType::Left : SideType::Right;
  }
  return team == TeamType::Red ? SideType::Left : SideType::Right;
}

// Dual battles go by the control player's team here, while GetSide goes by the session's user id.
// The two are inverses as long as the control player is the local user, which Bind sets up.
TeamType Battle::GetTeam(SideType side) const {
  if (Type() == BattleType::Dual) {
    const TeamType mine = MyTeam();
    if (side == SideType::Left) return mine;
    return mine == TeamType::Red ? TeamType::Blue : TeamType::Red;
  }
  return side == SideType::Left ? TeamType::Red : TeamType::Blue;
}
