/*
 * Looks for mistakes in the balance document in two separate ways and returns them as lines of
 * text. Strict works on the JSON: it reads the text into the model, writes the model back and
 * compares the members of both, which shows unknown and missing fields. Consistency works on a
 * loaded BalanceData: a Checker indexes the cards by type and runs its groups of rules, which all
 * add to one list. A broken rule does not stop the rules after it, and an empty list means that
 * nothing was found.
 */
#include "foundation/balance/BalanceDataCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "foundation/balance/BalanceDataJson.h"

namespace BalanceDataCheck {

namespace {

// Index("cards", 3) gives "cards[3]"; nested calls build longer paths such as "bots[0].decks[1]".
std::string Index(std::string_view path, std::size_t i) { return std::string(path) + "[" + std::to_string(i) + "]"; }

// Compares the text's members with the members that the model writes for what it read.
void CompareMembers(const nlohmann::json& actual, const nlohmann::json& expected, const std::string& path,
                    std::vector<std::string>& problems) {
  // The written model decides the shape to compare against. Numbers and booleans match none of the
  // branches, so their values are not compared.
  if (expected.is_object()) {
    if (!actual.is_object()) return;  // the reader has already refused such a text
    for (const auto& [name, value] : actual.items()) {
      const std::string at = path.empty() ? name : path + "." + name;
      if (!expected.contains(name)) {
        // An unknown member is reported once and not entered, as the model has nothing to compare
        // its contents with.
        problems.push_back(at + ": not a field of the model");
      } else {
        CompareMembers(value, expected.at(name), at, problems);
      }
    }
    for (const auto& [name, value] : expected.items()) {
      if (!actual.contains(name)) problems.push_back((path.empty() ? name : path + "." + name) + ": missing");
    }
  } else if (expected.is_array()) {
    if (!actual.is_array()) {
      problems.push_back(path + ": missing (null)");
      return;
    }
    // Stopping at the shorter of the two lists keeps both indexes in range.
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
      CompareMembers(actual[i], expected[i], Index(path, i), problems);
    }
  } else if (expected.is_string() && actual.is_null()) {
    problems.push_back(path + ": missing (null)");
  }
}

class Checker {
 public:
  // The index points into the document, which must therefore outlive the checker and keep its card
  // list unchanged. For a repeated type emplace keeps the first card; CheckCards reports the
  // repetition.
  explicit Checker(const BalanceData& data) : _data(data) {
    for (const CardData& card : data.cards) _cards.emplace(card.type, &card);
  }

  // The card index is complete before the first group runs, so the order here affects only the
  // order of the report. The list is moved out at the end, so a checker is good for one run.
  std::vector<std::string> Run() {
    CheckCommon();
    CheckDual();
    CheckCards();
    CheckCoop();
    CheckEconomy();
    return std::move(_problems);
  }

 private:
  void Fail(const std::string& path, const std::string& what) { _problems.push_back(path + ": " + what); }

  // The battle's own conversion: tickPerSecond × seconds in float, rounded half to even, held to the
  // int range (not-a-number gives 0).
  int Ticks(float seconds) const {
    // At 10 ticks per second, 0.25 s gives 2.5 and rounds to 2, while 0.75 s gives 7.5 and rounds
    // to 8.
    const float product = static_cast<float>(_data.common.tickPerSecond) * seconds;
    const double whole = std::nearbyint(static_cast<double>(product));
    // These tests must come before the cast, because converting a not-a-number or out-of-range
    // double to int is undefined in C++.
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483647.0) return std::numeric_limits<int>::max();
    if (whole <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
  }

  void Positive(const std::string& path, float value) {
    // Written as a negated comparison so that not-a-number fails too; `value <= 0` would let it
    // through.
    if (!(value > 0.0f)) Fail(path, "must be above 0 (the battle divides by it)");
  }
  void AtLeastOneTick(const std::string& path, float seconds) {
    // At 10 ticks per second, 0.04 s rounds to 0 ticks and fails, while 0.06 s rounds to 1 and
    // passes.
    if (Ticks(seconds) < 1) Fail(path, "must last at least one tick");
  }

