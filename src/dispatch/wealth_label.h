#pragma once
// The table's wealth figure lbwealth beside its picture Imgwealth. Each update shows both, or
// hides both (the caption untouched) while WealthValue is 0.

struct Client;

enum class WealthForm {
  TableInfo,    // WealthValue, 1 below 1; 16 pt up to 4 characters, else 13
  OutOfCoins,   // SmallestPositive; below 100: 16 pt (15 small), else 12 (11 small)
  PlayerLeft,   // SmallestPositive, 1 below 10; 16 pt up to 4 characters, else 13
  SeatFull,     // SmallestPositive; 16 pt up to 4 characters, else 13
  SeatShort,    // SmallestPositive; the font stays
};

void UpdateWealthLabel(Client& client, WealthForm form);
