#pragma once

#include <string>
#include <vector>

// The window's fixed texts, UTF-8, exactly as the program shows them; made
// at build time from resources/texts.json and resources/description.txt.
namespace texts {

extern const char *const windowTitle;
extern const char *const Frame1;
extern const std::vector<std::string> Option1;
extern const char *const Command1;
extern const std::vector<std::string> Command2;
extern const std::vector<std::string> Label1;
// The items of List1(0) to (3).
extern const std::vector<std::vector<std::string>> List1;
// The description: seven lines, each ending in CR LF.
extern const char description[];

} // namespace texts
