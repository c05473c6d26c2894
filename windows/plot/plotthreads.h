#pragma once

// How many threads the plot's work is worth on this system, one implementation a system.
namespace plotthreads {

// As many as the processors, unless a thread more makes the work slower there.
int worthRunning();

} // namespace plotthreads
