// Where a test finds the project's files and the programs of its build. The folders are
// written into one small source of each build (TestLocations.cpp.in), not into the tests' own
// objects: those are then the same in every clone of the project, and the compiler cache finds
// them whichever clone compiled them first.
#pragma once

#include <string>

namespace stylora::test {

// A file or folder below the project's folder, named relative to it: "resources/config".
std::string SourcePath(const std::string& relative);

// The settings program as the build made it (Stylora), and its folder, where the build puts the
// shipped settings files beside it. Empty in a build without the program.
std::string Program();
std::string ProgramDir();

} // namespace stylora::test
