#pragma once

// The animations whose hit moments the rules time: the default attack and the two skill animations.
enum class HitEventType : int { Attack1 = 0, Skill1 = 1, Skill2 = 2, Max = 3 };
