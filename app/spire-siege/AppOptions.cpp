#include "app/spire-siege/AppOptions.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/standins/StandinSettings.h"

namespace app {

namespace {

// Names are matched exactly, without the leading dashes. The pointer leads into the static table,
// so it stays valid after the call; null means an unknown option.
const AppOptions::Option* FindOption(const std::string& name) {
  for (const auto& o : AppOptions::Table()) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// The whole text must be a number, which is why the end pointer is compared too: "12" passes,
// while "12x", " 12", "+12" and an empty text fail. A value too large for long long fails through
// ec. A minus sign is accepted here, so callers check the range themselves.
bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// Follows the rules of ParseInt for decimal numbers and takes a point as separator whatever the
// locale. from_chars also reads "inf" and "nan", so isfinite is needed to keep them out of times
// and rates.
bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace

// Built on the first call and kept until the program ends. The row order is also the order of the
// help text. The store functions capture nothing and receive the target object, so one table
// serves every AppOptions. They do no checking of their own: by the time they run, Parse has
// already checked the value, which matters for rows such as ads-fill that convert a name.
const std::vector<AppOptions::Option>& AppOptions::Table() {
  static const std::vector<Option> table = {
      {"help", Kind::Flag, "", "Show this help and exit.",
       [](AppOptions& o, const Value&) { o.help = true; }},
      {"headless", Kind::Flag, "",
       "Run without a window: fixed 1/60 s steps, as fast as the machine allows.",
       [](AppOptions& o, const Value&) { o.run.headless = true; }},
      {"frames", Kind::Int, "N", "Run N frames, then quit.",
       [](AppOptions& o, const Value& v) { o.run.frames = v.whole; }},
      {"seconds", Kind::Number, "S", "Run S seconds of game time, then quit (default 10 when neither this nor --frames is given).",
       [](AppOptions& o, const Value& v) { o.run.seconds = v.number; }},
      {"data-dir", Kind::Text, "DIR",
       "Data folder for data.dat and prefs.json (else $SPIRE_SIEGE_DATA_DIR, else $XDG_DATA_HOME/spire-siege or ~/.local/share/spire-siege).",
       [](AppOptions& o, const Value& v) { o.folders.dataDir = v.text; }},
      {"resources", Kind::Text, "DIR", "Shipped resources folder (else $SPIRE_RESOURCES_DIR, else the installed ones, else the build's resources).",
       [](AppOptions& o, const Value& v) { o.folders.resources = v.text; }},
      {"trace", Kind::Flag, "",
       "Print one JSON line per bus message and per log line on stdout, each with its game time.",
       [](AppOptions& o, const Value&) { o.run.trace = true; }},
      {"orq-backend", Kind::Text, "URL", "Base address of the ORQ backend.",
       [](AppOptions& o, const Value& v) { o.sdk.backend = v.text; }},
      {"orq-ca", Kind::Text, "FILE", "Extra CA certificate that the ORQ backend's certificate may chain to.",
       [](AppOptions& o, const Value& v) { o.sdk.caFile = v.text; }},
      {"offline", Kind::Flag, "", "Start with the device offline: the SDK drops events, holds user properties and downloads no ad media until an input script's \"network on\".",
       [](AppOptions& o, const Value&) { o.sdk.offline = true; }},
      {"orq-settings", Kind::Text, "FILE", "ORQ SDK settings (flat JSON: orq.appId, orq.environment, orq.host.*, ...) over the shipped resources/settings/orq.json.",
       [](AppOptions& o, const Value& v) { o.sdk.settingsFile = v.text; }},
      {"ads-fill", Kind::Text, "MODE", "Stand-in ads: \"always\" fill (default), \"never\", or \"rate\" (see --ads-fill-rate).",
       [](AppOptions& o, const Value& v) { o.standins.ads.fill = plat::StandinSettings::FillFromName(v.text); }},
      {"ads-fill-rate", Kind::Number, "P", "Stand-in ads: fill probability 0..1 with --ads-fill rate (default 0.5).",
       [](AppOptions& o, const Value& v) { o.standins.ads.fillRate = v.number; }},
      {"ads-latency", Kind::Number, "S", "Stand-in ads: seconds from a load request to its answer (default 0.5).",
       [](AppOptions& o, const Value& v) { o.standins.ads.latency = v.number; }},
      {"ads-fail-display", Kind::Flag, "", "Stand-in ads: every full-screen ad fails to display.",
       [](AppOptions& o, const Value&) { o.standins.ads.failDisplay = true; }},
      {"ads-show-seconds", Kind::Number, "S", "Stand-in ads: seconds a full-screen ad stays up without a window (default 1).",
       [](AppOptions& o, const Value& v) { o.standins.ads.showSeconds = v.number; }},
      {"ads-close-early", Kind::Flag, "", "Stand-in ads: rewarded ads are closed before their reward.",
       [](AppOptions& o, const Value&) { o.standins.ads.closeEarly = true; }},
      {"ads-auto-close", Kind::Number, "S", "Shown ads: their close button presses itself S seconds after it appears (default 1 with --headless, else only the player closes them).",
       [](AppOptions& o, const Value& v) { o.standins.ads.autoClose = v.number; }},
      {"standins", Kind::Text, "FILE", "Stand-in settings file (flat JSON of the options above and the other stand-in keys).",
       [](AppOptions& o, const Value& v) { o.standins.file = v.text; }},
      {"cloud-test-mode", Kind::Flag, "", "Level tables and Info_Max_Level from the shipped resources, never from remote configuration.",
       [](AppOptions& o, const Value&) { o.standins.cloudTestMode = true; }},
      {"window-size", Kind::Text, "WxH", "Window (or, with --headless, picture) size in pixels, default 540x960; the 1080x1920 screen is fitted into it.",
       [](AppOptions& o, const Value& v) { o.windowSizeText_ = v.text; }},
      {"screenshot", Kind::Text, "FILE", "Save a PNG of the screen at the end of the run (after --seconds, default 10, or --frames); with --headless it is drawn offscreen.",
       [](AppOptions& o, const Value& v) { o.run.screenshot = v.text; }},
      {"input-script", Kind::Text, "FILE", "Feed timed pointer events and take screenshots from FILE (lines \"T tap X Y\", \"T down|move|up X Y\", \"T shot FILE\", \"T network off|on\", \"T quit\"; T in game seconds, X Y in 1080x1920 reference pixels from the top-left).",
       [](AppOptions& o, const Value& v) { o.run.inputScript = v.text; }},
      {"frame-times", Kind::Text, "FILE", "With --input-script: write the real duration of every frame in milliseconds to FILE, one per line.",
       [](AppOptions& o, const Value& v) { o.run.frameTimes = v.text; }},
      {"level", Kind::Int, "N", "Start the gameplay scene at level N (scripted run: ends 3 s after the level's outcome, or at --seconds; one JSON outcome line on stdout; exit code 3 when the level stays undecided).",
       [](AppOptions& o, const Value& v) { o.script.level = v.whole; }},
      {"levels", Kind::Text, "A-B", "With --autoplay: play levels A to B one after the other, one JSON line per level ({\"level\":N,\"result\":\"won\"|\"lost\",\"seconds\":..,\"frames\":..}). Each level is started directly, past the win panel, its Next and their ads (see --through-panels); the coins and unlocks are saved, into the real data folder unless --data-dir is given.",
       [](AppOptions& o, const Value& v) { o.script.levels = v.text; }},
      {"plan", Kind::Text, "MOVES", "With --level: make these moves in order, each as soon as the hero may move: \"drag:T.F,tap:T.F,...\" (floor F of enemy tower T, as indexed in the level data; a bare T.F is a drag).",
       [](AppOptions& o, const Value& v) { o.script.plan = v.text; }},
      {"autoplay", Kind::Flag, "", "With --level or --levels: a bot plays the solver's winning plan through the pointer events a finger makes; a notice over the level is closed with its OK button (BtnOk) first, and level 10's skin-lesson invitation is skipped (stored as done).",
       [](AppOptions& o, const Value&) { o.script.autoplay = true; }},
      {"through-panels", Kind::Flag, "", "With --level or --levels: after each outcome the bot presses the result panel's button as a player would, Next (BtnNext, or BtnContinue on the skin-gift panel) after a win and Replay (BtnReplay) after a loss, so the levels follow one another through the panels with their interstitials, rewards and unlocks; a lost level is replayed at most twice.",
       [](AppOptions& o, const Value&) { o.script.throughPanels = true; }},
      {"level-config", Kind::Text, "FILE", "With --level or --levels: use this level table (Level_Config format) instead of the shipped or remote one.",
       [](AppOptions& o, const Value& v) { o.script.levelConfig = v.text; }},
      {"level-random", Kind::Text, "FILE", "With --level or --levels: use this level cycle for levels beyond 200 (LevelRandomConfig format).",
       [](AppOptions& o, const Value& v) { o.script.levelRandom = v.text; }},
  };
  return table;
}

// Starts from default values, so a second call keeps nothing of the first. Returns false with a
// message in error at the first problem; the options stored up to then remain, so the object
// should be used only after true. When an option is repeated, the last value wins, because each
// store function simply assigns.
bool AppOptions::Parse(int argc, const char* const* argv, std::string& error) {
  *this = AppOptions{};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Each argument must begin with "--" and have a name after it, so a stray word, a single-dash
    // option and a bare "--" are all refused.
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      error = "unexpected argument \"" + arg + "\"";
      return false;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    // Splits at the first "=". For "--seconds=5" the name is first "seconds=5" with eq at 7; the
    // value "5" has to be copied out before resize cuts the name to "seconds".
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const Option* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option --" + name;
      return false;
    }
    // A flag refuses even an empty value: "--help=" has one, as the optional is set although its
    // text is empty. The argument after a flag is never taken as its value, so "--headless 1"
    // fails on the "1" in the next round.
    if (option->kind == Kind::Flag) {
      if (value) {
        error = "option --" + name + " takes no value";
        return false;
      }
      option->store(*this, Value{});
      continue;
    }
    if (!value) {
      if (i + 1 >= argc) {
        error = "option --" + name + " needs a value (" + option->valueName + ")";
        return false;
      }
      // Takes the next argument as it stands, whatever it begins with, and moves i on so that the
      // loop doesn't read it as an option.
      value = argv[++i];
    }
    Value v{*value};
    // ParseInt fills v.whole as a side effect, so the range test after it must stay second. "-3"
    // parses but is refused by that test, and "2.5" fails to parse because of the rest after the
    // 2.
    if (option->kind == Kind::Int && (!ParseInt(v.text, v.whole) || v.whole < 0)) {
      error = "option --" + name + " needs a whole number >= 0, got \"" + v.text + "\"";
      return false;
    }
    // Works like the whole-number check but fills v.number, so "0.5" and "2" both pass. Upper
    // limits are not checked here.
    if (option->kind == Kind::Number && (!ParseNumber(v.text, v.number) || v.number < 0)) {
      error = "option --" + name + " needs a number >= 0, got \"" + v.text + "\"";
      return false;
    }
    // The stand-in options share their rules with the stand-in settings file.
    if (auto why = plat::StandinSettings::CheckValue(name, v.text)) {
      error = "option --" + name + " " + *why;
      return false;
    }
    // Reached only when every check for this value has passed, so a store function never sees a
    // rejected one.
    option->store(*this, v);
  }
  // The size is kept as text during the loop and parsed here, so this check applies to the last
  // size given. run.windowSize is set only from a size that parsed; without the option it keeps
  // its default.
  if (windowSizeText_) {
    WindowSize size;
    if (!ParseWindowSize(*windowSizeText_, size.width, size.height)) {
      error = "option --window-size needs WxH with sizes from 16 to 16384, got \"" + *windowSizeText_ + "\"";
      return false;
    }
    run.windowSize = size;
  }
  // Checked after the loop, so the order of the two options doesn't matter. Giving neither is
  // accepted here.
  if (run.frames && run.seconds) {
    error = "use either --frames or --seconds, not both";
    return false;
  }
  return true;
}

// "540x960" is cut at the first small x into 540 and 960. "540x960x2" fails, since "960x2" is no
// whole number, and so do "540X960" and "x960". The limits are tested on long long values, before
// the conversion to int could lose digits. width and height are written only on success.
bool AppOptions::ParseWindowSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  width = int(w);
  height = int(h);
  return true;
}

// Lines the help texts up at column 24, counted from 0. "  --help" is 8 characters long and gets
// 16 spaces.
std::string AppOptions::HelpText(const std::string& program) {
  std::ostringstream out;
  out << "Usage: " << program << " [options]\n\nOptions:\n";
  for (const auto& o : Table()) {
    std::string left = "  --" + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
    out << left;
    // A left part of 23 characters still leaves one space before the help. From 24 on there would
    // be no gap, so the help moves to a line of its own at the same indent.
    if (left.size() < 24) {
      out << std::string(24 - left.size(), ' ');
    } else {
      out << "\n" << std::string(24, ' ');
    }
    out << o.help << "\n";
  }
  return out.str();
}

}  // namespace app
