#pragma once
// How the stand-in SDKs behave. The ad keys below are a typed record that the program fills from
// its command line; the stand-in settings file (flat JSON) fills what the command line left
// empty, and its other keys become plat::Settings unless already set.
//   ads-fill          "always" (default) | "never" | "rate"
//   ads-fill-rate     0..1 when ads-fill is "rate" (default 0.5)
//   ads-latency       seconds from a load request to its answer (default 0.5)
//   ads-fail-display  true: every full-screen show fails to display
//   ads-show-seconds  seconds a full-screen ad stays up when no view presents it (default 1)
//   ads-close-early   true: rewarded ads are closed before their reward
//   ads-auto-close    seconds after which a shown ad's close button presses itself (the ad views)
//   cloud-status      "Available" (default) or any other dependency status
//   remote-config-fetch "ok" (default) | "fail";  remote-config-file  path of the values file
//   cloud-signin      "ok" (default) | "cancel" | "fail"
//   attribution-adid-delay seconds after start until the attribution device id exists (default 1)
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plat {

class StandinSettings {
 public:
  enum class Fill { Always, Never, Rate };

  // The ad keys; an empty field reads as its default.
  struct Ads {
    std::optional<Fill> fill;           // "ads-fill"
    std::optional<double> fillRate;     // "ads-fill-rate"
    std::optional<double> latency;      // "ads-latency"
    std::optional<bool> failDisplay;    // "ads-fail-display"
    std::optional<double> showSeconds;  // "ads-show-seconds"
    std::optional<bool> closeEarly;     // "ads-close-early"
    std::optional<double> autoClose;    // "ads-auto-close"
  };
  // The record the stand-ins read; the program sets it before LoadFile, tests set it directly.
  static Ads& ads();
  static void Reset();  // every ad key back to its default

  static std::optional<Fill> FillFromName(const std::string& name);  // "always", "never", "rate"
  static const char* FillName(Fill fill);

  // Ad keys of the file fill the fields of ads() that are empty; its other keys become settings
  // where none is set. Throws std::runtime_error (unreadable or too large) or plat::JsonError
  // (not a flat object of plain values, or a value that CheckValue refuses), naming the file;
  // nothing is set then.
  static void LoadFile(const std::filesystem::path& jsonFile);
  // Why `value` does not fit the stand-in key `key` ("needs ..., got ..."); nullopt when it
  // fits or the key is not one with a fixed form. The command line checks its values with it too.
  static std::optional<std::string> CheckValue(const std::string& key, const std::string& value);

  static Fill AdsFill();
  static double AdsFillRate();
  static double AdsLatency();
  static bool AdsFailDisplay();
  static double AdsShowSeconds();
  static bool AdsCloseEarly();
  // One fill decision for a load request.
  static bool DrawFill();

  // Runs job on the main thread after `seconds` of real time (next frame at the earliest).
  static void Deliver(double seconds, std::function<void()> job);
};

}  // namespace plat
