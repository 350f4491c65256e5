/*
 * Turns a platform status into a message through one switch. The result points to a string
 * literal, so it stays valid for the whole run and must not be freed; a value without a case
 * yields the generic text.
 */
#include "platform/status.h"

namespace platform {

const char* status_text(int status) {
  switch (status) {
    case kOk: return "Success";
    case kErrorBadArgument: return "Invalid argument";
    case kErrorNoSuchFile: return "File not found";
    case kErrorCannotOpenInput: return "Cannot open the standard input file";
    case kErrorCannotOpenOutput: return "Cannot open the standard output file";
    case kErrorCannotStart: return "Cannot start the program";
    case kErrorBadHandle: return "Invalid handle";
    case kErrorWorkingDir: return "Cannot use the working directory";
    case kErrorLibrary: return "Cannot load the library";
    case kDivideByZero: return "Divide by zero";
    default: return "Unknown error";
  }
}

}  // namespace platform
