/*
 * Solves one case in the working directory, reporting failures on stderr.
 */
#include "reflectpath.hpp"

#include <cstdio>
#include <string>

int main() {
  std::string err;
  const int status = reflectpath::run(".", err);
  if (status != 0) std::fprintf(stderr, "reflectpath: %s\n", err.c_str());
  return status;
}