  const CardData* Card(int type) const {
    const auto it = _cards.find(type);
    return it == _cards.end() ? nullptr : it->second;
  }
  // Tells an unknown type from a card of the wrong category, so the report shows whether the
  // number or the choice of card is wrong.
  void HeroCard(const std::string& path, int type) {
    const CardData* card = Card(type);
    if (card == nullptr) {
      Fail(path, "no card has the type " + std::to_string(type));
    } else if (card->category != CardCategory::Hero) {
      Fail(path, "the card " + std::to_string(type) + " is not a hero card");
    }
  }

  void CheckCommon() {
    const CommonBalanceData& c = _data.common;
    if (c.tickPerSecond < 1) Fail("common.tickPerSecond", "must be at least 1 (ticks are counted modulo it)");
    if (c.syncIntervalTick < 1) Fail("common.syncIntervalTick", "must be at least 1");
    // A command made at tick q is applied up to 2 sync intervals - 1 later, and its first spawner is
    // due one second after q: a shorter second leaves spawners overdue.
    if (c.tickPerSecond >= 1 && Ticks(1.0f) < 2 * std::int64_t{c.syncIntervalTick} - 1) {
      Fail("common.syncIntervalTick", "two intervals must fit in one second of ticks");
    }
    Positive("common.nexusAttackSpeed", c.nexusAttackSpeed);
    // A modifier of -0.5 leaves a divisor of 0.5, and -1 would leave 0.
    if (!(c.maxDecAttackSpd > -1.0f)) {
      Fail("common.maxDecAttackSpd", "must stay above -1 (the attack interval divides by 1 + the modifier)");
    }
    if (c.maxDecAttackSpd > c.maxIncAttackSpd) Fail("common.maxDecAttackSpd", "is above maxIncAttackSpd");
    if (c.maxDecAttack > c.maxIncAttack) Fail("common.maxDecAttack", "is above maxIncAttack");
    if (c.maxDecDefense > c.maxIncDefense) Fail("common.maxDecDefense", "is above maxIncDefense");
    // Needs a test of its own, since the loop below says nothing about an empty list.
    if (c.nexusHp.empty()) Fail("common.nexusHp", "needs an entry for tier 0");
    for (std::size_t i = 0; i < c.nexusHp.size(); ++i) {
      if (c.nexusHp[i] < 1) Fail(Index("common.nexusHp", i), "must be at least 1");
    }
    if (c.maxCard < 1) Fail("common.maxCard", "must be at least 1");
    if (c.deckSize < c.maxCard) Fail("common.deckSize", "must hold at least a hand");
    if (c.maxEnergy < 1) Fail("common.maxEnergy", "must be at least 1");
    if (c.maxSpawnableHero < 1) Fail("common.maxSpawnableHero", "must be at least 1");
    if (c.minNameLength < 1 || c.minNameLength > c.maxNameLength) Fail("common.minNameLength", "must be 1 to maxNameLength");
    for (std::size_t i = 0; i < c.startingCards.size(); ++i) {
      if (Card(c.startingCards[i]) == nullptr) Fail(Index("common.startingCards", i), "no such card");
    }
  }

  void CheckDual() {
    const DualBalanceData& d = _data.dual;
    // A battleTime below 1 switches this comparison off, and likewise the upper bound on the shove
    // times below.
    if (d.battleTime >= 1 && d.feverTime >= d.battleTime) Fail("dual.feverTime", "must be shorter than battleTime");
    // Each row joins a charge time with its amount; both problems are reported under the name of
    // the time field.
    for (const auto& [name, seconds, amount] :
         {std::tuple{"dual.energyChargeTime", d.energyChargeTime, d.energyChargeAmount},
          std::tuple{"dual.energyChargeFeverTime", d.energyChargeFeverTime, d.energyChargeFeverAmount}}) {
      if (seconds < 1) Fail(name, "must be at least 1");
      if (amount < 1) Fail(name, "charges nothing (its amount is below 1)");
    }
    // A shove whose tick has passed blocks every later one, so the list must rise.
    float previous = -1.0f;
    for (std::size_t i = 0; i < d.nexusActions.size(); ++i) {
      const NexusActionData& action = d.nexusActions[i];
      const std::string path = Index("dual.nexusActions", i);
      // Starting from -1 lets the first shove come at time 0. Of the times 30, 60 and 60 the third
      // fails, because an equal time is not a later one.
      if (!(action.time > previous)) Fail(path + ".time", "must come after the shove before it");
      if (d.battleTime >= 1 && action.time >= static_cast<float>(d.battleTime)) Fail(path + ".time", "after the battle ends");
      previous = action.time;
    }
  }

