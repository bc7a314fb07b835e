#include "app/process_usage.hpp"

#include <ctime>
#include <fstream>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace Valdrin::App {

double ProcessCpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double ResidentBytes() {
#if defined(__linux__)
    // The second figure of statm is the resident set, in pages.
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (statm >> size >> resident)
        return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
#endif
    return -1;
}

} // namespace Valdrin::App
