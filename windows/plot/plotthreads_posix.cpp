#include "windows/plot/plotthreads.h"

#include <QThread>

namespace plotthreads {

// The system's allocator keeps memory for each thread apart: every processor adds to the work.
int worthRunning()
{
    return QThread::idealThreadCount();
}

} // namespace plotthreads
