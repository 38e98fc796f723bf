/*
 * Reads the whole pad list as a single core field.
 */
#include "core/UnlockOneByOneConfig.h"

void ReadFields(JsonReader& r, UnlockOneByOneConfig& d) { r.Core("config", d.config); }
