/*
 * Appends event lines to a file that is opened on the first append, and reads such files back. One
 * failure to open or write sets failed_, after which append returns false without touching the
 * disk.
 */
#include "sdk/analytics/event_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "sdk/common/json.hpp"

namespace fw::analytics {

EventFile::~EventFile() {
  if (out_ != nullptr) std::fclose(out_);
}

void EventFile::fail(const std::string& why) {
  failed_ = true;
  // out_ is cleared after closing so that the destructor does not close it a second time.
  if (out_ != nullptr) std::fclose(out_);
  out_ = nullptr;
  log_->error("Cannot write the analytics events to " + file_.string() + " (" + why +
              "); later events are kept in memory only");
}

namespace {

// Whether the file is empty or its last byte is a line break.
bool endsWithLineBreak(std::FILE* file) {
  // Seeking to one byte before the end fails on an empty file, which needs no break.
  if (std::fseek(file, -1, SEEK_END) != 0) return true;
  const int last = std::fgetc(file);
  // An update stream needs a seek between reading and writing.
  std::fseek(file, 0, SEEK_END);
  return last == '\n' || last == EOF;
}

}  // namespace

std::vector<std::string> EventFile::readLines(const std::filesystem::path& file, int* skipped) {
  std::vector<std::string> lines;
  int torn = 0;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // getline also returns a last line without its break, so a complete object there still counts
    // as an event.
    if (sdk::isJsonObject(line)) {
      lines.push_back(std::move(line));
    } else if (!line.empty()) {
      ++torn;
    }
  }
  if (skipped != nullptr) *skipped = torn;
  return lines;
}

bool EventFile::append(std::string_view line) {
  if (failed_) return false;
  if (out_ == nullptr) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Mode "a+" allows the last byte to be read while writes still go to the end.
    if (!ec) out_ = std::fopen(file_.c_str(), "a+e");
    if (out_ == nullptr) {
      fail(ec ? ec.message() : std::strerror(errno));
      return false;
    }
    startsOnAFreshLine_ = endsWithLineBreak(out_);
  }
  // A torn last line gets its break, so that this event is a line of its own.
  std::string text = startsOnAFreshLine_ ? "" : "\n";
  startsOnAFreshLine_ = true;
  text += line;
  text += '\n';
  // Flushing each line keeps earlier events out of the stdio buffer, where a kill would lose them.
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace fw::analytics
