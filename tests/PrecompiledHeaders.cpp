// Compiles the test programs' shared precompiled header; the programs reuse it.
