#pragma once
// The remote configuration texts the data layer reads (level tables, player classification).
// The cloud bridge of the service layer above answers them and registers itself here while it
// lives, so the data layer never includes the services.
#include <string>

namespace game {

class RemoteTableSource {
 public:
  static inline RemoteTableSource* Instance = nullptr;  // the live bridge, or none

  // Each answers the remote value, or the shipped text when there is none.
  virtual std::string GetLevelConfig() const = 0;
  virtual std::string GetLevelRandom() const = 0;
  virtual std::string GetPlayerClassifyData() const = 0;

 protected:
  ~RemoteTableSource() = default;
};

}  // namespace game
