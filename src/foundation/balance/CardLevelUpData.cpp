/*
 * Defines the shared Null step, whose exp and cost are 0.
 */
#include "foundation/balance/CardLevelUpData.h"

const CardLevelUpData CardLevelUpData::Null{};