  void CheckCards() {
    std::set<int> types;
    for (std::size_t i = 0; i < _data.cards.size(); ++i) {
      const CardData& card = _data.cards[i];
      const std::string path = Index("cards", i);
      if (card.type == 0) Fail(path + ".type", "0 means no card");
      // insert reports false when the set already holds the type, so the second and later cards of
      // a type are named, not the first.
      if (!types.insert(card.type).second) Fail(path + ".type", "repeats the type " + std::to_string(card.type));
      if (card.key.empty()) Fail(path + ".key", "is empty");
      if (card.tier < 1 || card.tier > 4) Fail(path + ".tier", "must be 1 to 4 (it selects a level-up table)");
      if (card.initLevel < 1) Fail(path + ".initLevel", "must be at least 1");
      if (card.cost < 0) Fail(path + ".cost", "is negative");
      // Only the half that belongs to the category is checked; the hero data of a spell card is
      // not looked at, nor the spell data of a hero card.
      if (card.category == CardCategory::Hero) {
        CheckHero(path, card);
      } else if (card.category == CardCategory::Spell) {
        CheckSpell(path + ".spell", card.spell);
      } else {
        Fail(path + ".category", "a card is a hero or a spell");
      }
    }
  }

  void CheckHero(const std::string& cardPath, const CardData& card) {
    const HeroData& h = card.hero;
    const std::string path = cardPath + ".hero";
    if (card.targetingFilter == TargetingFilter::None) Fail(cardPath + ".targetingFilter", "the unit could attack nothing");
    Positive(path + ".attackSpeed", h.attackSpeed);
    // A hero that does not move is exempt, so its moveSpeed may stay 0.
    if (!h.notMove) Positive(path + ".moveSpeed", h.moveSpeed);
    if (h.spawnCount < 1) Fail(path + ".spawnCount", "must be at least 1");
    if (h.attackHitCount < 1) Fail(path + ".attackHitCount", "must be at least 1");
    if (h.baseHp < 1) Fail(path + ".baseHp", "must be at least 1");
    Positive(path + ".scale", h.scale);
    // The minimum must lie strictly below the maximum: 10 and 10 fail, 10 and 11 pass.
    if (h.revivable && (h.reviveMinHp < 1 || h.reviveMinHp >= h.reviveMaxHp)) {
      Fail(path + ".reviveMinHp", "the revival draw needs 1 <= reviveMinHp < reviveMaxHp");
    }
    // The set belongs to one hero, so skill ids must differ within a hero but may recur in
    // another.
    std::set<int> ids;
    for (std::size_t i = 0; i < h.skills.size(); ++i) {
      const SkillData& skill = h.skills[i];
      const std::string skillPath = Index(path + ".skills", i);
      if (!ids.insert(skill.id).second) Fail(skillPath + ".id", "repeats the skill id " + std::to_string(skill.id));
      CheckSkill(skillPath, skill);
    }
  }

