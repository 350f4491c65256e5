#pragma once

// Status values of the platform layer. 0 is success; failures are negative.
namespace platform {

constexpr int kOk = 0;
constexpr int kErrorBadArgument = -1;
constexpr int kErrorNoSuchFile = -2;
constexpr int kErrorCannotOpenInput = -3;
constexpr int kErrorCannotOpenOutput = -4;
constexpr int kErrorCannotStart = -5;
constexpr int kErrorBadHandle = -6;
constexpr int kErrorWorkingDir = -7;
constexpr int kErrorLibrary = -8;
// Complex division by zero; the value callers already test for.
constexpr int kDivideByZero = -20060;

// A short English text for a status, for messages and diagnostics.
const char* status_text(int status);

}  // namespace platform
