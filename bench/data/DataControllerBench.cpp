// Table loading on a full 200-level table, and one save of the player record.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/data/DataController.h"
#include "game/data/LevelRecordsJson.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"

namespace fs = std::filesystem;

namespace {

// 200 levels of 3 towers x 4 floors x 3 objects, about the size of the shipped table.
std::string LevelTable() {
  // The level count, the nesting and the kinds are fixed with no randomness, so each call returns
  // the same text and the loading benchmark and the simdjson one measure identical input.
  game::LevelConfig config;
  const char* kinds[] = {"e_0", "e_3", "ob_0", "m_0", "e_7", "ob_3"};
  for (int level = 1; level <= 200; ++level) {
    game::LevelData data;
    data.level = level;
    data.typeLevel = level % 5;
    data.pointStart = 5 + level;
    for (int t = 0; t < 3; ++t) {
      game::Tower tower;
      for (int b = 0; b < 4; ++b) {
        game::Block block;
        // The third floor of the middle tower alone gets type 2, which makes one such floor per
        // level and 200 in the table.
        block.typeBlock = (b == 2 && t == 1) ? 2 : 0;
        // Neighbouring objects differ in kind and value: level 1, first tower, first floor gives
        // e_3 1.5, ob_0 2.5 and m_0 3.5. The added half keeps a fraction in every number.
        for (int o = 0; o < 3; ++o) block.data.push_back({kinds[(level + t + b + o) % 6], float(level * (o + 1)) + 0.5f});
        tower.listBlock.push_back(block);
      }
      data.listTower.push_back(tower);
    }
    // Replaces only the kind of the last object pushed and keeps its value, so level 200 ends in a
    // tg_0 of 600.5.
    data.listTower.back().listBlock.back().data.back().typeObject = "tg_0";
    config.listLevelData.push_back(data);
  }
  return plat::json::ToJson(config);
}

// The folders come first because an ofstream doesn't create them. The temporary stream is flushed
// and closed at the end of its statement, so the file is complete on return.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class DataControllerFixture : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    plat::Log::SetConsole(false);
    std::random_device rd;
    // The random number keeps the folders of different runs apart, so TearDown can delete the
    // whole tree.
    root_ = fs::temp_directory_path() / ("spire-bench-data-" + std::to_string(rd()));
    const fs::path shipped = fs::path(SPIRE_BENCH_RESOURCES) / "text";
    for (const char* name : {"SkinConfig.json", "LoginDailyConfig.json"}) {
      fs::create_directories(root_ / "res/text");
      fs::copy_file(shipped / name, root_ / "res/text" / name, fs::copy_options::overwrite_existing);
    }
    const std::string levels = LevelTable();
    tableBytes_ = levels.size();
    Write(root_ / "res/text/Level_Config.json", levels);
    // Builds {"config":[1,2,...,200]}: a comma follows each number but the last, which closes the
    // array and the object.
    std::string cycle = "{\"config\":[";
    for (int i = 1; i <= 200; ++i) cycle += std::to_string(i) + (i < 200 ? "," : "]}");
    Write(root_ / "res/text/LevelRandomConfig.json", cycle);
    // Both roots must point into the new folder before the controller loads anything below.
    plat::DataFolder::SetRoot(root_ / "data");
    plat::Resources::SetRoot(root_ / "res");
    plat::Prefs::SetInt("first_open_game", 1);
    controller_ = plat::GameObject::Create("GameSystems")->AddComponent<game::DataController>();
    controller_->LoadDataConfig();
    controller_->LoadLocalData();
  }
  void TearDown(const benchmark::State&) override {
    plat::Engine::Get().Reset();
    plat::Prefs::Save();  // into this fixture's folder, before it goes
    plat::DataFolder::SetRoot({});
    plat::Resources::SetRoot({});
    fs::remove_all(root_);
  }

 protected:
  fs::path root_;
  size_t tableBytes_ = 0;
  game::DataController* controller_ = nullptr;
};

// SetUp has already loaded the tables once, so each timed pass is a reload into a filled
// controller.
BENCHMARK_F(DataControllerFixture, LoadDataConfig200Levels)(benchmark::State& state) {
  for (auto _ : state) {
    controller_->LoadDataConfig();
    benchmark::DoNotOptimize(controller_->levelConfig.get());
  }
  if (controller_->levelConfig->listLevelData.size() != 200) state.SkipWithError("table not loaded");
  state.counters["table_bytes"] = static_cast<double>(tableBytes_);
}

// The anchor: simdjson's own parse of the same text and a walk over every value.
void BM_SimdjsonParseAndWalk(benchmark::State& state) {
  const std::string text = LevelTable();
  // Kept outside the loop so its buffers are reused. The elements point into the parser, so each
  // walk must end before the next parse.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    size_t values = 0;
    // A lambda can't name itself, so it is passed in as self. Containers count as well as scalars,
    // keys don't: {"a":[1,2]} gives 4.
    auto walk = [&](auto&& self, simdjson::dom::element e) -> void {
      ++values;
      if (e.is_array()) {
        for (auto item : e.get_array()) self(self, item);
      } else if (e.is_object()) {
        for (auto field : e.get_object()) self(self, field.value);
      }
    };
    walk(walk, parser.parse(text).value());
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_SimdjsonParseAndWalk);

BENCHMARK_F(DataControllerFixture, SaveData)(benchmark::State& state) {
  controller_->gameData.skinList = {0, 0, 1, 2, 3, 4, 5};
  for (auto _ : state) controller_->SaveData();
}

BENCHMARK_F(DataControllerFixture, GetDataByLevelCycle)(benchmark::State& state) {
  int level = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(controller_->GetDataByLevel(level));
    // Runs 1 to 400 and back to 1, so half of the lookups ask for a level past the 200 in the
    // table.
    level = level % 400 + 1;
  }
}

}  // namespace
