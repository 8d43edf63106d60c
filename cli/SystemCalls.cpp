#include "cli/SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#include "cli/OutputBuffer.h"

namespace tarvik::cli {

namespace {

#ifdef _WIN32
std::string Utf8(const wchar_t* text, int length) {
    if (length == 0) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

HANDLE Handle(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Whether the failed write to a pipe found its reading end closed. The C run-time of Windows
// reports that as an invalid argument and keeps the system's own reason apart; Wine may also
// take the handle of a pipe whose reader has gone.
bool ReaderClosedThePipe(bool pipe) {
    return errno == EPIPE || _doserrno == ERROR_BROKEN_PIPE || _doserrno == ERROR_NO_DATA ||
           _doserrno == ERROR_PIPE_NOT_CONNECTED || (pipe && _doserrno == ERROR_INVALID_HANDLE);
}
#endif

}  // namespace

void SystemCalls::PrepareStandardStreams() {
#ifdef _WIN32
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_DFL);
#endif
}

std::vector<std::string> SystemCalls::Arguments(int argc, char* argv[]) {
    std::vector<std::string> arguments(argv, argv + argc);
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        arguments.clear();
        for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i], static_cast<int>(wcslen(wide[i]))));
        LocalFree(wide);
    }
#endif
    return arguments;
}

int SystemCalls::OpenForReading(const std::string& path) {
#ifdef _WIN32
    return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY);
#else
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

bool SystemCalls::IsFolder(int descriptor) {
    struct stat about {};
    return fstat(descriptor, &about) == 0 && S_ISDIR(about.st_mode);
}

bool SystemCalls::IsTerminal(int descriptor) {
#ifdef _WIN32
    return _isatty(descriptor) != 0;
#else
    return isatty(descriptor) != 0;
#endif
}

void SystemCalls::Close(int descriptor) {
#ifdef _WIN32
    _close(descriptor);
#else
    close(descriptor);
#endif
}

long SystemCalls::ReadSome(int descriptor, char* into, std::size_t size) {
#ifdef _WIN32
    const HANDLE handle = Handle(descriptor);
    if (IsConsole(handle)) {
        // A UTF-16 unit becomes at most 3 bytes of UTF-8; a surrogate pair, two units, 4.
        static wchar_t pendingHigh = 0;  // the first half of a pair that a read cut
        wchar_t wide[4096];
        DWORD count = 0;
        const DWORD room = static_cast<DWORD>(std::min<std::size_t>(size / 3, sizeof wide / sizeof wide[0] - 1));
        std::size_t start = 0;
        if (pendingHigh != 0) {
            wide[0] = pendingHigh;
            pendingHigh = 0;
            start = 1;
        }
        if (!ReadConsoleW(handle, wide + start, room - static_cast<DWORD>(start), &count, nullptr)) {
            errno = EIO;
            return -1;
        }
        std::size_t units = start + count;
        if (units == 0 || wide[start] == 0x1A) return 0;  // Ctrl+Z ends the input, as cmd's own tools take it
        if (wide[units - 1] >= 0xD800 && wide[units - 1] <= 0xDBFF) pendingHigh = wide[--units];
        const std::string text = Utf8(wide, static_cast<int>(units));
        std::memcpy(into, text.data(), text.size());
        return static_cast<long>(text.size());
    }
#endif
    for (;;) {
#ifdef _WIN32
        const long count = _read(descriptor, into, static_cast<unsigned>(size));
#else
        const long count = static_cast<long>(read(descriptor, into, size));
#endif
        if (count >= 0 || errno != EINTR) return count;
    }
}

void SystemCalls::WriteAll(int descriptor, std::string_view text) {
#ifdef _WIN32
    const HANDLE handle = Handle(descriptor);
    if (!text.empty() && IsConsole(handle)) {
        const std::wstring wide = Wide(text);
        DWORD written = 0;
        if (!WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
            throw OutputBuffer::WriteError("the console takes no more text");
        }
        return;
    }
    const bool pipe = GetFileType(handle) == FILE_TYPE_PIPE;
#endif
    std::size_t written = 0;
    while (written < text.size()) {
#ifdef _WIN32
        const long count = _write(descriptor, text.data() + written, static_cast<unsigned>(text.size() - written));
#else
        const long count = static_cast<long>(write(descriptor, text.data() + written, text.size() - written));
#endif
        if (count < 0) {
            if (errno == EINTR) continue;
#ifdef _WIN32
            if (ReaderClosedThePipe(pipe)) throw OutputBuffer::ReaderGone();
#else
            // Only a pipe or a socket reports EPIPE.
            if (errno == EPIPE) throw OutputBuffer::ReaderGone();
#endif
            throw OutputBuffer::WriteError(std::strerror(errno));
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace tarvik::cli
