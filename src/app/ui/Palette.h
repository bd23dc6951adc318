#pragma once

#include "platform/gfx/Color.h"
#include "platform/math/Vector2.h"

// The client's one set of colours and sizes. Screens name what a colour is for (a caption, a
// selected tab), never its channels, so that one change here restyles every screen alike. Data
// palettes (card grades, chat roles) stay in data/presentation.
struct Palette {
  // Surfaces, darkest first.
  static constexpr eng::Color Bar{0.12f, 0.14f, 0.22f, 0.92f};
  static constexpr eng::Color Panel{0.16f, 0.18f, 0.26f, 1.0f};
  static constexpr eng::Color Row{0.2f, 0.24f, 0.34f, 1.0f};
  static constexpr eng::Color RowHighlight{0.25f, 0.35f, 0.55f, 1.0f};
  static constexpr eng::Color Toast{0.08f, 0.08f, 0.12f, 0.88f};
  static constexpr eng::Color Banner{0.2f, 0.24f, 0.36f, 0.95f};
  static constexpr eng::Color Gauge{0.1f, 0.1f, 0.15f, 1.0f};
  // A tile's background gradient, top to bottom, where no data palette colours it.
  static constexpr eng::Color TileTop{0.3f, 0.35f, 0.5f, 1.0f};
  static constexpr eng::Color TileBottom{0.15f, 0.18f, 0.28f, 1.0f};

  // Veils over what lies behind: a popup's background, an open side menu, a locked item.
  static constexpr eng::Color Dim{0.0f, 0.0f, 0.0f, 0.6f};
  static constexpr eng::Color Shade{0.0f, 0.0f, 0.0f, 0.4f};
  static constexpr eng::Color Locked{0.0f, 0.0f, 0.0f, 0.55f};
  static constexpr eng::Color Inset{0.0f, 0.0f, 0.0f, 0.25f};
  // Over something already taken or used up.
  static constexpr eng::Color Done{0.2f, 0.2f, 0.25f, 0.75f};
  // Invisible, yet it takes taps.
  static constexpr eng::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
  // Untinted: a picture as drawn.
  static constexpr eng::Color Plain{1.0f, 1.0f, 1.0f, 1.0f};

  // Buttons.
  static constexpr eng::Color Confirm{0.25f, 0.52f, 0.9f, 1.0f};
  static constexpr eng::Color Cancel{0.45f, 0.47f, 0.55f, 1.0f};
  // The one call to action of a screen (Battle) and the selected menu entry.
  static constexpr eng::Color Action{0.95f, 0.6f, 0.15f, 1.0f};
  static constexpr eng::Color Event{0.75f, 0.3f, 0.8f, 1.0f};
  static constexpr eng::Color TabOn{0.3f, 0.55f, 0.95f, 1.0f};
  static constexpr eng::Color TabOff{0.22f, 0.25f, 0.33f, 1.0f};
  static constexpr eng::Color ToggleOn{0.3f, 0.75f, 0.45f, 1.0f};
  static constexpr eng::Color ToggleOff{0.4f, 0.42f, 0.48f, 1.0f};
  // A button beside the screen's main one (Sort, Use, Details).
  static constexpr eng::Color Secondary{0.25f, 0.35f, 0.55f, 1.0f};
  // Watching an advertisement for a reward.
  static constexpr eng::Color WatchAd{0.95f, 0.65f, 0.15f, 1.0f};
  // The two loot-box kinds.
  static constexpr eng::Color NormalBox{0.25f, 0.45f, 0.75f, 1.0f};
  static constexpr eng::Color PremiumBox{0.6f, 0.3f, 0.75f, 1.0f};
  // The game modes, each in its own colour.
  static constexpr eng::Color PvpMode{0.85f, 0.3f, 0.25f, 1.0f};
  static constexpr eng::Color CoopMode{0.25f, 0.62f, 0.4f, 1.0f};
  static constexpr eng::Color CustomMode{0.55f, 0.4f, 0.8f, 1.0f};
  static constexpr eng::Color PracticeMode{0.3f, 0.5f, 0.85f, 1.0f};

  // Card tiles.
  static constexpr eng::Color CostGem{0.16f, 0.42f, 0.85f, 1.0f};
  static constexpr eng::Color SelectedRim{1.0f, 0.84f, 0.2f, 1.0f};
  static constexpr eng::Color LevelUpMark{0.3f, 0.8f, 0.35f, 1.0f};
  static constexpr eng::Color ExpBadge{0.2f, 0.6f, 0.95f, 1.0f};
  static constexpr eng::Color EmptySlot{1.0f, 1.0f, 1.0f, 0.12f};
  static constexpr eng::Color LockVeil{0.0f, 0.0f, 0.0f, 0.75f};
  static constexpr eng::Color Shackle{0.8f, 0.8f, 0.8f, 1.0f};
  // A panel drawn over another one (a card's details).
  static constexpr eng::Color Overlay{0.1f, 0.12f, 0.18f, 0.97f};
  static constexpr eng::Color Spinner{1.0f, 1.0f, 1.0f, 0.7f};

  // Text.
  static constexpr eng::Color Text{0.95f, 0.95f, 0.97f, 1.0f};
  static constexpr eng::Color Title{1.0f, 0.86f, 0.45f, 1.0f};
  static constexpr eng::Color Caption{0.7f, 0.75f, 0.85f, 1.0f};
  static constexpr eng::Color Points{1.0f, 0.8f, 0.45f, 1.0f};
  static constexpr eng::Color Able{0.45f, 0.9f, 0.5f, 1.0f};
  static constexpr eng::Color Unable{1.0f, 0.45f, 0.4f, 1.0f};
  static constexpr eng::Color Warning{1.0f, 0.55f, 0.2f, 1.0f};
  // A battle's outcome and a record beaten.
  static constexpr eng::Color Victory{1.0f, 0.84f, 0.25f, 1.0f};
  static constexpr eng::Color Defeat{0.7f, 0.75f, 0.85f, 1.0f};
  // Dark text on a light surface (an input field, a chip).
  static constexpr eng::Color InkOnLight{0.1f, 0.1f, 0.12f, 1.0f};
  static constexpr eng::Color Placeholder{0.5f, 0.5f, 0.55f, 1.0f};
  static constexpr eng::Color InputField{0.95f, 0.95f, 0.97f, 1.0f};

