// The SDK's handling of reply bodies (and of the in-house ad store file): the first byte picks
// the kind, the rest is the body, fed to the parse and conversion functions the SDK calls on
// it. Failures must surface as std::exception (the pipeline reports those as status 500).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Log.h"
#include "sdk/ads/Campaign.h"
#include "sdk/ads/ORQAdsStore.h"
#include "sdk/analytics/UpdateInfo.h"
#include "sdk/core/ConfigResponse.h"
#include "sdk/core/ErrorMessage.h"
#include "sdk/core/ResponseFormatters.h"
#include "sdk/core/LoginResponse.h"
#include "sdk/core/MailBoxItem.h"
#include "sdk/core/ORQSerializer.h"
#include "sdk/core/ResponseResolver.h"
#include "sdk/liveops/LeaderboardRecords.h"
#include "sdk/liveops/ORQLeaderboadSeason.h"
#include "sdk/liveops/RankingEventRecords.h"

namespace {

using namespace orq;

void Handle(uint8_t kind, const std::string& body) {
  // The SDK component makes one of these; it keeps no state between replies.
  ResponseResolver resolver(std::make_shared<JsonResonseResolver>());
  switch (kind % 14) {
    case 0: ORQSerializer::Deserialize<LoginResponse>(body, resolver); break;
    case 1: ORQSerializer::Deserialize<ConfigResponse>(body, resolver); break;
    case 2: ORQSerializer::Deserialize<ErrorMessage>(body, resolver); break;
    case 3: ORQSerializer::Deserialize<std::vector<MailBoxItem>>(body, resolver); break;
    case 4: {
      UpdateInfo info;
      ReadEngineJson(body, info);
      break;
    }
    case 5: LeaderboardInfo::FromRaw(LeaderboardInfoRaw::Parse(body)); break;
    case 6:
      for (const auto& raw : ORQLeaderboadSeason::ParseEvents(body)) ORQLeaderboadSeason::EventData::From(raw);
      break;
    case 7:
      for (const auto& raw : ORQLeaderboadSeason::ParseFinished(body))
        ORQLeaderboadSeason::EventFinishedData::From(raw);
      break;
    case 8: RankingEventRecords::EventData::From(RankingEventRecords::ParseEvent(body)); break;
    case 9:
      for (const auto& raw : RankingEventRecords::ParseEvents(body)) RankingEventRecords::EventData::From(raw);
      break;
    case 10:
      for (const auto& raw : RankingEventRecords::ParseFinished(body)) RankingEventRecords::EventFinishedData::From(raw);
      break;
    case 11: RankingEventRecords::ParsePlayers(body); break;
    case 12: {
      Campaign campaign;
      ReadEngineJson(body, campaign);
      break;
    }
    case 13: {
      // Read back as the controller does; a store that parses must also write and read again.
      ORQAdsStore store = ORQAdsStore::FromJson(body);
      ORQAdsStore::FromJson(store.ToJson());
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    Handle(data[0], body);
  } catch (const std::exception&) {
  }
  return 0;
}
