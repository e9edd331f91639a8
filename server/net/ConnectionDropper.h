#pragma once

namespace httplib {
struct Request;
}

namespace orq_server {

// Cuts the TCP connection a request arrived on, so the client sees the
// connection close without any reply. httplib does not hand the socket to
// handlers, so it is found from the addresses of the request.
class ConnectionDropper {
 public:
  // False when the socket could not be found.
  static bool Drop(const httplib::Request& req);
};

}  // namespace orq_server
