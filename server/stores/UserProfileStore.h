#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orq_server {

// How a player appears in ranked lists: taken from the user's properties.
struct PlayerCard {
  std::string countryCode;
  std::string country;
  std::string name;
  std::string avatar;
};

class Db;

// Per-user properties (name -> JSON value text), invite codes, install
// referrers and the invites they credit.
class UserProfileStore {
 public:
  using Properties = std::vector<std::pair<std::string, std::string>>;  // name, JSON text

  explicit UserProfileStore(Db& db);

  // Upserts every pair in one transaction.
  void SetProperties(const std::string& userId, const Properties& properties);
  // The named properties that exist (all of them when `fields` is empty), by name.
  Properties GetProperties(const std::string& userId, const std::vector<std::string>& fields);
  PlayerCard Card(const std::string& userId);

  // The user's code, made on first request (lower-case letters and digits).
  std::string InviteCode(const std::string& userId);
  std::int64_t InviteCount(const std::string& userId);
  // Stores the referrer text; "inviteCode=<code>" of another user, plain or
  // form-encoded, credits that user once.
  void LogReferrer(const std::string& userId, const std::string& referrer);
  // The user's referrers, oldest first.
  std::vector<std::string> Referrers(const std::string& userId);

 private:
  Db& db_;
};

}  // namespace orq_server
