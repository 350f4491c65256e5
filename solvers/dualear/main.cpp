/*
 * Runs the program on the standard streams and returns its status.
 */
#include "dualear.h"

int main(int argc, char** argv) { return dualear::run_dualear(argc, argv, stdin, stdout, stderr); }
