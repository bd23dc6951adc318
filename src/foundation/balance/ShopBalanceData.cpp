/*
 * Defines the one shared blank product, every field at its default.
 */
#include "foundation/balance/ShopBalanceData.h"

const ShopProductData ShopProductData::Null{};
