#pragma once
#include <string>

namespace jx {

// The program's folder in the sense of the preferences and of the help and manual files: the
// installed tree's data folder (share/jentrix beside bin/) when there is one, otherwise the folder
// of the executable, which is where a build folder keeps them.
std::string ProgramFolder();
// Where companion libraries loaded by path live (lib/jentrix of an installed tree, else the
// executable's folder).
std::string ProgramLibraryFolder();
// The default data folder: the program's folder while the user can write it (a build folder),
// else the user's documents folder (an installed program's folder is the system's), created when
// missing.
std::string DefaultDataFolder(const std::string& programFolder);

}  // namespace jx
