/*
 * Keeps the game's pictures by key and paints each one when it is first asked for or when a worker
 * reaches it. An entry moves from empty through painting to ready, and whoever switches it to
 * painting has sole use of it until the next state is stored. Image, the workers, Register and
 * Forget all go through that switch, so they can meet on one entry without a lock. The tables of
 * entries and aliases have no such guard; the atomic state covers only what is inside an entry.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/render/EnemyArt.h"
#include "platform/render/HeroArt.h"
#include "platform/render/ItemArt.h"
#include "platform/render/SceneryArt.h"
#include "platform/render/UiArt.h"

namespace plat {
namespace {
std::string Strip(const std::string& key) {
  // Requires more than four characters, so a key that is just ".png" stays as it is.
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) return key.substr(0, key.size() - 4);
  return key;
}
}  // namespace

SpriteLibrary& SpriteLibrary::Get() {
  static SpriteLibrary lib;
  return lib;
}

SpriteLibrary::SpriteLibrary() {
  HeroArt::Register(*this);
  EnemyArt::Register(*this);
  ItemArt::Register(*this);
  SceneryArt::Register(*this);
  UiArt::Register(*this);
}

// Workers use the entries, so they must finish before the members are destroyed.
SpriteLibrary::~SpriteLibrary() { JoinWorkers(); }

void SpriteLibrary::JoinWorkers() {
  for (std::thread& t : workers_) t.join();
  workers_.clear();
}

// The caller must already have set the state to painting. The image is stored before the ready
// state is released, so a thread that reads ready with acquire also sees the finished picture.
void SpriteLibrary::Paint(Entry& e) {
  Raster r(e.size.x, e.size.y, e.pxPerUnit);
  if (e.painter) e.painter(r);
  e.image = std::make_unique<RgbaImage>(r.ToImage());
  e.state.store(kReady, std::memory_order_release);
  Notify(e);
}

void SpriteLibrary::Notify(Entry& e) {
  // The wake-up is skipped until StartWorkers has run for the first time; it raises the flag
  // before launching a thread.
  if (threaded_.load(std::memory_order_acquire)) e.state.notify_all();
}

const RgbaImage* SpriteLibrary::Await(Entry& e) {
  int s = e.state.load(std::memory_order_acquire);
  // Of several threads that find the entry empty, one wins the exchange and paints on its own
  // thread. The others sleep until the state changes.
  if (s == kEmpty && e.state.compare_exchange_strong(s, kPainting, std::memory_order_acq_rel)) {
    Paint(e);
    return e.image.get();
  }
  while ((s = e.state.load(std::memory_order_acquire)) == kPainting) e.state.wait(kPainting, std::memory_order_acquire);
  return e.image.get();
}

// Must be paired with Release, since waiting threads sleep as long as the state says painting.
void SpriteLibrary::Hold(Entry& e) {
  // Workers may be painting: take the entry as a painter would before changing it.
  for (int s = e.state.load(std::memory_order_acquire);;) {
    if (s == kPainting) {
      e.state.wait(kPainting, std::memory_order_acquire);
      s = e.state.load(std::memory_order_acquire);
    } else if (e.state.compare_exchange_weak(s, kPainting, std::memory_order_acq_rel)) {
      // A failed exchange has refreshed s, so the loop decides again from the current state.
      return;
    }
  }
}

void SpriteLibrary::Release(Entry& e, int state) {
  e.state.store(state, std::memory_order_release);
  Notify(e);
}

// Registering a known key replaces its picture. The old image is freed here, so a pointer that
// Image returned for it must no longer be used.
void SpriteLibrary::Register(const std::string& key, Vector2 size, Painter painter, float pxPerUnit, SpriteBorder border) {
  Entry& e = entries_[key];
  Hold(e);
  e.size = size;
  e.painter = std::move(painter);
  e.pxPerUnit = pxPerUnit;
  e.border = border;
  e.image.reset();
  Release(e, kEmpty);
}

void SpriteLibrary::RegisterImage(const std::string& key, RgbaImage image, float pxPerUnit) {
  if (pxPerUnit <= 0) pxPerUnit = 1;
  Entry& e = entries_[key];
  Hold(e);
  // Size is in design units: 200x100 pixels at 2 per unit give 100x50.
  e.size = {float(image.width()) / pxPerUnit, float(image.height()) / pxPerUnit};
  e.painter = nullptr;
  e.pxPerUnit = pxPerUnit;
  e.border = {};
  e.image = std::make_unique<RgbaImage>(std::move(image));
  Release(e, kReady);
}

void SpriteLibrary::Alias(const std::string& alias, const std::string& key) { aliases_[alias] = key; }

const SpriteLibrary::Entry* SpriteLibrary::Find(const std::string& key) const {
  std::string k = Strip(key);
  // An alias wins over an entry of the same name and is followed one step, so an alias of an alias
  // is not resolved.
  if (auto a = aliases_.find(k); a != aliases_.end()) k = a->second;
  auto it = entries_.find(k);
  return it == entries_.end() ? nullptr : &it->second;
}

SpriteLibrary::Entry* SpriteLibrary::Find(const std::string& key) {
  return const_cast<Entry*>(static_cast<const SpriteLibrary*>(this)->Find(key));
}

bool SpriteLibrary::Has(const std::string& key) const { return Find(key) != nullptr; }

Vector2 SpriteLibrary::Size(const std::string& key) const {
  const Entry* e = Find(key);
  return e ? e->size : Vector2{};
}

SpriteBorder SpriteLibrary::Border(const std::string& key) const {
  const Entry* e = Find(key);
  return e ? e->border : SpriteBorder{};
}

float SpriteLibrary::PixelsPerUnit(const std::string& key) const {
  const Entry* e = Find(key);
  return e ? e->pxPerUnit : 1.0f;
}

const RgbaImage* SpriteLibrary::Image(const std::string& key) {
  Entry* e = Find(key);
  return e ? Await(*e) : nullptr;
}

std::vector<std::string> SpriteLibrary::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [k, e] : entries_) keys.push_back(k);
  for (const auto& [k, target] : aliases_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Blocks until the started workers have gone through the list.
void SpriteLibrary::GenerateAll() {
  StartWorkers(8);
  JoinWorkers();
}

// Two workers beside a running game: each holds a picture's float canvas (8 MB for a
// background) and its own allocator arena, and the splash gives them the time.
void SpriteLibrary::GenerateInBackground() { StartWorkers(2); }

void SpriteLibrary::StartWorkers(unsigned most) {
  // Earlier workers are waited for first, so a call during background painting blocks until that
  // is done.
  JoinWorkers();
  // Painters are independent pure functions, so the pictures are painted in parallel; each
  // one by whichever thread claims it first (the list is fixed before the workers start).
  auto todo = std::make_shared<std::vector<Entry*>>();
  for (auto& [k, e] : entries_)
    if (e.state.load() == kEmpty) todo->push_back(&e);
  // The list and counter are shared pointers held by each worker, because the threads outlive this
  // function.
  auto next = std::make_shared<std::atomic<size_t>>(0);
  auto work = [this, todo, next] {
    for (size_t i; (i = next->fetch_add(1)) < todo->size();) {
      Entry& e = *(*todo)[i];
      int s = kEmpty;
      // The exchange fails if Image claimed the entry after the list was made; the worker then
      // moves on.
      if (e.state.compare_exchange_strong(s, kPainting, std::memory_order_acq_rel)) Paint(e);
    }
  };
  // The hardware count may be reported as 0, so at least one worker is started.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, most);
  threaded_.store(true, std::memory_order_release);
  for (unsigned t = 0; t < n; ++t) workers_.emplace_back(work);
}

void SpriteLibrary::Forget(const std::string& key) {
  Entry* e = Find(key);
  // Entries from RegisterImage have no painter to make the picture again, so they are kept.
  if (!e || !e->painter) return;
  Hold(*e);
  e->image.reset();
  Release(*e, kEmpty);
}

int SpriteLibrary::generatedCount() const {
  int n = 0;
  for (const auto& [k, e] : entries_) n += e.state.load(std::memory_order_acquire) == kReady ? 1 : 0;
  return n;
}

}  // namespace plat
