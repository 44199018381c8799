// A program of the kit that reads its own command line: it prints how many
// words it got and each of them, one a line, and ends.
#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("%d\n", argc);
    for (int i = 0; i < argc; i++)
        std::printf("%s\n", argv[i]);
    return argv[argc] == nullptr ? 0 : 1;
}
