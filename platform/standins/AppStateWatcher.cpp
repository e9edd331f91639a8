/*
 * Reports a pause as Background and a resume as Foreground through AppStateEventNotifier.
 */
#include "platform/standins/AppStateWatcher.h"

#include "platform/standins/AppOpenAd.h"

namespace plat {

void AppStateWatcher::OnApplicationPause(bool paused) {
  AppStateEventNotifier::Raise(paused ? AppState::Background : AppState::Foreground);
}

}  // namespace plat
