// powerflow: statistical energy analysis of the model in the working directory.
#include <cstdio>
#include <string>

#include "run.h"

int main() {
  std::string message;
  int status = powerflow::run_powerflow(".", message);
  if (status != 0) std::fprintf(stderr, "powerflow: %s\n", message.c_str());
  return status;
}
