/*
 * Answers which kind of network is reachable through an interface, whose fixed implementation
 * returns whatever its public field holds at the time of the call.
 */
#pragma once

namespace pm {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual NetworkReachability Get() const = 0;
};

// A settable answer (tests, --offline style switches).
class FixedReachability : public Reachability {
 public:
  explicit FixedReachability(NetworkReachability r = NetworkReachability::ViaLocalArea) : value(r) {}
  NetworkReachability Get() const override { return value; }
  NetworkReachability value;
};

}  // namespace pm
