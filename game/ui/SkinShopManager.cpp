/*
 * Runs the skin shop panel: it builds the tiles from the config table, previews the selected skin
 * on the hero's skeleton and scrolls the list to it. currentSkin is the selection, shared with the
 * tiles, while the worn skin is kept in gameData. DisplaySkin brings hero, tiles and scroll
 * position in line after a change. Buying hides the hero behind a notice, and the notice's OK
 * button brings it back.
 */
#include "game/ui/SkinShopManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/AdReports.h"
#include "game/ui/ScreenServices.h"
#include "game/ui/SkinShopItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/render/Text.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace game {

namespace {

// Stream output drops trailing zeros: 0.5 is written as "0.5", where std::to_string would give
// "0.500000".
std::string FloatText(float v) {
  std::ostringstream out;
  out.precision(7);
  out << v;
  return out.str();
}

void Notify(const std::string& key) {
  if (MessageManager::Instance != nullptr)
    MessageManager::Instance->SendMessage(Message(TeeMessageType::OnNotification, {plat::Localization::Get(key)}));
}

// Null when the data or its table is absent. The pointer looks into DataController's own list and
// must not outlive it.
const std::vector<std::shared_ptr<SkinDataConfig>>* SkinTable() {
  DataController* dc = DataController::Instance;
  if (dc == nullptr || !dc->listSkinDataConfig) return nullptr;
  return &dc->listSkinDataConfig->listSkinConfig;
}

}  // namespace

void SkinShopManager::OnEnable() {
  DataController* dc = DataController::Instance;
  if (dc != nullptr) {
    // Opening starts from the worn skin, so a preview left from the last visit is dropped.
    currentSkin = dc->GetSkinById(dc->gameData.currentSkin);
    dc->SortSkinList();
  }
  DisplaySkin(false);
  DisplaySkinScrollView();
  if (!started_) {
    started_ = true;
    if (ScreenServices::Get().IsRewardVideoAdsReady("skin_ads")) AdReports::RewardOfferLogOnly("skin_ads");
  }
}

void SkinShopManager::Update() {
  // The flag stays set until an ad is ready and is then cleared, so the offer is reported once and
  // not on each frame.
  if (canLogShowAds && ScreenServices::Get().IsRewardVideoAdsReady("skin_ads")) {
    AdReports::RewardOfferLogOnly("skin_ads");
    canLogShowAds = false;
  }
}

void SkinShopManager::DisplaySkin(bool) {
  if (!currentSkin) return;
  if (saPlayer != nullptr) {
    if (!saPlayer->HasSkin(std::to_string(currentSkin->id))) {
      plat::Log::Info(" không tìm thấy skin " + currentSkin->nameSkin);
      return;
    }
    // A table name missing from the skeleton keeps the skin shown before.
    if (!saPlayer->SetSkin(currentSkin->nameSkin)) plat::Log::Warning("Skin shop: no skeleton skin " + currentSkin->nameSkin);
    // Slots can keep showing the former skin's attachments after a skin change; the setup pose
    // makes them take the new ones.
    saPlayer->SetSlotsToSetupPose();
  }
  ReDisplayItem(0);
  const auto* table = SkinTable();
  if (table == nullptr) return;
  // A skin that is not in the table leaves 0, which scrolls to the top.
  int position = 0;
  for (size_t i = 0; i < table->size(); ++i)
    if ((*table)[i]->id == currentSkin->id) position = int(i);
  StartCoroutine(AutoScrollViewDelay(position));
}

void SkinShopManager::ReDisplayItem(int) {
  // Loops over a copy, so a change to the list during a redraw cannot break the iteration. Tiles
  // already destroyed give null and are skipped.
  const auto tiles = listSkinShopItem;
  for (const auto& tile : tiles)
    if (SkinShopItem* t = tile.get()) t->Display();
}

void SkinShopManager::DisplaySkinScrollView() {
  if (content == nullptr) return;
  // Counts down so that the remaining indexes stay valid if children leave the list along the way.
  for (int i = content->childCount() - 1; i >= 0; --i) plat::Destroy(content->GetChild(i)->gameObject());
  listSkinShopItem.clear();
  const auto* table = SkinTable();
  if (table == nullptr || !skinTileTemplate) return;
  const int worn = DataController::Instance->gameData.currentSkin;
  int wornPosition = 0;
  for (size_t i = 0; i < table->size(); ++i) {
    plat::GameObject* tileObject = plat::Instantiate(skinTileTemplate, content);
    auto* tile = tileObject->GetComponent<SkinShopItem>();
    if (tile == nullptr) continue;
    // The tile's Start draws nothing unless its data is set.
    tile->data = (*table)[i];
    listSkinShopItem.emplace_back(tile);
    if ((*table)[i]->id == worn) wornPosition = int(i);
  }
  StartCoroutine(AutoScrollViewDelay(wornPosition));
}

