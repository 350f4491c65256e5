#include "linerpass.hpp"

#if defined(_WIN32)
#define LINERPASS_EXPORT __declspec(dllexport)
#else
#define LINERPASS_EXPORT __attribute__((visibility("default")))
#endif

// Runs inside qex6: whatever happens, control goes back to the caller, and a
// failed run leaves no "rduct.out".
extern "C" LINERPASS_EXPORT void LINERPASS() {
  try {
    linerpass::RDUCTPELMAR();
  } catch (...) {
  }
}
