// Empty: its target compiles Qt's headers once for every test (tests/CMakeLists.txt).
