// Pseudo-random bytes that differ for each seed, for file and transfer tests.
#pragma once
#include <stddef.h>
#include <string>

inline std::string TestBytes(size_t n, unsigned seed = 1)
{
    std::string s(n, '\0');
    unsigned v = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
        v = v * 1103515245u + 12345u;
        s[i] = (char)(v >> 16);
    }
    return s;
}
