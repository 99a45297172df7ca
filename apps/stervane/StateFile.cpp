#include "apps/stervane/StateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/toolkit/Exceptions.h"

namespace {

// The message names the file and the cause, read from errno before anything can change it.
[[noreturn]] void Fail(const std::string& What, const std::string& Path, int Error) {
  throw Exception(What + " " + Path + ": " + std::strerror(Error));
}

class TDescriptor {
 public:
  explicit TDescriptor(int Handle) : Handle(Handle) {}
  ~TDescriptor() {
    if (Handle >= 0) ::close(Handle);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return Handle; }
  // Closes now; the close's own failure (a full disk on some file systems) is the result.
  int Close() {
    const int result = ::close(Handle);
    Handle = -1;
    return result;
  }

 private:
  int Handle;
};

bool IsFolder(const std::string& Path) {
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<uint8_t> ReadStateFile(const std::string& Path) {
  const std::string what = "cannot read state file";
  TDescriptor file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) Fail(what, Path, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) Fail(what, Path, errno);
  if (!S_ISREG(info.st_mode)) Fail(what, Path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  // One byte more than a block, so a longer file shows.
  std::vector<uint8_t> bytes(StateBlockSize + 1);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(what, Path, errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got != StateBlockSize)
    throw Exception("state file " + Path + " holds " +
                    (got > StateBlockSize ? "more than " + std::to_string(StateBlockSize)
                                          : std::to_string(got)) +
                    " bytes; a state block is " + std::to_string(StateBlockSize));
  bytes.resize(StateBlockSize);
  return bytes;
}

void WriteStateFile(const std::string& Path, std::span<const uint8_t> Block) {
  const std::string what = "cannot write state file";
  // A folder would take the temporary file inside it and refuse the rename: say so first.
  if (Path.empty() || Path.back() == '/' || IsFolder(Path)) Fail(what, Path, EISDIR);
  const std::string temporary = Path + ".part-" + std::to_string(getpid());
  TDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.Get() < 0) Fail(what, Path, errno);
  auto failAndClean = [&](int Error) {
    std::remove(temporary.c_str());
    Fail(what, Path, Error);
  };
  size_t written = 0;
  while (written < Block.size()) {
    const ssize_t n = ::write(file.Get(), Block.data() + written, Block.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failAndClean(errno);
    written += static_cast<size_t>(n);
  }
  if (file.Close() != 0) failAndClean(errno);
  if (std::rename(temporary.c_str(), Path.c_str()) != 0) failAndClean(errno);
}
