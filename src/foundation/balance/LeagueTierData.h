/*
 * Plain record of one league tier's point and trophy settings, all zero until filled in.
 */
#pragma once

struct LeagueTierData {
  int tier = 0;
  int promoteLp = 0;
  int demoteLp = 0;
  int minIncLp = 0;
  int maxIncLp = 0;
  int minDecLp = 0;
  int maxDecLp = 0;
  int minIncTrophy = 0;
  int maxIncTrophy = 0;
  int initLp = 0;
  int initTier = 0;
};
