#pragma once

#include <cstdint>
#include <string>

namespace fw::ads {

// What one impression earned.
struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };

  Precision precision = Precision::Estimated;
  std::int64_t valueMicros = 0;      // millionths of the currency unit
  std::string currencyCode = "USD";  // ISO 4217
  // False for an ad served without the user's consent to personalised ads.
  bool personalized = true;
};

// What a rewarded ad grants once the user has watched it.
struct Reward {
  std::string type;
  double amount = 0.0;
};

}  // namespace fw::ads
