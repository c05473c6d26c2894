#include "windows/plot/plotthreads.h"

#include <QThread>

#include <windows.h>

namespace plotthreads {

namespace {

// Wine, on which many run the Windows program on Linux, names itself in its ntdll.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

// Every formula is worked out as text, so a point allocates memory many times. Windows' heap
// serves threads side by side; wine's holds one lock for every allocation, and each thread
// that has to wait for it goes through wine's one server process. There a curve of 1,000
// points of 20 ms took 21 s on one thread, 34 s on two and 48 s on four: one thread it is.
int worthRunning()
{
    return underWine() ? 1 : QThread::idealThreadCount();
}

} // namespace plotthreads