  void CheckSkill(const std::string& path, const SkillData& skill) {
    // The skill hit treats a skill without an action list as a skill the hero does not have.
    if (skill.actions.IsAbsent()) Fail(path + ".actions", "is absent");
    if (skill.cooldown < 0.0f) Fail(path + ".cooldown", "is negative");
    // Counted in ticks, not seconds, because a small positive cooldown can still round to 0. A
    // negative one on such a skill is reported by both tests.
    if (skill.usage == SkillUsage::OnUpdate && Ticks(skill.cooldown) < 1) {
      Fail(path + ".cooldown", "a passive skill without a cooldown fires on every tick");
    }
    for (std::size_t i = 0; i < skill.actions.size(); ++i) CheckAction(Index(path + ".actions", i), skill.actions[i]);
    for (std::size_t i = 0; i < skill.projectiles.size(); ++i) {
      const ProjectileData& projectile = skill.projectiles[i];
      const std::string projectilePath = Index(path + ".projectiles", i);
      CheckEffects(projectilePath + ".statusEffects", projectile.statusEffects);
      // The aoeData of any other projectile type is left unchecked.
      if (projectile.type == ProjectileType::Aoe) CheckAoe(projectilePath + ".aoeData", projectile.aoeData);
    }
    for (std::size_t i = 0; i < skill.aoes.size(); ++i) CheckAoe(Index(path + ".aoes", i), skill.aoes[i]);
  }

  void CheckAction(const std::string& path, const SkillActionData& action) {
    switch (action.type) {
      case SkillAction::None:
      case SkillAction::Aoe:
        Fail(path + ".type", "the battle has no rule for this action");
        break;
      case SkillAction::StatusEffect:
        // An empty list has to be caught here, as the shared check after the switch has no entry
        // to complain about.
        if (action.statusEffects.empty()) Fail(path + ".statusEffects", "is empty");
        break;
      case SkillAction::Summon: {
        const auto& summon = action.summon;
        if (summon.count < 1) Fail(path + ".summon.count", "must be at least 1");
        std::int64_t total = 0;
        for (std::size_t i = 0; i < summon.types.size(); ++i) {
          HeroCard(Index(path + ".summon.types", i) + ".x", summon.types[i].x);
          // In each entry x is the card type and y its weight. Weights of 60 and 30 add up to 90,
          // which would leave the draws 90 to 99 without a summon.
          total += summon.types[i].y;
        }
        // The draw is 0 to 99: weights below 100 leave some draws without a summon.
        if (total < 100) Fail(path + ".summon.types", "weights must add up to 100");
        break;
      }
      case SkillAction::Move: {
        const auto& move = action.move;
        Positive(path + ".move.time", move.time);
        // Goes further than the test above: a time can be positive and still round to 0 ticks.
        AtLeastOneTick(path + ".move.time", move.time);
        // Pulses fall on multiples of the interval's ticks.
        if (move.hitInterval > 0.0f) AtLeastOneTick(path + ".move.hitInterval", move.hitInterval);
        // None means that the move carries no effect, which is allowed here, whereas CheckEffect
        // would report it.
        if (move.statusEffect.type != StatusEffectType::None) CheckEffect(path + ".move.statusEffect", move.statusEffect);
        break;
      }
      default:
        break;
    }
    // Runs for every action type, since the cases above leave the switch with break and not with
    // return.
    CheckEffects(path + ".statusEffects", action.statusEffects);
  }

  void CheckEffects(const std::string& path, const SharedList<StatusEffectData>& effects) {
    for (std::size_t i = 0; i < effects.size(); ++i) CheckEffect(Index(path, i), effects[i]);
  }

  void CheckEffect(const std::string& path, const StatusEffectData& effect) {
    if (effect.type == StatusEffectType::None) Fail(path + ".type", "an effect of type None does nothing");
    if (effect.keepTime < 0.0f) Fail(path + ".keepTime", "is negative");
    // With a maxStackCount of 0 or less, transformType is not checked and may hold any number.
    if (effect.type == StatusEffectType::ReshapeAbility && effect.maxStackCount > 0) {
      HeroCard(path + ".reshapeAbility.transformType", effect.reshapeAbility.transformType);
    }
  }

  void CheckAoe(const std::string& path, const AoeData& aoe) {
    // An area whose end tick is its creation tick is never processed.
    AtLeastOneTick(path + ".keepTime", aoe.keepTime);
  }

