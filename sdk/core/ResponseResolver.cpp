/*
 * Maps a runtime reply type to its formatter through small integer codes. The template
 * GetFormatter in the header tests the same codes, so the table, this switch and the template must
 * change together.
 */
#include "sdk/core/ResponseResolver.h"

namespace orq {

ResponseResolver::ResponseResolver(std::shared_ptr<IORQResponseResolver> resolver)
    : lookup{{std::type_index(typeid(std::string)), 0},
             {std::type_index(typeid(LoginResponse)), 1},
             {std::type_index(typeid(std::vector<MailBoxItem>)), 2}},
      responseResolver(std::move(resolver)) {}

std::shared_ptr<IResponseFormatterBase> ResponseResolver::GetFormatter(std::type_index type) {
  auto it = lookup.find(type);
  // Unlike the template, this form cannot fall back to JsonFormatter, because T is unknown here.
  if (it == lookup.end()) return nullptr;
  switch (it->second) {
    case 0: return std::make_shared<StringFormatter>();
    case 1: return responseResolver->GetLoginResponseFormatter();
    case 2: return responseResolver->GetMailBoxResponseFormatter();
  }
  return nullptr;
}

}  // namespace orq
