/*
 * Reads a remote value without creating the Firebase tool; absence yields an empty string.
 */
#include "publisher/QZTools.h"

#include "publisher/FirebaseTool.h"

std::string QZTools::ConfigValueForKey(const std::string& key) {
  const FirebaseTool* f = FirebaseTool::Existing();
  return f ? f->RemoteValue(key).value_or("") : "";
}