  void CheckSpell(const std::string& path, const SpellData& spell) {
    if (spell.action == SpellAction::None) Fail(path + ".action", "the battle has no rule for this spell");
    if (spell.minTier > spell.maxTier) Fail(path + ".minTier", "is above maxTier");
    if (spell.chance < 1) Fail(path + ".chance", "the spell is never drawn");
    // A spell without the coop flag is checked once per stack, with wave 0. A coop spell is
    // checked for the waves 1 to n: with 3 waves, each stack needs a row in waves 1, 2 and 3.
    // Without any waves it falls back to the single check.
    const int waves = spell.coop ? static_cast<int>(_data.coop.waves.size()) : 0;
    for (int stack = 0; stack < SpellData::MaxStack(); ++stack) {
      for (int wave = waves > 0 ? 1 : 0; wave <= waves; ++wave) {
        if (spell.GetStack(stack, wave) == SpellStackData::Null) {
          // Stacks count from 0 in the code and from 1 in the message, so a gap at index 0 reads
          // "stack 1".
          Fail(path + ".stacks", "no row for stack " + std::to_string(stack + 1) +
                                     (wave > 0 ? " in wave " + std::to_string(wave) : ""));
        }
      }
    }
  }

  // Shared by normal, boss and mid-boss spawners, so a rule added here applies to all three.
  void CheckSpawner(const std::string& path, const CoopSpawnerData& spawner) {
    HeroCard(path + ".type", spawner.type);
    if (spawner.level < 1) Fail(path + ".level", "must be at least 1");
    if (spawner.spawnDelay < 0.0f) Fail(path + ".spawnDelay", "is negative");
  }

  void CheckCoop() {
    const CoopBalanceData& c = _data.coop;
    if (c.energyChargeTime < 1) Fail("coop.energyChargeTime", "must be at least 1");
    if (c.energyChargeAmount < 1) Fail("coop.energyChargeAmount", "must be at least 1");
    if (c.waves.empty()) Fail("coop.waves", "a cooperative battle needs a wave");
    for (const auto& [name, list] : {std::pair{"coop.waveClearCoinRewards", &c.waveClearCoinRewards},
                                     std::pair{"coop.waveClearTrophyRewards", &c.waveClearTrophyRewards}}) {
      // Five waves need exactly five entries in each list; both a shorter and a longer list are
      // reported.
      if (list->size() != c.waves.size()) Fail(name, "needs one entry per wave");
    }
    for (std::size_t w = 0; w < c.waves.size(); ++w) {
      const CoopWaveData& wave = c.waves[w];
      const std::string path = Index("coop.waves", w);
      if (wave.redNexusHp < 1 || wave.blueNexusHp < 1) Fail(path, "both nexus need hit points");
      // Set-up fails when the pool runs dry before normalSpawnCount picks; a negative count never does.
      long capacity = 0;
      for (std::size_t i = 0; i < wave.normalSpawners.size(); ++i) {
        const CoopSpawnerData& spawner = wave.normalSpawners[i];
        CheckSpawner(Index(path + ".normalSpawners", i), spawner);
        // For 10 picks, spawners with a maxSpawnCount of 3 and 0 offer 3 + 1 = 4, which is too
        // few, as 0 still counts as one pick. A single negative count adds the full 10 and
        // suffices alone.
        capacity += spawner.maxSpawnCount < 0 ? wave.normalSpawnCount : std::max(1, spawner.maxSpawnCount);
      }
      if (capacity < wave.normalSpawnCount) Fail(path + ".normalSpawnCount", "more picks than the spawners allow");
      for (std::size_t b = 0; b < wave.bossSpawners.size(); ++b) {
        const CoopBossSpawnerData& boss = wave.bossSpawners[b];
        const std::string bossPath = Index(path + ".bossSpawners", b);
        CheckSpawner(bossPath + ".bossSpawner", boss.bossSpawner);
        for (std::size_t i = 0; i < boss.midBossSpawners.size(); ++i) {
          CheckSpawner(Index(bossPath + ".midBossSpawners", i), boss.midBossSpawners[i]);
        }
      }
    }
  }

