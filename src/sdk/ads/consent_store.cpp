/*
 * Parses the stored consent answer strictly and writes new ones through a temporary file. load()
 * checks the kind of file, the JSON and then each member, and the first thing wrong sends the file
 * to moveAside(), so that a later save() has a free name to write to. The two sides share
 * writable_: load() or moveAside() clears it when a file stays in place that could not be read or
 * renamed, and from then on save() on the same store refuses. load() therefore has to run before
 * save() for that protection to work.
 */
#include "sdk/ads/consent_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "sdk/common/json.hpp"

namespace fw::ads {

namespace fs = std::filesystem;

namespace {

constexpr int kVersion = 1;

// Used for both writing and parsing, so the two spellings cannot drift apart; changing one makes
// files already stored count as bad.
std::string_view choiceName(ConsentChoice choice) {
  return choice == ConsentChoice::Consented ? "consented" : "declined";
}

// Local time, unlike the UTC answeredAt, in a form fit for a file name: 20250301-093000 is 15
// characters, well inside the buffer.
std::string localStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string at(const sdk::JsonMember& m) {
  return "line " + std::to_string(m.line) + ", column " + std::to_string(m.column) + ": ";
}

// Writes all of text to fd; false with errno set when it cannot.
bool writeAll(int fd, std::string_view text) {
  // write() may take only part of the text: if 60 of 100 bytes go out, the next round sends the
  // other 40. A call interrupted by a signal is simply tried again.
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<StoredConsent> ConsentStore::load() const {
  std::error_code ec;
  const fs::file_status status = fs::status(file_, ec);
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) {
    moveAside(fs::is_directory(status) ? "it is a folder" : "it is not a regular file");
    return std::nullopt;
  }
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) {
    log_->error("Cannot read the consent file " + file_.string() + " (" + std::strerror(errno) +
                "); consent will be asked again");
    writable_ = false;  // what it holds may be a good answer: never write over it
    return std::nullopt;
  }

  // Lets each check below reject the file in one return statement, with the reason that ends up in
  // the log.
  const auto bad = [&](const std::string& reason) -> std::optional<StoredConsent> {
    moveAside(reason);
    return std::nullopt;
  };
  const sdk::FlatJsonObject object = sdk::parseFlatJsonObject(text.str());
  if (object.error) {
    return bad("line " + std::to_string(object.error->line) + ", column " +
               std::to_string(object.error->column) + ": " + object.error->what);
  }
  const sdk::JsonMember* version = object.find("version");
  const sdk::JsonMember* choice = object.find("choice");
  const sdk::JsonMember* answeredAt = object.find("answeredAt");
  if (version == nullptr) return bad("it has no \"version\"");
  // get_if gives null when the member holds another type, so "version":"1" as a text is rejected
  // just like the number 2.
  const double* v = std::get_if<double>(&version->value);
  if (v == nullptr || *v != kVersion) {
    return bad(at(*version) + "\"version\" must be " + std::to_string(kVersion));
  }
  if (choice == nullptr) return bad("it has no \"choice\"");
  const std::string* c = std::get_if<std::string>(&choice->value);
  StoredConsent stored;
  if (c != nullptr && *c == choiceName(ConsentChoice::Consented)) {
    stored.choice = ConsentChoice::Consented;
  } else if (c != nullptr && *c == choiceName(ConsentChoice::Declined)) {
    stored.choice = ConsentChoice::Declined;
  } else {
    return bad(at(*choice) + "\"choice\" must be \"consented\" or \"declined\"");
  }
  // The time is optional: without it the answer still counts and answeredAt stays empty, but a
  // value of the wrong type rejects the whole file.
  if (answeredAt != nullptr) {
    const std::string* when = std::get_if<std::string>(&answeredAt->value);
    if (when == nullptr) return bad(at(*answeredAt) + "\"answeredAt\" must be a text");
    stored.answeredAt = *when;
  }
  return stored;
}

void ConsentStore::moveAside(const std::string& reason) const {
  const std::string base = file_.native() + ".bad-" + localStamp();
  fs::path target = base;
  std::error_code ec;
  // A rename would replace an existing file, so a free name is looked for first: a second bad file
  // in the same second gets "-2", then "-3". symlink_status makes a dangling link count as taken
  // too.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file_, target, ec);
  const std::string what = "The consent file " + file_.string() + " is not a consent answer (" + reason + ")";
  if (ec) {
    writable_ = false;
    log_->error(what + " and could not be moved aside (" + ec.message() +
                "); it is left as it is and consent will be asked again");
    return;
  }
  log_->error(what + "; it was moved to " + target.string() + " and consent will be asked again");
}

bool ConsentStore::save(const StoredConsent& consent) const {
  const auto fail = [&](const std::string& why) {
    log_->error("Cannot save the consent answer to " + file_.string() + " (" + why +
                "); consent will be asked again next time");
    return false;
  };
  if (!writable_) return fail("the file there could not be read or moved aside, and is kept as it is");

  std::string text = "{\"version\":" + std::to_string(kVersion) + ",\"choice\":";
  sdk::appendJsonString(text, choiceName(consent.choice));
  text += ",\"answeredAt\":";
  sdk::appendJsonString(text, consent.answeredAt);
  text += "}\n";

  std::error_code ec;
  // A bare file name has an empty parent path, which create_directories would report as an error.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (ec) return fail(ec.message());
  // In the same folder as the real file, because a rename replaces its target in one step only
  // within one file system.
  const fs::path temporary = file_.native() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  // The contents must be on the disk before the rename, or a crash could leave the new name on an
  // empty or partial file.
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // Kept now, since close() may change errno before the message is made.
  const int writeError = errno;
  ::close(fd);
  if (!written) {
    fs::remove(temporary, ec);
    return fail(std::strerror(writeError));
  }
  fs::rename(temporary, file_, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return fail(ec.message());
  }
  // The rename itself must reach the disk too.
  const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace fw::ads
