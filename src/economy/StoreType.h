// The kind of a store page (energy or coins) and of a store item (coins for energy, or an advert).
#pragma once

enum class StoreType { Life = 0, Coin = 1, RewardAD = 4 };
