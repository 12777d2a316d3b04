// Linked into every fuzz target, so that each runs by hand with the leak check on.

// Fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }
