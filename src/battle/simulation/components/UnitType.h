/*
 * Tells heroes from nexuses; CalcDamage picks its bonuses by it.
 */
#pragma once

enum class UnitType : int { None = 0, Hero = 1, Nexus = 2 };
