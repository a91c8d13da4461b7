#pragma once

namespace skorvin::bench {

// Figures are processor time, not wall-clock time: the machine is shared.

// Seconds of processor time used so far by the calling thread.
double threadSeconds();

// Seconds of processor time used so far by finished child processes.
double childSeconds();

// Seconds on the wall clock (steady), for the figures whose cost is the disk's or the server's,
// which processor time does not see.
double wallSeconds();

} // namespace skorvin::bench
