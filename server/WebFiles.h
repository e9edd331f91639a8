#pragma once
// The browser build served at / (orq-server --web DIR): the right content types, the
// cross-origin-isolation headers that let the page use threads (shared memory), and the
// files' gzip forms (NAME.gz beside NAME, made by the build) to clients that accept them.
#include <string>

namespace httplib {
class Server;
}

namespace orq_server {

class WebFiles {
 public:
  // Throws std::runtime_error when dir is not a folder. Without isolation the page runs
  // its single-threaded form.
  static void Mount(httplib::Server& http, const std::string& dir, bool isolated = true);
};

}  // namespace orq_server
