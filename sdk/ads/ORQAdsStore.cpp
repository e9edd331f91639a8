/*
 * Holds the cached in-house ads, one slot for each kind from 1 to 7. Slot maps the number to its
 * member, and filling, lookup and both JSON conversions go through it. Lookups hand out copies,
 * and only while the media file exists. What ToJson writes, FromJson reads back under the same
 * keys.
 */
#include "sdk/ads/ORQAdsStore.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>

#include "platform/system/Json.h"

namespace orq {

namespace {

// Kept in the order of Slot, with kind minus one as the index: kind 4 is entry 3,
// "adFullPortrait". The names are also the JSON keys, so after renaming one, text saved earlier no
// longer fills that slot.
constexpr std::array<const char*, 7> kSlotNames = {"icon",           "banner",          "square",       "adFullPortrait",
                                                   "adFullLandscape", "videoPortrait", "videoLandscape"};

}  // namespace

// Null for an unknown number, so callers check it unless they stay within 1 to 7, as the JSON
// loops do.
std::optional<ORQAdsData>* ORQAdsStore::Slot(int32_t type) {
  switch (type) {
    case 1: return &icon;
    case 2: return &banner;
    case 3: return &square;
    case 4: return &adFullPortrait;
    case 5: return &adFullLandscape;
    case 6: return &videoPortrait;
    case 7: return &videoLandscape;
    default: return nullptr;
  }
}

// A kind without a slot is ignored; otherwise the item replaces the earlier ad of its kind,
// whether or not its file exists yet.
void ORQAdsStore::UpdateAdsData(const Campaign& campaign, const AdsItem& item, const std::string& adsFolder) {
  auto* slot = Slot(item.type);
  if (!slot) return;
  *slot = ORQAdsData(campaign.id, static_cast<ORQAdsType>(item.type), item.name, item.installLink,
                     (std::filesystem::path(adsFolder) / item.name).string());
}

std::optional<ORQAdsData> ORQAdsStore::Get(int32_t type) const {
  // The cast only lets a const method share Slot; nothing is written through it.
  auto* slot = const_cast<ORQAdsStore*>(this)->Slot(type);
  // The file is checked at every call, so an ad whose file was deleted is no longer returned
  // although its slot stays filled.
  if (!slot || !*slot || !(*slot)->IsAvailable()) return std::nullopt;
  return **slot;
}

// Kind 5 is the landscape picture and 4 the portrait one; any other orientation value gets none.
std::optional<ORQAdsData> ORQAdsStore::GetInterstitialAd(ScreenOrientation orientation) const {
  if (orientation == ScreenOrientation::LandscapeLeft) return Get(5);
  if (orientation == ScreenOrientation::Portrait) return Get(4);
  return std::nullopt;
}

std::optional<ORQAdsData> ORQAdsStore::GetVideoAd(ScreenOrientation orientation) const {
  if (orientation == ScreenOrientation::LandscapeLeft) return Get(7);
  if (orientation == ScreenOrientation::Portrait) return Get(6);
  return std::nullopt;
}

std::string ORQAdsStore::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (int32_t type = 1; type <= 7; ++type) {
    const auto& slot = *const_cast<ORQAdsStore*>(this)->Slot(type);
    if (!slot) {
      // An empty slot is written as null, which FromJson skips because it is no object.
      j[kSlotNames[static_cast<size_t>(type - 1)]] = nullptr;
      continue;
    }
    nlohmann::ordered_json s;
    s["id"] = slot->id;
    s["type"] = static_cast<int32_t>(slot->type);
    s["fileName"] = slot->fileName;
    s["urlRedirect"] = slot->urlRedirect;
    s["filePath"] = slot->filePath;
    j[kSlotNames[static_cast<size_t>(type - 1)]] = std::move(s);
  }
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ORQAdsStore ORQAdsStore::FromJson(const std::string& text) {
  const auto j = plat::json::ParseObject(text);
  ORQAdsStore store;
  for (int32_t type = 1; type <= 7; ++type) {
    auto it = j.find(kSlotNames[static_cast<size_t>(type - 1)]);
    if (it == j.end() || !it->is_object()) continue;
    ORQAdsData d;
    // Starts as the slot's own number, so an entry without "type" gets the kind of its key. The
    // key alone chooses the slot; a differing "type" changes only the stored kind.
    int32_t kind = type;
    plat::json::ReadLenient(*it, "id", d.id);
    plat::json::ReadLenient(*it, "type", kind);
    plat::json::ReadLenient(*it, "fileName", d.fileName);
    plat::json::ReadLenient(*it, "urlRedirect", d.urlRedirect);
    plat::json::ReadLenient(*it, "filePath", d.filePath);
    d.type = static_cast<ORQAdsType>(kind);
    *store.Slot(type) = std::move(d);
  }
  return store;
}

bool ORQAdsData::IsAvailable() const {
  std::error_code ec;
  // An empty path is answered without asking the file system.
  return !filePath.empty() && std::filesystem::is_regular_file(filePath, ec);
}

std::string ORQAdsData::ToJson() const {
  nlohmann::ordered_json j;
  j["id"] = id;
  j["type"] = static_cast<int32_t>(type);
  j["fileName"] = fileName;
  j["urlRedirect"] = urlRedirect;
  j["filePath"] = filePath;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
