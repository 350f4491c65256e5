// Keeps the core library non-empty while subsystems are added.
int qex_core_anchor = 0;
