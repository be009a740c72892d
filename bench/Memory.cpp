// SPDX-License-Identifier: MIT
#include "Memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::size_t ResidentBytes()
{
    // The second field of /proc/self/statm, in pages. Read without stdio, and
    // parsed by hand, so that reading it touches as little as possible.
    char text[128] = {};
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
    if (fd >= 0)
        close(fd);
    const char* c = text;
    while (got > 0 && *c && *c != ' ')
        ++c;
    std::size_t pages = 0;
    for (++c; got > 0 && *c >= '0' && *c <= '9'; ++c)
        pages = pages * 10 + static_cast<std::size_t>(*c - '0');
    if (pages == 0) {
        std::fprintf(stderr, "cannot read /proc/self/statm\n");
        std::exit(EXIT_FAILURE);
    }
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
