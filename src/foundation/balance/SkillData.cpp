/*
 * Defines the one shared blank skill, every field at its default.
 */
#include "foundation/balance/SkillData.h"

const SkillData SkillData::Null{};
