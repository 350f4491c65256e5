// plumesound: reads "plume_sound.INP" and writes "plume_sound.OUT" in the working directory.
#include "plumesound.h"

#include <iostream>

int main() {
    return plumesound::run(".", std::cerr);
}
