#pragma once

#include <string>
#include <vector>

namespace fw::ads {

// What initialisation reports for each ad source behind the network.
struct AdapterStatus {
  enum class State { NotReady, Ready };

  std::string adapterName;
  State state = State::NotReady;
  std::string description;
  int latencyMillis = 0;  // how long that source took to start
};

struct InitializationStatus {
  std::vector<AdapterStatus> adapters;
};

}  // namespace fw::ads
