// The cores a process may run on follow its CPU affinity, as taskset and
// mpirun's binding of a rank to a core set it, and the FFT arithmetic never
// gives a product more threads than those.
#include <gtest/gtest.h>
#include <sched.h>

#include "arithmetic/big_integer.h"
#include "arithmetic/modular_arithmetic_choice.h"
#include "arithmetic/usable_cores.h"

namespace {

// Allows this thread one processor for the scope's life.
class OneProcessorOnly {
public:
    OneProcessorOnly()
    {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessorOnly() { sched_setaffinity(0, sizeof before_, &before_); }

private:
    cpu_set_t before_{};
};

TEST(UsableCores, follow_the_affinity_and_cap_the_threads_of_a_product)
{
    arithmetic::BigInt large;
    mpz_setbit(large.get(), 3'000'000);  // a length where two threads pay
    mpz_setbit(large.get(), 0);
    const unsigned allCores = arithmetic::usableCores();
    ASSERT_GE(allCores, 1u);
    if (allCores >= 2) {
        EXPECT_EQ(arithmetic::fftThreadsFor(large.get(), 2), 2u);
    }
    {
        OneProcessorOnly pinned;
        EXPECT_EQ(arithmetic::usableCores(), 1u);
        EXPECT_EQ(arithmetic::fftThreadsFor(large.get(), 2), 1u);
        EXPECT_EQ(arithmetic::fftThreadsFor(large.get(), 0), 1u);
    }
    EXPECT_EQ(arithmetic::usableCores(), allCores);
}

}  // namespace
