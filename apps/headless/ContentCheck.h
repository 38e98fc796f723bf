#pragma once
#include <string>
#include <vector>

namespace panmire {

// `panmire --check-content`: loads every asset of the content folder the way
// the game does (the configuration asset, every prefab and map instantiated,
// animation clips and controllers, sound recipes synthesised, both locale
// files with every term the game shows; on every map, no spot where a carrier
// stands in a pay pad or the waste bin and another station's volume at once)
// and collects every problem, each naming its file and field. `files` is how
// many files were looked at.
std::vector<std::string> CheckAllContent(int& files);

// The command: prints the problems on standard error; 2 when there are any.
int RunContentCheck();

}  // namespace panmire
