#pragma once
// The cores this process may run on. A process can be allowed fewer cores
// than the machine has: taskset, a batch system's cgroup, or mpirun, which
// binds each rank to one core by default. Threads beyond them only take
// turns on the same cores.

namespace arithmetic {

// The processors of this process's CPU affinity (the machine's count when
// the affinity cannot be read); at least 1.
unsigned usableCores();

}  // namespace arithmetic