  void CheckEconomy() {
    if (_data.bots.empty()) Fail("bots", "needs a bot for tier 0");
    for (std::size_t i = 0; i < _data.bots.size(); ++i) {
      const BotData& bot = _data.bots[i];
      Positive(Index("bots", i) + ".thinkDelay", bot.thinkDelay);
      for (std::size_t d = 0; d < bot.decks.size(); ++d) {
        const auto& cards = bot.decks[d].cards;
        for (std::size_t k = 0; k < cards.size(); ++k) {
          // x is the card type of a deck entry. Any existing card will do here, hero or spell.
          if (Card(cards[k].x) == nullptr) Fail(Index(Index(Index("bots", i) + ".decks", d) + ".cards", k), "no such card");
        }
      }
    }
    for (const auto& [name, table] :
         {std::pair{"t1CardLevels", &_data.t1CardLevels}, std::pair{"t2CardLevels", &_data.t2CardLevels},
          std::pair{"t3CardLevels", &_data.t3CardLevels}, std::pair{"t4CardLevels", &_data.t4CardLevels}}) {
      if (table->empty()) Fail(name, "a tier without level-up steps");
    }
    for (LootBoxCategory category : {LootBoxCategory::Normal, LootBoxCategory::Premium}) {
      int found = 0;
      // Counting, and not just searching, lets both a missing box and a second one of the category
      // fail.
      for (const LootBoxData& box : _data.lootBoxes) found += box.category == category ? 1 : 0;
      if (found != 1) Fail("lootBoxes", "needs exactly one box of category " + std::to_string(static_cast<int>(category)));
    }
    for (std::size_t i = 0; i < _data.lootBoxes.size(); ++i) {
      const LootBoxData& box = _data.lootBoxes[i];
      if (box.goldMin > box.goldMax) Fail(Index("lootBoxes", i) + ".goldMin", "is above goldMax");
    }
    std::set<int> tiers;
    for (std::size_t i = 0; i < _data.leagueTiers.size(); ++i) {
      if (!tiers.insert(_data.leagueTiers[i].tier).second) Fail(Index("leagueTiers", i) + ".tier", "repeats a tier");
    }
    std::set<int> emotes;
    for (std::size_t i = 0; i < _data.emotes.size(); ++i) {
      if (!emotes.insert(_data.emotes[i].type).second) Fail(Index("emotes", i) + ".type", "repeats an emote");
    }
    if (_data.season.datas.empty()) Fail("season.datas", "the season schedule needs a season");
    if (_data.season.intervalDays < 1) Fail("season.intervalDays", "must be at least 1");
    for (std::size_t i = 0; i < _data.mission.eventMissions.size(); ++i) {
      const EventMissionData& event = _data.mission.eventMissions[i];
      // An event may start and end at the same time; only a start after the end is refused.
      if (event.startTime > event.endTime) Fail(Index("mission.eventMissions", i) + ".startTime", "is after endTime");
    }
  }

  const BalanceData& _data;
  std::unordered_map<int, const CardData*> _cards;
  std::vector<std::string> _problems;
};

}  // namespace

std::vector<std::string> Strict(std::string_view text) {
  try {
    // The typed read comes first because CompareMembers relies on it having refused texts of the
    // wrong shape. If either parse throws, the exception's message is the only entry returned.
    const BalanceData data = BalanceDataJson::Parse(text);
    const nlohmann::json actual = nlohmann::json::parse(text.begin(), text.end());
    std::vector<std::string> problems;
    CompareMembers(actual, BalanceDataJson::Write(data), "", problems);
    return problems;
  } catch (const std::exception& error) {
    return {error.what()};
  }
}

// Sees only the values in the model, where a field left out of the text looks like one written
// with its default; Strict is what tells the two apart.
std::vector<std::string> Consistency(const BalanceData& data) { return Checker(data).Run(); }

}  // namespace BalanceDataCheck
