#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orq_server {

class Db;
class DbConnection;

// Mail templates (delivered to every user, or when the user reaches a trigger
// point) and each user's mailbox with its read / used / input / deleted state.
class MailStore {
 public:
  struct Template {
    std::string id;
    std::string appId;         // "" = every app
    std::string triggerPoint;  // "" = in every mailbox from the start
    int type = 1;              // 1 normal, 2 reward, 3 open link, 4 input
    std::string titlesJson = "\"\"";  // a JSON string, or {"en": "...", "vi": "..."}
    std::string bodiesJson = "\"\"";
    std::string reward, rewardType, link, metaData;
    std::int64_t lifetimeSeconds = 0;  // 0 = never expires
  };
  struct Mail {
    std::string id, title, body;
    int type = 0;
    std::string reward, rewardType, link;
    std::int64_t createdAt = 0, expiredAt = 0;
    bool read = false, used = false;
    std::string metaData, inputValue;
  };
  // Answers of the actions, as the client reads them: 1 done, 0 unknown, 2 already done.
  enum Outcome : int { Unknown = 0, Done = 1, AlreadyDone = 2 };

  explicit MailStore(Db& db);

  // Creates a template, or edits it (delivered copies show the new text and reward).
  void PutTemplate(const Template& t);
  // Stops a template: nobody gets it any more and delivered copies not yet used
  // expire now (used ones stay). Editing it later does not start it again.
  // False for an unknown template.
  bool EndTemplate(const std::string& templateId);
  // When a template was ended; 0 while it runs.
  std::int64_t EndedAt(const std::string& templateId);
  // Delivers the templates of a trigger point (once per user); false when the app has none.
  bool Activate(const std::string& userId, const std::string& appId, const std::string& triggerPoint);
  std::vector<Mail> List(const std::string& userId, const std::string& appId, const std::string& lang);
  std::int64_t Count(const std::string& userId, const std::string& appId);
  Outcome Read(const std::string& userId, const std::string& mailId);
  Outcome Use(const std::string& userId, const std::string& mailId);
  // Only for input mails; stores the value and marks the mail used.
  Outcome SubmitInput(const std::string& userId, const std::string& mailId, const std::string& value);
  void Delete(const std::string& userId, const std::vector<std::string>& mailIds);
  std::vector<Mail> AllOf(const std::string& userId);  // deleted ones included (tests)

 private:
  void DeliverLocked(DbConnection& sql, const std::string& userId, const std::string& appId, const std::string& triggerPoint,
                     std::int64_t now);

  Db& db_;
};

}  // namespace orq_server
