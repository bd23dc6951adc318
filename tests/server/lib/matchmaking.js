// The queue of players looking for a battle, one per battle type. Two players who wait at the same
// time meet; a player left alone for botDelayMs meets a bot instead (never, when it is negative).
'use strict';

class Matchmaker {
  // onMatch(type, [userA, userB]) and onBot(type, user) make the battles.
  constructor({ botDelayMs, onMatch, onBot }) {
    this.botDelayMs = botDelayMs;
    this.onMatch = onMatch;
    this.onBot = onBot;
    this.waiting = new Map(); // user id -> { user, type, timer }
  }

  // Queues the user, or matches them at once with one who waits for the same type.
  start(user, type) {
    this.stop(user.id);
    const partner = [...this.waiting.values()].find((entry) => entry.type === type);
    if (partner) {
      this.stop(partner.user.id);
      this.onMatch(type, [partner.user, user]);
      return;
    }
    const entry = { user, type, timer: null };
    if (this.botDelayMs === 0) {
      this.onBot(type, user);
      return;
    }
    if (this.botDelayMs > 0) {
      entry.timer = setTimeout(() => {
        if (this.waiting.get(user.id) !== entry) return;
        this.waiting.delete(user.id);
        this.onBot(type, user);
      }, this.botDelayMs);
      entry.timer.unref?.();
    }
    this.waiting.set(user.id, entry);
  }

  // Takes the user out of the queue: false when they were not in it.
  stop(userId) {
    const entry = this.waiting.get(userId);
    if (!entry) return false;
    clearTimeout(entry.timer);
    this.waiting.delete(userId);
    return true;
  }

  isWaiting(userId) {
    return this.waiting.has(userId);
  }

  close() {
    for (const entry of this.waiting.values()) clearTimeout(entry.timer);
    this.waiting.clear();
  }
}

module.exports = { Matchmaker };
