// Reachability: whether the internet can be reached, as the platform reports it.
//
// A setting rather than a probe: desktop runs report a local network unless started with
// --offline, and tests switch it freely. Nothing here touches the network.
#pragma once

namespace engine {

class Reachability {
  public:
    enum class State { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

    static State state();
    static void setState(State state);
    // Reachable by carrier data or a local network.
    static bool isConnected() { return state() != State::NotReachable; }
    // The --offline switch: not reachable, or back to a local network.
    static void setOffline(bool offline);
};

}  // namespace engine
