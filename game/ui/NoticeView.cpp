/*
 * Copies the notice's description into the label in every LateUpdate, while both are set.
 */
#include "game/ui/NoticeView.h"

#include "game/services/Notification.h"
#include "platform/render/Text.h"

namespace game {

void NoticeView::LateUpdate() {
  if (notice != nullptr && label != nullptr) label->text = notice->description;
}

}  // namespace game
