#pragma once

// The views of the main scene. View changes travel in events and pick music and camera placements,
// so the enumeration lives below the app.
enum class ViewType : int { None = 0, Main = 1, Card = 2, LootBox = 3, Shop = 4, Rank = 5, Battle = 6 };
