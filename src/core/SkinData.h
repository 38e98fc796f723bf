#pragma once
#include <string>

#include "core/JsonReader.h"

// Ownership of one skin.
class SkinData {
 public:
  std::string id;       // as in the configuration asset
  bool isHave = false;  // owned
  int adNum = 0;        // adverts watched towards an advert-priced skin

  bool operator==(const SkinData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Core("id", d.id);
    v.Core("isHave", d.isHave);
    v.Opt("adNum", d.adNum);
  }
};