  // Currencies, where no art is drawn.
  static constexpr eng::Color Gold{0.95f, 0.78f, 0.25f, 1.0f};
  static constexpr eng::Color Coin{0.8f, 0.82f, 0.86f, 1.0f};
  static constexpr eng::Color Crystal{0.45f, 0.75f, 1.0f, 1.0f};

  // The lobby's balloons and name tags.
  static constexpr eng::Color Balloon{1.0f, 1.0f, 1.0f, 0.92f};
  static constexpr eng::Color BalloonName{0.2f, 0.35f, 0.6f, 1.0f};
  static constexpr eng::Color EmoteBubble{1.0f, 1.0f, 1.0f, 0.25f};
  static constexpr eng::Color NameTag{0.0f, 0.0f, 0.0f, 0.45f};

  // Sign-in providers, in their own colours.
  static constexpr eng::Color Google{0.85f, 0.3f, 0.25f, 1.0f};
  static constexpr eng::Color Apple{0.85f, 0.85f, 0.88f, 1.0f};

  // Markers.
  static constexpr eng::Color BadgeDot{0.9f, 0.15f, 0.15f, 1.0f};
  static constexpr eng::Color GuideGlow{1.0f, 0.92f, 0.3f, 0.55f};
  static constexpr eng::Color GaugeFill{1.0f, 0.75f, 0.2f, 1.0f};
  // A mission's progress, and a battle's attack, defence and healing totals.
  static constexpr eng::Color Progress{0.3f, 0.8f, 0.45f, 1.0f};
  static constexpr eng::Color AttackStat{0.9f, 0.35f, 0.3f, 1.0f};
  static constexpr eng::Color DefenseStat{0.35f, 0.6f, 0.95f, 1.0f};
  static constexpr eng::Color HealStat{0.4f, 0.85f, 0.45f, 1.0f};
  // Behind what a box gave, and a bonus on a product.
  static constexpr eng::Color RewardGlow{1.0f, 0.85f, 0.3f, 0.35f};
  static constexpr eng::Color Bonus{0.9f, 0.25f, 0.3f, 1.0f};
  // The player's own name over their avatar (#00FFFF).
  static constexpr eng::Color OwnName{0.0f, 1.0f, 1.0f, 1.0f};
  // The player's own place on a track or list.
  static constexpr eng::Color Marker{1.0f, 0.95f, 0.6f, 1.0f};

  // The menu views' scrolling backdrops: each view's ground and the faint figure tiled over it,
  // dark enough for the view's text.
  static constexpr eng::Color CardsGround{0.13f, 0.2f, 0.33f, 1.0f};
  static constexpr eng::Color CardsFigure{0.17f, 0.25f, 0.4f, 1.0f};
  static constexpr eng::Color BoxesGround{0.2f, 0.15f, 0.3f, 1.0f};
  static constexpr eng::Color BoxesFigure{0.25f, 0.19f, 0.37f, 1.0f};
  static constexpr eng::Color ShopGround{0.1f, 0.22f, 0.24f, 1.0f};
  static constexpr eng::Color ShopFigure{0.13f, 0.28f, 0.3f, 1.0f};
  static constexpr eng::Color RanksGround{0.24f, 0.16f, 0.12f, 1.0f};
  static constexpr eng::Color RanksFigure{0.3f, 0.2f, 0.15f, 1.0f};

  // The battle screen. Its panels let the field show through; the rest names what it marks.
  static constexpr eng::Color BattlePanel{0.05f, 0.05f, 0.12f, 0.7f};
  static constexpr eng::Color Fever{0.9f, 0.25f, 0.1f, 0.8f};
  static constexpr eng::Color Energy{0.9f, 0.3f, 0.85f, 1.0f};
  // Over a hand card, the share of its cost the energy does not cover yet.
  static constexpr eng::Color EnergyMissing{0.35f, 0.85f, 1.0f, 0.35f};
  static constexpr eng::Color SpellStack{0.8f, 0.55f, 1.0f, 1.0f};
  // Leaving the battle.
  static constexpr eng::Color GiveUp{0.7f, 0.2f, 0.2f, 1.0f};
  // The test tool's player toggles.
  static constexpr eng::Color RedTeam{0.85f, 0.25f, 0.25f, 1.0f};
  static constexpr eng::Color BlueTeam{0.25f, 0.45f, 0.9f, 1.0f};

  // Font sizes.
  static constexpr float TitleFont = 48.0f;
  static constexpr float ButtonFont = 40.0f;
  static constexpr float BodyFont = 34.0f;
  // A player's name where a row or bar has room for one line of it.
  static constexpr float NameFont = 30.0f;
  static constexpr float CaptionFont = 28.0f;
  static constexpr float SmallFont = 24.0f;

  // Sizes.
  static constexpr float ButtonHeight = 80.0f;
  static constexpr float IconSize = 48.0f;
  static constexpr float SmallIconSize = 36.0f;
  static constexpr float RowHeight = 120.0f;
  // Inside a panel, between its rim and what it holds.
  static constexpr float Padding = 16.0f;
  static constexpr eng::Vector2 BadgeSize{30.0f, 30.0f};
};
