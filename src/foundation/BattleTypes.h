#pragma once

// The battle enumerations that the balance data, the Core records and the simulation share.

enum class BattleState : int { None = 0, Preparing = 1, Playing = 2, Done = 3 };

// The battle information carries the value's name as text ("Dual", "Coop").
enum class BattleType : int { None = 0, Dual = 1, Coop = 2, Practice = 10000, Test = 10001 };

enum class TeamType : int { Red = 0, Blue = 1, Max = 2, None = 3 };

// Where a team stands; in Dual battles the local player's team is always on the left.
enum class SideType : int { Left = 0, Right = 1 };
