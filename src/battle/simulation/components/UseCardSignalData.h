#pragma once

// A request to play a hand card.
struct UseCardSignalData {
  int playerNo = 0;
  int cardId = 0;  // id of the hand card

  template <class F>
  static constexpr void Fields(F&& field) {
    field("playerNo", &UseCardSignalData::playerNo);
    field("cardId", &UseCardSignalData::cardId);
  }
};
