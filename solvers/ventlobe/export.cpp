#include "ventlobe.h"

#if defined(_WIN32)
#define VENTLOBE_EXPORT __declspec(dllexport)
#else
#define VENTLOBE_EXPORT __attribute__((visibility("default")))
#endif

// Runs inside qex6: whatever happens, control goes back to the caller, and a failed run
// leaves no "DIRECTIVITY.OUT". The argument is not used.
extern "C" VENTLOBE_EXPORT void VENTLOBE(int *) {
    try {
        std::string err;
        ventlobe::run_in(".", err);
    } catch (...) {
    }
}
