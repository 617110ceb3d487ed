#include "bench/app/ProcStat.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bench {

double CpuSecondsOfStat(const std::string& statPath) {
    std::ifstream stat(statPath);
    std::string line;
    std::getline(stat, line);
    // The name (field 2) may hold blanks and parentheses: the fields are counted after its end.
    const std::size_t afterName = line.rfind(')');
    if (afterName == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(afterName + 2));
    std::string field;
    double ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) // utime 14, stime 15
        if (number >= 14)
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace bench
