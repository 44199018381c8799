/*
 * Prints the text as given, so callers supply the line end.
 */
#include "demo/output.h"

#include <cstdio>

void DemoPrintLine(const char* text)
{
    std::fputs(text, stdout);
    // Stdout into a pipe is block-buffered; unflushed lines would wait there.
    std::fflush(stdout);
}
