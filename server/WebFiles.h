#pragma once
// The browser build served at / (orq-server --web DIR): the right content types, and the
// cross-origin-isolation headers that let the page use threads (shared memory).
#include <string>

namespace httplib {
class Server;
}

namespace orq_server {

class WebFiles {
 public:
  // Throws std::runtime_error when dir is not a folder.
  static void Mount(httplib::Server& http, const std::string& dir);
};

}  // namespace orq_server