// Turns a tile index into a vertical scroll position, 1 at the top and 0 at the bottom. Index 7 of
// 12 tiles in 3 columns is row 2 of 4 full rows: 1 - 2/3 gives about 0.33.
float SkinShopManager::ScrollTarget(int index, int columns, int tiles) {
  // Guards the divisions below against a column count of zero.
  const int c = std::max(columns, 1);
  const int fullRows = tiles / c;
  // One full row or less: everything fits, show the top.
  if (fullRows <= 1) return 1.0f;
  const float target = 1.0f - float(index / c) / float(fullRows - 1);
  // A last row that is not full falls outside the range: index 9 of 10 tiles in 3 columns gives 1
  // - 3/2 = -0.5, clamped to 0.
  return std::clamp(target, 0.0f, 1.0f);
}

plat::Routine SkinShopManager::AutoScrollViewDelay(int index) {
  co_await plat::Wait(0.1f);
  int columns = 1;
  if (content != nullptr)
    if (auto* grid = content->gameObject()->GetComponent<plat::GridLayoutGroup>()) columns = grid->columns;
  // Counted after the wait, so a list rebuilt in the meantime is measured as it now stands.
  const int tiles = int(listSkinShopItem.size());
  plat::Log::Info("cCount " + std::to_string(columns));
  plat::Log::Info("index " + std::to_string(index));
  const float target = ScrollTarget(index, columns, tiles);
  plat::Log::Info("targetPosition " + FloatText(target));
  if (scrollView == nullptr) co_return;
  const float p0 = scrollView->normalizedPosition().y;
  const double start = plat::Time::time();
  // Moves in a straight line over half a second: elapsed time is doubled, so 0.25 s is half way.
  for (double t = 0; t < 0.5; t = plat::Time::time() - start) {
    scrollView->SetNormalizedPosition({0, p0 + std::clamp(float(t) * 2.0f, 0.0f, 1.0f) * (target - p0)});
    co_await plat::NextFrame();
  }
  // The loop stops once 0.5 s has passed without drawing the end point, so the exact target is set
  // here.
  scrollView->SetNormalizedPosition({0, target});
}

void SkinShopManager::ShowHero(bool on) {
  if (saPlayer != nullptr) saPlayer->gameObject()->SetActive(on);
}

plat::Routine SkinShopManager::ShowHeroLater() {
  co_await plat::WaitRealtime(0.2f);
  ShowHero(true);
}

// Hides the hero until OK is pressed, either on the button given or, with null, on the notice
// found on screen.
void SkinShopManager::HideHeroUntilOk(plat::Button* ownOk) {
  ShowHero(false);
  plat::Ref<SkinShopManager> self(this);
  auto okAction = [self] {
    // The panel may be gone by the time OK is pressed, hence the check through the Ref.
    if (SkinShopManager* s = self.get()) s->StartCoroutine(s->ShowHeroLater());
  };
  if (ownOk != nullptr) {
    ownOk->onClick.AddListener(okAction);
    return;
  }
  const bool attached = ScreenServices::Get().AddNoticeOkAction(okAction);
  // The bus notice opens a frame later; with nothing on screen to wait for, keep the hero.
  if (!attached) ShowHero(true);
}

void SkinShopManager::OnClickBuyByCoin() {
  DataController* dc = DataController::Instance;
  if (!currentSkin || dc == nullptr) return;
  if (dc->Coin() < currentSkin->price) {
    ShowHero(false);
    Notify("notifi_buy_skin_faild");
    HideHeroUntilOk();
    return;
  }
  const std::string item = "skin_" + std::to_string(currentSkin->id);
  dc->SetCoin(dc->Coin() - currentSkin->price);
  if (MessageManager::Instance != nullptr)
    MessageManager::Instance->SendMessage(
        Message(TeeMessageType::OnCoinChange, {std::string("spend"), item, item, currentSkin->price}));
  ShowHero(false);
  Notify("notifi_buy_skin_complete");
  HideHeroUntilOk();
  // Added before DisplaySkin so that the redrawn tile shows as owned. Unlike the tile's own
  // purchase, this one does not wear the skin.
  dc->AddSkin(currentSkin->id);
  dc->SortSkinList();
  DisplaySkin(false);
}

void SkinShopManager::OnClickWatchAds() {
  if (notifiPopup != nullptr) notifiPopup->SetActive(true);
  ShowHero(false);
  if (notifiText != nullptr) notifiText->text = plat::Localization::Get("notifi_no_ads_reward");
  HideHeroUntilOk(notifiPopup != nullptr ? notifiPopup->GetComponentInChildren<plat::Button>() : nullptr);
}

void SkinShopManager::OnWatchAdsComplete() {
  DataController* dc = DataController::Instance;
  if (!currentSkin || dc == nullptr) return;
  const int count = SkinShopItem::WatchedCount(currentSkin->id) + 1;
  // Uses the same key as the tiles, so ads counted here and there add up. With numberAds at 2 and
  // one ad stored, this call unlocks the skin.
  plat::Prefs::SetInt(SkinShopItem::WatchKey(currentSkin->id), count);
  if (count >= currentSkin->numberAds) dc->AddSkin(currentSkin->id);
  DisplaySkin(false);
}

void SkinShopManager::OnClickPlusCoin() { ShowHero(false); }

void SkinShopManager::DisPlayInGamePlay() { sortingOrder = kInGameSortingOrder; }

}  // namespace game
