/*
 * Parses the options, then does one job: prints the help, checks the content, writes a balance
 * report or plays the game through RunShell. The asset root and font directory are set before the
 * last three, which may load from them.
 */
#include <filesystem>
#include <iostream>

#include "desktop/Shells.h"
#include "headless/BalanceReport.h"
#include "headless/ContentCheck.h"
#include "headless/Options.h"
#include "headless/Runner.h"
#include "platform/engine/Resources.h"
#include "platform/render/Font.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  panmire::Options options;
  std::string error;
  if (!panmire::ParseOptions(args, options, error)) {
    std::cerr << "panmire: " << error << " (panmire --help lists the options)\n";
    return 2;
  }
  if (options.help) {
    std::cout << panmire::HelpText();
    // The flush makes a failed write, such as to a full disk, show in the exit status.
    return std::cout.flush() ? 0 : 2;
  }
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  // Assets are found from the executable's place, not the caller's directory, which is just the
  // fallback.
  auto exeDir = ec ? std::filesystem::current_path() : exe.parent_path();
  pm::Resources::SetRoot(pm::Resources::LocateAssets(exeDir));
  pm::Font::AddSearchDir(exeDir / "fonts");
  if (options.checkContent) {
    if (!options.assets.empty()) pm::Resources::SetRoot(options.assets);
    return panmire::RunContentCheck();
  }
  if (!options.balanceReport.empty()) {
    if (!options.assets.empty()) pm::Resources::SetRoot(options.assets);
    return panmire::RunBalanceReport(options.balanceReport);
  }
  panmire::Runner runner(options);
  if (!runner.Prepare(error)) {
    std::cerr << "panmire: " << error << "\n";
    return 2;
  }
  return panmire::RunShell(runner);
}
