#include "apps/stervane/StateFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/toolkit/Exceptions.h"

std::vector<uint8_t> ReadStateFile(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  if (!file) throw Exception("cannot read state file " + Path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() != StateBlockSize)
    throw Exception("state file " + Path + " holds " + std::to_string(bytes.size()) +
                    " bytes; a state block is " + std::to_string(StateBlockSize));
  return bytes;
}

void WriteStateFile(const std::string& Path, std::span<const uint8_t> Block) {
  const std::string temporary = Path + ".part-" + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(Block.data()), static_cast<std::streamsize>(Block.size()));
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      throw Exception("cannot write state file " + Path + ": " + std::strerror(errno));
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, Path, error);
  if (error) {
    std::remove(temporary.c_str());
    throw Exception("cannot write state file " + Path + ": " + error.message());
  }
}
