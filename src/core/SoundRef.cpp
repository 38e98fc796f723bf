#include "core/SoundRef.h"

#include "core/JsonReader.h"
#include "platform/engine/Resources.h"

bool ReadJson(const nlohmann::json& v, const std::string& where, std::string& error, SoundRef& out) {
  std::string p;
  if (!ReadJson(v, where, error, p)) return false;
  if (p.rfind("audio/", 0) != 0 || !pm::Resources::Exists(p)) {
    JsonReader::SetError(error, where, "no sound recipe \"" + p + "\" (" + pm::Resources::PathFor(p).string() + ")");
    return false;
  }
  out.path = p;
  out.clip = std::make_shared<pm::AudioClip>();
  out.clip->name = std::move(p);
  return true;
}
