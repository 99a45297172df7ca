#pragma once
// The host's path service, asked for folders by identifier. Does not own the service.

#include <cstdint>
#include <string>

struct TPathService;

class TPathManagerWrapper {
 public:
  explicit TPathManagerWrapper(TPathService* Service) : Service(Service) {}
  // The path the service answers as UTF-8 (at most 1023 bytes), or empty when it answers none.
  std::string GetPath(int32_t Id, const std::string& Name, int32_t Arg, int32_t Mode) const;
  std::string GetFolder(int32_t Id) const { return GetPath(Id, {}, 0, 4); }

 private:
  TPathService* Service;
};
