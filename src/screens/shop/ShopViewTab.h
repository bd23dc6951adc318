#pragma once

// The shop's tab pages, by their tab index.
enum class ShopViewTab : int { Event = 0, Crystal = 1, Gold = 2, Special = 3 };
