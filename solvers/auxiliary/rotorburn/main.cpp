// rotorburn: reads "rotorburn.INP" and writes "rotorburn.OUT" in the working directory.
#include "rotorburn.h"

#include <iostream>

int main() {
    return rotorburn::run(".", std::cerr);
}
