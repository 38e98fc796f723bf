/*
 * Translates volume tags to zones and back through one table, and reads a station index from a
 * volume's name. Both lookups scan the table from the top.
 */
#include "floor/TriggerZone.h"

#include <charconv>
#include <utility>

#include "platform/engine/Node.h"

namespace {
// A zone without a row here reads as None from its tag and has no name, so a new enum value needs
// a row too.
constexpr std::pair<std::string_view, TriggerZone> kTags[] = {
    {"MachineOut", TriggerZone::MachineOut},
    {"FarmOut_Cow", TriggerZone::FarmOut_Cow},
    {"Truck", TriggerZone::Truck},
    {"Machine", TriggerZone::Machine},
    {"FarmRaw_Chicken", TriggerZone::FarmRaw_Chicken},
    {"FarmRaw_Fish", TriggerZone::FarmRaw_Fish},
    {"FarmRaw_Cow", TriggerZone::FarmRaw_Cow},
    {"Desk", TriggerZone::Desk},
    {"Throw", TriggerZone::Throw},
    {"GiveCoin", TriggerZone::GiveCoin},
    {"Farm", TriggerZone::Farm},
    {"PlayerUp", TriggerZone::PlayerUp},
    {"NextLevel", TriggerZone::NextLevel},
    {"MachineUp", TriggerZone::MachineUp},
    {"TruckUp", TriggerZone::TruckUp},
    {"Unlock", TriggerZone::Unlock},
    {"WorkerUp", TriggerZone::WorkerUp},
    {"WaiterUp", TriggerZone::WaiterUp},
    {"FarmUp", TriggerZone::FarmUp},
    {"Seller", TriggerZone::Seller},
    {"Luck", TriggerZone::Luck},
    {"MoreTake", TriggerZone::MoreTake},
    {"DoubleMoney", TriggerZone::DoubleMoney},
    {"GiveMoney", TriggerZone::GiveMoney},
    {"DealSpeed", TriggerZone::DealSpeed},
    {"EatSpeed", TriggerZone::EatSpeed},
    {"Coin", TriggerZone::Coin},
};
}  // namespace

TriggerZone TriggerZones::Of(std::string_view tag) {
  for (const auto& [name, zone] : kTags)
    if (name == tag) return zone;
  return TriggerZone::None;
}

const char* TriggerZones::Name(TriggerZone z) {
  // data() can serve as a C string because the table's views cover whole literals.
  for (const auto& [name, zone] : kTags)
    if (zone == z) return name.data();
  return nullptr;
}

bool TriggerZones::Index(const pm::Node& volume, int& index) {
  const std::string& s = volume.name;
  // The whole name must be consumed: "12" and "-1" pass, "3a" and an empty name fail. "3a" still
  // writes 3 into index, so use index only after true.
  auto r = std::from_chars(s.data(), s.data() + s.size(), index);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
