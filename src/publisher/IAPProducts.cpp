/*
 * Builds the product catalogue on the first call and returns that same list afterwards: two
 * products bought once and five that can be bought repeatedly.
 */
#include "publisher/IAPProducts.h"

const std::vector<pm::ProductDefinition>& IAPProducts::ProductDic() {
  using pm::ProductType;
  static const std::vector<pm::ProductDefinition> products = {
      {NoAds, ProductType::NonConsumable}, {NoAdsRock, ProductType::NonConsumable}, {rock80, ProductType::Consumable},
      {rock500, ProductType::Consumable},  {rock1200, ProductType::Consumable},     {rock2500, ProductType::Consumable},
      {rock6500, ProductType::Consumable},
  };
  return products;
}
