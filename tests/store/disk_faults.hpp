#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace fw::test {

// Makes a folder and the files in it read-only for as long as it lives. Root
// ignores permission bits, so for root the files are marked immutable instead.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) paths_.push_back(entry.path());
    paths_.push_back(folder);
    for (const auto& path : paths_) setReadOnly(path, true);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  ~ReadOnlyFolder() { release(); }
  void release() {
    for (auto it = paths_.rbegin(); it != paths_.rend(); ++it) setReadOnly(*it, false);
    paths_.clear();
  }

 private:
  static void setReadOnly(const std::filesystem::path& path, bool on) {
    if (::geteuid() != 0) {
      const bool folder = std::filesystem::is_directory(path);
      ::chmod(path.c_str(), on ? (folder ? 0555 : 0444) : (folder ? 0755 : 0644));
      return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }
  std::vector<std::filesystem::path> paths_;
};

// A disk that takes no more bytes: no file of this process may grow beyond
// `bytes` while it lives (growing one fails as a full disk does).
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit before_{};
  sighandler_t previous_ = SIG_DFL;
};

}  // namespace fw::test
