#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// The saved progress: integer values under string keys. Reads come from an
// in-memory copy; every write is committed to disk before it returns, except
// inside a Batch, whose writes are committed together when it ends.
class PreferenceStore {
 public:
  // Receives the store's one-line reports (file moved aside, store busy...).
  using Reporter = std::function<void(const std::string&)>;

  // Groups writes that belong together (coins spent and the bus bought): reads
  // see each write at once, the disk sees all of them in one transaction when
  // the outermost batch ends, so a kill keeps either all or none. A batch
  // must end before its store goes.
  class Batch {
   public:
    explicit Batch(PreferenceStore& store);
    Batch(Batch&& other) noexcept;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    Batch& operator=(Batch&&) = delete;
    ~Batch();
    // Ends the batch before the object goes; later calls do nothing.
    void commit();

   private:
    PreferenceStore* store_;
  };

  virtual ~PreferenceStore() = default;

  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  // Writes out anything held back and checkpoints the database.
  virtual void save() = 0;
  virtual void deleteKey(std::string_view key) = 0;
  // Every stored key with its value, in key order.
  virtual std::vector<std::pair<std::string, int>> entries() const = 0;

  // The SQLite store in `folder` (file "prefs.sqlite3"); falls back to an
  // in-memory store, with one report, when the folder cannot be written.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& folder, Reporter report);
  static std::unique_ptr<PreferenceStore> inMemory();

 protected:
  // Called when the outermost batch ends.
  virtual void endBatch() {}
  bool inBatch() const { return batchDepth_ > 0; }

 private:
  // How many batches are open now.
  int batchDepth_ = 0;
};

}  // namespace fw
