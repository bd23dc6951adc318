#pragma once

struct EmoteData {
  int type = 0;
  bool basic = false;  // shown to every player without an owned emote
};
