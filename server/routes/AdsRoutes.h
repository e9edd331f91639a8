#pragma once

#include <functional>
#include <string>

#include "server/routes/Router.h"

namespace orq_server {

class AdsStore;

// In-house ads: GET /api/ads/request, /api/ads/load?type=n (the campaign as
// {"id","ads":[{"type","url","name","installLink"}],"pknId"}, or an empty body),
// POST /api/ads/interact {"campId","act","type"}, GET /api/ads/getAdSource?type=n
// ("0" in-house, "1" network) and the media files GET /api/ads/media/{name} (public).
class AdsRoutes : public RouteModule {
 public:
  AdsRoutes(AdsStore& ads, std::function<std::string()> baseUrl) : ads_(ads), baseUrl_(std::move(baseUrl)) {}
  void Register(Router& router) override;

 private:
  std::string CampaignJson(int type);

  AdsStore& ads_;
  std::function<std::string()> baseUrl_;
};

}  // namespace orq_server
