#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sdk/ads/outcomes.hpp"

namespace fw {
class Log;
}

namespace fw::ads {

struct StoredConsent {
  ConsentChoice choice = ConsentChoice::Consented;
  std::string answeredAt;  // UTC, as isoUtc writes it
};

// The user's consent answer in its own small JSON file in the data folder:
//   {"version":1,"choice":"consented","answeredAt":"2025-03-01T09:30:00.250Z"}
// A file that is not such an answer is reported on the log, moved aside as
// "<file>.bad-YYYYMMDD-HHMMSS" (kept, never deleted) and read as no answer.
class ConsentStore {
 public:
  ConsentStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) {}

  const std::filesystem::path& file() const { return file_; }
  // The stored answer; nothing when there is none or it cannot be read.
  std::optional<StoredConsent> load() const;
  // Replaces the file as a whole (written beside it, flushed to the disk, then
  // renamed over it), so a crash leaves the old answer or the new one. False,
  // with an error line, when it cannot be written.
  bool save(const StoredConsent& consent) const;

 private:
  void moveAside(const std::string& reason) const;

  std::filesystem::path file_;
  Log* log_;
  // False when a file there could be neither read nor moved aside: writing
  // over it could lose an answer.
  mutable bool writable_ = true;
};

}  // namespace fw::ads
