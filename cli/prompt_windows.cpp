#include "cli/prompt.h"

#include "cli/console.h"
#include "files/winsystem.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <windows.h>

namespace {

constexpr wchar_t kEndOfInput = L'\x1A'; // Ctrl+Z, the console's end of input
constexpr DWORD kReadChunk = 4096;

std::atomic<bool> interrupted = false;

// Ctrl+C abandons the line and keeps the program, with its Ans, running; Ctrl+Break and the
// closing of the console end it, as they end other console programs.
BOOL WINAPI noteInterrupt(DWORD event)
{
    if (event != CTRL_C_EVENT)
        return FALSE;
    interrupted = true;
    return TRUE;
}

// The console's handler runs on a thread of its own, a moment after the read it cut short
// returned.
bool waitForInterrupt()
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!interrupted && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return interrupted;
}

} // namespace

// The console edits the line itself while it is typed (the arrow keys, Home, End, Esc) and
// recalls the lines typed before (Up, Down, F7), in whatever characters the console shows: the
// line comes as UTF-16 and goes on as UTF-8.
Prompt::Prompt()
{
    SetConsoleCtrlHandler(noteInterrupt, TRUE);
    m_input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(m_input, &mode);
    m_savedMode = mode;
    SetConsoleMode(m_input, mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    // Answers sent to a file stay free of the prompt.
    m_screen = isConsole(1) ? stdout : stderr;
}

Prompt::~Prompt()
{
    SetConsoleMode(m_input, m_savedMode);
    SetConsoleCtrlHandler(noteInterrupt, FALSE);
}

std::optional<std::string> Prompt::readLine()
{
    for (;;) {
        interrupted = false;
        writeText(m_screen, "> ");
        std::wstring line;
        bool cutShort = false;
        while (line.empty() || line.back() != L'\n') {
            wchar_t buffer[kReadChunk];
            DWORD got = 0;
            SetLastError(ERROR_SUCCESS);
            const BOOL read = ReadConsoleW(m_input, buffer, kReadChunk, &got, nullptr);
            if (!read || got == 0) {
                cutShort = GetLastError() == ERROR_OPERATION_ABORTED || waitForInterrupt();
                break;
            }
            line.append(buffer, got);
        }
        if (cutShort) {
            // The cursor still stands on the line typed; the fresh prompt starts its own.
            writeText(m_screen, "\n");
            continue;
        }
        if (line.empty() || line.front() == kEndOfInput)
            return std::nullopt;
        while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
            line.pop_back();
        return files::utf8FromWide(line);
    }
}

// The console keeps the lines typed in this run for Up and Down itself; it has no way to be
// handed others.
void Prompt::remember(const std::string &) {}
