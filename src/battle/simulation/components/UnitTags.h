#pragma once

// Tags of units.

// Every unit that is not a nexus.
struct HeroTag {};

struct NexusTag {};

// A dead unit other than a nexus; the live-unit queries leave it out.
struct DeadTag {};

// Killed by an instant-kill action; the presentation knocks the body away.
struct InstantKillTag {};
