/*
 * Draws one skin tile from its config and the player's data, and handles its preview, use, buy and
 * ad actions. An action changes DataController or Prefs first and then has the panel redraw, which
 * calls Display() on the tiles, so the pictures follow the stored state. Buying and the last
 * required ad both end with the skin being worn and OnChangeSkin being sent. A tile without data
 * ignores its actions.
 */
#include "game/ui/SkinShopItem.h"

#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/AdReports.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ContentLoader.h"
#include "game/ui/ScreenServices.h"
#include "game/ui/SkinShopManager.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace game {

namespace {

void Show(plat::GameObject* g, bool on) {
  if (g != nullptr) g->SetActive(on);
}

void Notify(const std::string& key) {
  if (MessageManager::Instance != nullptr)
    MessageManager::Instance->SendMessage(Message(TeeMessageType::OnNotification, {plat::Localization::Get(key)}));
}

void HideActive(const char* name) {
  if (plat::GameObject* g = plat::GameObject::Find(name)) g->SetActive(false);
}

}  // namespace

std::string SkinShopItem::WatchKey(int id) { return "watch_skin_" + std::to_string(id); }

int SkinShopItem::WatchedCount(int id) { return plat::Prefs::GetInt(WatchKey(id), 0); }

// Prefers the panel above this tile and falls back to a scene search; the result can still be
// null, so callers test it.
SkinShopManager* SkinShopItem::Panel() const {
  if (auto* m = gameObject()->GetComponentInParent<SkinShopManager>()) return m;
  return plat::GameObject::FindObjectOfType<SkinShopManager>();
}

void SkinShopItem::Start() {
  if (data) Display();
  StartCoroutine(ShowBase());
}

plat::Routine SkinShopItem::ShowBase() {
  co_await plat::Wait(0.25f);
  // The index is read after the wait, so changes of tile order since Start are counted. Indexes 0,
  // 3, 6 and so on show the base, one per row in a three-column grid.
  if (bgSkinBase != nullptr) bgSkinBase->gameObject()->SetActive(transform()->GetSiblingIndex() % 3 == 0);
}

void SkinShopItem::Display() {
  DataController* dc = DataController::Instance;
  if (!data || dc == nullptr) return;
  const int id = data->id;
  // The sprite may arrive after the tile is gone, so the callback holds a Ref and checks it
  // instead of using the raw pointer.
  plat::Ref<plat::Image> avatar(avatarImage);
  ContentLoader::LoadSprite("Skin.spriteatlas[skin_" + std::to_string(id) + "]", [avatar](bool ok, const std::string& s) {
    if (!ok) {
      plat::Log::Error("Load asset fail. Asset not exits.");
      return;
    }
    if (plat::Image* image = avatar.get()) image->sprite = s;
  });

  const bool owned = dc->HasSkin(id);
  // Ownership is required too: a current id the player does not own is not marked as worn.
  const bool worn = owned && id == dc->gameData.currentSkin;
  if (owned) {
    plat::Log::Info("C\xEF\xBF\xBD SKin " + std::to_string(id));
    Show(watchAds, false);
    Show(price, false);
    Show(btnFree, false);
    if (worn) {
      // The markers share one name, so the one found may belong to the skin worn before. The
      // comparison keeps this tile from switching off its own.
      if (plat::GameObject* previous = plat::GameObject::Find(kWornMarkerName); previous != nullptr && previous != isHas)
        previous->SetActive(false);
      Show(isHas, true);
    } else {
      Show(isHas, false);
    }
  } else {
    Show(isHas, false);
    if (data->type == SKIN_TYPE::WATCH_ADS) {
      Show(watchAds, true);
      Show(price, false);
      // Reads "1/3" after one of three ads.
      if (adsText != nullptr) adsText->text = std::to_string(WatchedCount(id)) + "/" + std::to_string(data->numberAds);
    } else {
      Show(watchAds, false);
      Show(price, true);
      if (data->price != 0) {
        if (priceText != nullptr) priceText->text = std::to_string(data->price);
        if (coinImage != nullptr) coinImage->gameObject()->SetActive(true);
        Show(btnFree, false);
      } else {
        // A price of zero means free: the price block shown above is hidden again in favour of the
        // free button.
        Show(price, false);
        Show(btnFree, true);
      }
    }
  }

  const plat::Color tint = owned ? plat::Color{1, 1, 1, 1} : plat::Color{0.5f, 0.5f, 0.5f, 1};
  for (plat::Image* image : {avatarImage, strawbaseImage})
    if (image != nullptr) image->color = tint;
  // Comes after the tint because it overrides it. With 300 coins and a price of 500 the tile's
  // active images turn gray; with exactly 500 coins they do not.
  if (!owned && data->price > dc->Coin()) {
    for (plat::Image* image : gameObject()->GetComponentsInChildren<plat::Image>())
      if (image->isActiveAndEnabled()) image->color = grayTint;
  }
  if (worn && outLine != nullptr) {
    SkinShopManager* panel = Panel();
    if (panel != nullptr && panel->currentSkin && panel->currentSkin->id == id) outLine->SetActive(true);
  }
}

