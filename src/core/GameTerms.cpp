/*
 * Builds the term list once, from the macro that names the constants.
 */
#include "core/GameTerms.h"

const std::vector<const char*>& GameTerms::All() {
#define PANMIRE_GAME_TERM(name) #name,
  static const std::vector<const char*> all = {PANMIRE_GAME_TERMS(PANMIRE_GAME_TERM)};
#undef PANMIRE_GAME_TERM
  return all;
}
