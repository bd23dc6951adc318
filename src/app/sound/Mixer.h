#pragma once

// The effect channels of the sound player; each value is also its output's effect channel.
enum class Mixer : int { Popup = 0, Battle = 1, Skill = 2, Die = 3, Ui = 4 };
