/*
 * Equality and the hash both cover the record through the shared record helpers, without
 * hand-written member lists.
 */
#include "battle/simulation/components/PlayerComponent.h"

#include "battle/simulation/RecordFields.h"

bool PlayerComponent::operator==(const PlayerComponent& other) const { return SameRecord(*this, other); }

int PlayerComponent::GetHashCode() const { return static_cast<int>(RecordHashOf(*this)); }
