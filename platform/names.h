#pragma once

#include <string>

// The one place where the Windows spellings of program and library names that
// the calculators use are mapped to this system's.
namespace platform {

// "functions/powerflow.exe" -> "functions/powerflow"; other names unchanged.
std::string native_program_path(const std::string& path);

// "functions/linerpass.dll" -> "functions/linerpass.so"; a bare file name gets
// "./" so that it is looked up in the working directory, as on Windows, and not
// in the system's library path.
std::string native_library_path(const std::string& path);

// A picture named with a Windows-only format ("pictures/iso_s.emf") that is not there
// is shipped as a PNG of the same name ("pictures/iso_s.png"); other names unchanged.
std::string native_picture_path(const std::string& path);

}  // namespace platform
