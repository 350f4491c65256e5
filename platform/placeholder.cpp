// Defines one global integer with initial value zero, nothing more.
int qex_platform_placeholder = 0;
