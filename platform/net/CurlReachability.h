#pragma once
// What a finished curl transfer says about the network (see Network).
#include <curl/curl.h>

#include "platform/net/Network.h"

namespace plat {

inline void ReportReachability(CURLcode code, long status) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      Network::ReportConnectFailed();
      return;
    default:
      // Any reply, even an error status, came from the host: the network is there.
      if (status > 0) Network::ReportConnected();
  }
}

}  // namespace plat
