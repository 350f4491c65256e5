// Stands in for a calculation library loaded at run time.
extern "C" int LINERPASS() { return 42; }