void SkinShopItem::MarkSelected() {
  // The old outline goes off before this one goes on. In the other order, the search by name could
  // find and hide the outline just shown.
  HideActive(kOutlineName);
  Show(outLine, true);
}

void SkinShopItem::OnClickPreView() {
  if (!data) return;
  if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->sfx_item_select, TypeAudio::system, false);
  MarkSelected();
  if (SkinShopManager* panel = Panel()) {
    panel->currentSkin = data;
    panel->DisplaySkin(false);
  }
  // Tapping an owned skin wears it at once; any other skin is only previewed.
  if (DataController::Instance != nullptr && DataController::Instance->HasSkin(data->id)) OnClickUse();
}

void SkinShopItem::OnClickUse() {
  DataController* dc = DataController::Instance;
  if (!data || dc == nullptr) return;
  // Must be set before the panel redraws, since Display() reads it to decide which tile is worn.
  dc->gameData.currentSkin = data->id;
  dc->SaveData();
  if (SkinShopManager* panel = Panel()) {
    panel->currentSkin = data;
    panel->DisplaySkin(false);
    panel->ReDisplayItem(0);
  }
  MarkSelected();
  if (MessageManager::Instance != nullptr) MessageManager::Instance->SendMessage(Message(TeeMessageType::OnChangeSkin));
}

void SkinShopItem::OnClickBuyByCoin() {
  DataController* dc = DataController::Instance;
  if (!data || dc == nullptr) return;
  // A balance equal to the price is enough: 500 coins buy a 500-coin skin and leave 0.
  if (dc->Coin() < data->price) {
    Notify("notifi_buy_skin_faild");
    return;
  }
  const std::string item = "skin_" + std::to_string(data->id);
  dc->SetCoin(dc->Coin() - data->price);
  if (MessageManager::Instance != nullptr)
    MessageManager::Instance->SendMessage(
        Message(TeeMessageType::OnCoinChange, {std::string("spend"), item, item, data->price}));
  Notify("txt_noti_give_skin");
  // Ownership is recorded before the redraws below, otherwise Display() would still draw the skin
  // as locked.
  dc->AddSkin(data->id);
  dc->SortSkinList();
  if (SkinShopManager* panel = Panel()) {
    panel->currentSkin = data;
    panel->DisplaySkin(false);
  }
  MarkSelected();
  OnClickUse();
}

void SkinShopItem::OnClickWatchAds() {
  if (!data) return;
  ScreenServices& ads = ScreenServices::Get();
  if (!ads.IsRewardVideoAdsReady("skin_ads")) {
    Notify("notifi_no_ads_reward");
    return;
  }
  // The values are copied out because the reward may arrive after this tile is destroyed; the Ref
  // tells the callback whether it still exists.
  const int id = data->id;
  const int numberAds = data->numberAds;
  plat::Ref<SkinShopItem> self(this);
  ads.ShowVideoReward([id, numberAds, self] { OnRewardEarned(id, numberAds, self); }, nullptr, "default");
  // Reported at the show request, whether or not the reward is earned.
  AdReports::RewardEarned("skin_ads");
}

void SkinShopItem::OnWatchAdsComplete() {
  if (data) OnRewardEarned(data->id, data->numberAds, plat::Ref<SkinShopItem>(this));
}

void SkinShopItem::OnRewardEarned(int id, int numberAds, plat::Ref<SkinShopItem> tile) {
  // The count belongs to the skin: it grows even if the panel was closed during the ad.
  const int count = WatchedCount(id) + 1;
  plat::Prefs::SetInt(WatchKey(id), count);
  DataController* dc = DataController::Instance;
  // With numberAds at 3 and two ads stored, this one makes 3 and unlocks the skin. A live tile
  // goes through OnClickUse so that the panel and outline follow; without a tile, the data is
  // changed and the message sent directly.
  if (count >= numberAds && dc != nullptr) {
    dc->AddSkin(id);
    if (SkinShopItem* t = tile.get()) {
      t->OnClickUse();
    } else {
      dc->gameData.currentSkin = id;
      dc->SaveData();
      if (MessageManager::Instance != nullptr) MessageManager::Instance->SendMessage(Message(TeeMessageType::OnChangeSkin));
    }
  }
  if (auto* panel = plat::GameObject::FindObjectOfType<SkinShopManager>()) {
    panel->ReDisplayItem(0);
    // Lets the panel's Update report the next ready ad as a new offer.
    panel->canLogShowAds = true;
  }
}

}  // namespace game
