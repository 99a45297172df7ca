/*
 * Counts the process's open sockets by reading each link under /proc/self/fd and matching the
 * "socket:" prefix, or returns -1 when that folder cannot be opened.
 */
#pragma once
// Sockets the process holds: an X connection is one more.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <string>

inline int32_t OpenSockets() {
  int32_t count = 0;
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return -1;
  while (const dirent* entry = readdir(folder)) {
    char target[64] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    // readlink does not terminate its output, so the zeroed buffer and the size minus one keep
    // target a terminated string.
    if (readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target).rfind("socket:", 0) == 0) ++count;
  }
  closedir(folder);
  return count;
}
