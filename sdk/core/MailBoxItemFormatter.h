#pragma once
#include <vector>

#include "sdk/core/IResponseFormatter.h"
#include "sdk/core/MailBoxItem.h"

namespace orq {

class MailBoxItemFormatter : public IResponseFormatter<std::vector<MailBoxItem>> {
 public:
  // Empty -> empty array; otherwise a top-level JSON array of mails.
  std::optional<std::vector<MailBoxItem>> Deserialize(std::string_view bytes) override;
};

}  // namespace orq
