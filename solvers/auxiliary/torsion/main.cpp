/*
 * Runs the section calculation in the working directory and reports any failure.
 */
#include "torsion.hpp"

#include <cstdio>
#include <string>

int main() {
  std::string err;
  const int status = torsion::run(".", err);
  if (status != 0) std::fprintf(stderr, "torsion: %s\n", err.c_str());
  return status;
}
