#pragma once
#include <stdexcept>
#include <string>

#include "core/JsonReader.h"

// nlohmann's from_json for the persisted records: the same strict reading as
// ReadRecord, reported as an exception (nlohmann's own convention) naming the
// field. Game code reads records with ReadRecord and never sees the exception.
template <JsonRecord T>
void FromJsonStrict(const nlohmann::json& j, T& out, const char* what) {
  std::string error = ReadRecord(j, out);
  if (!error.empty()) throw std::invalid_argument(std::string(what) + ": " + error);
}
