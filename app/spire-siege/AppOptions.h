#pragma once
// Every command-line option of the game, in one table with its help text.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class AppOptions {
 public:
  enum class Kind { Flag, Text, Int, Number };
  struct Option {
    std::string name;       // without the leading "--"
    Kind kind;
    std::string valueName;  // shown in the help ("DIR", "N")
    std::string help;
  };

  static const std::vector<Option>& Table();

  // Accepts "--name value" and "--name=value". False, with `error` set, on an unknown option,
  // a missing or malformed value, or conflicting options.
  bool Parse(int argc, const char* const* argv, std::string& error);

  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  std::optional<std::string> Text(const std::string& name) const;
  std::optional<long long> Int(const std::string& name) const;
  std::optional<double> Number(const std::string& name) const;
  const std::map<std::string, std::string>& values() const { return values_; }

  static std::string HelpText(const std::string& program);
  // "540x960" -> 540, 960; false for anything else.
  static bool ParseWindowSize(const std::string& text, int& width, int& height);

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace app
