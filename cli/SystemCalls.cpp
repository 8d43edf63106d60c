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
#else
#include <unistd.h>
#endif

#include "cli/Utf8Text.h"

namespace tarvik::cli {

namespace {

#ifdef _WIN32
std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// Text goes to a console in pieces of at most this many units: older consoles refuse a write
// whose text does not fit a buffer of 64 KiB.
constexpr std::size_t kConsolePiece = 8192;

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
    return std::vector<std::string>(argv, argv + argc);
}

#ifdef _WIN32
std::vector<std::string> SystemCalls::Arguments(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view argument(argv[i]);
        arguments.push_back(Utf8Text::FromUtf16(std::u16string(argument.begin(), argument.end())));
    }
    return arguments;
}
#endif

int SystemCalls::ReadableFile(const std::string& path) {
#ifdef _WIN32
    struct _stat64 about {};
    if (_wstat64(Wide(path).c_str(), &about) != 0) return errno;
    if ((about.st_mode & _S_IFMT) == _S_IFDIR) return EISDIR;
    return _waccess(Wide(path).c_str(), 4) == 0 ? 0 : errno;
#else
    struct stat about {};
    if (stat(path.c_str(), &about) != 0) return errno;
    if (S_ISDIR(about.st_mode)) return EISDIR;
    return access(path.c_str(), R_OK) == 0 ? 0 : errno;
#endif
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
        // Console text read and not yet handed out: a read may ask for fewer bytes than the
        // console gave, or for fewer than one character takes.
        static Utf16Pieces decoder;
        static std::string ready;
        static std::size_t handedOut = 0;
        while (handedOut == ready.size()) {
            wchar_t wide[4096];
            DWORD count = 0;
            if (!ReadConsoleW(handle, wide, sizeof wide / sizeof wide[0], &count, nullptr)) {
                errno = EIO;
                return -1;
            }
            if (count == 0 || wide[0] == 0x1A) return 0;  // Ctrl+Z ends the input, as cmd's own tools take it
            ready = decoder.Decode(std::u16string(wide, wide + count), false);
            handedOut = 0;
        }
        const std::size_t count = std::min(size, ready.size() - handedOut);
        std::memcpy(into, ready.data() + handedOut, count);
        handedOut += count;
        return static_cast<long>(count);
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
        // A console may take less than it is given; what it took is counted, and the rest goes
        // again.
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            std::size_t size = std::min(wide.size() - done, kConsolePiece);
            // A pair of UTF-16 units goes in one piece.
            if (size < wide.size() - done && wide[done + size - 1] >= 0xD800 && wide[done + size - 1] <= 0xDBFF) --size;
            if (!WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(size), &written, nullptr) || written == 0) {
                throw WriteError("the console takes no more text");
            }
            done += written;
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
            if (ReaderClosedThePipe(pipe)) throw ReaderGone();
#else
            // Only a pipe or a socket reports EPIPE.
            if (errno == EPIPE) throw ReaderGone();
#endif
            throw WriteError(std::strerror(errno));
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace tarvik::cli
