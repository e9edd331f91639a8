#pragma once
// The reply side of the pipeline: the formatter interface, the three formatters (text, engine
// JSON records, mail lists) and the resolver that hands out the login and mailbox formatters.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/LoginResponse.h"
#include "sdk/core/MailBoxItem.h"

namespace orq {

class IResponseFormatterBase {
 public:
  virtual ~IResponseFormatterBase() = default;
};

// Turns a reply body into T; none stands for "no value". May throw on bad input.
template <class T>
class IResponseFormatter : public IResponseFormatterBase {
 public:
  virtual std::optional<T> Deserialize(std::string_view bytes) = 0;
};

class StringFormatter : public IResponseFormatter<std::string> {
 public:
  // Empty -> ""; otherwise the UTF-8 text, "" when it is not valid UTF-8.
  std::optional<std::string> Deserialize(std::string_view bytes) override;
  static bool IsValidUtf8(std::string_view bytes);
};

// Reads engine JSON into a new T through the record's ReadEngineJson overload
// (found by argument-dependent lookup). Empty body -> none; bad text throws.
template <class T>
class JsonFormatter : public IResponseFormatter<T> {
 public:
  std::optional<T> Deserialize(std::string_view bytes) override {
    if (bytes.empty()) return std::nullopt;
    T value{};
    ReadEngineJson(bytes, value);
    return value;
  }
};

class MailBoxItemFormatter : public IResponseFormatter<std::vector<MailBoxItem>> {
 public:
  // Empty -> empty array; otherwise a top-level JSON array of mails.
  std::optional<std::vector<MailBoxItem>> Deserialize(std::string_view bytes) override;
};

class IORQResponseResolver {
 public:
  virtual ~IORQResponseResolver() = default;
  virtual std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() = 0;
  virtual std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() = 0;
};

class JsonResonseResolver : public IORQResponseResolver {
 public:
  JsonResonseResolver();
  std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() override;
  std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() override;

  std::shared_ptr<JsonFormatter<LoginResponse>> loginResponseJsonFormatter;
  std::shared_ptr<MailBoxItemFormatter> mailboxFormmater;
};

}  // namespace orq
