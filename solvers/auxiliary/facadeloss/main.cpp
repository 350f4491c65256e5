/*
 * Runs the calculation in the working directory and reports failure on stderr.
 */
#include "facadeloss.hpp"

#include <cstdio>
#include <string>

int main() {
  std::string err;
  const int status = facadeloss::run(".", err);
  if (status != 0) std::fprintf(stderr, "facadeloss: %s\n", err.c_str());
  return status;
}
