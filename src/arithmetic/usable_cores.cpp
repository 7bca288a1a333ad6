#include "arithmetic/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace arithmetic {

unsigned usableCores()
{
    // A fixed cpu_set_t covers 1,024 processors; a larger machine makes the
    // call fail, and the machine's count is the answer there.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace arithmetic
