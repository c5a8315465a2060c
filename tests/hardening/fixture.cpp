// A program with each thing the hardening check looks for to find: a local array (the stack
// protector guards it), and copies and formatted output whose sizes only the run decides
// (_FORTIFY_SOURCE checks them). Built once with the build's flags and once without them.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    char name[16] = {};
    std::memcpy(name, argv[0], std::strlen(argv[0]) % sizeof name);
    char line[32];
    std::snprintf(line, sizeof line, "%d %s", argc, name);
    std::printf("%s\n", line);
    return 0;
}
