#include "cli/OutputBuffer.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarvik::cli {

namespace {

// Whether the failed write to a pipe found its reading end closed. The C run-time of Windows
// reports that as an invalid argument and keeps the system's own reason apart; Wine may also
// take the handle of a pipe whose reader has gone.
bool ReaderClosedThePipe(bool pipe) {
#ifdef _WIN32
    return errno == EPIPE || _doserrno == ERROR_BROKEN_PIPE || _doserrno == ERROR_NO_DATA ||
           _doserrno == ERROR_PIPE_NOT_CONNECTED || (pipe && _doserrno == ERROR_INVALID_HANDLE);
#else
    return pipe && errno == EPIPE;
#endif
}

}  // namespace

OutputBuffer::OutputBuffer(int descriptor, bool eachLine) : descriptor_(descriptor), eachLine_(eachLine) {
    text_.reserve(kPiece + kPiece / 4);
}

void OutputBuffer::EndLine() {
    text_ += kLineEnd;
    if (eachLine_ || text_.size() >= kPiece) Flush();
}

void OutputBuffer::Flush() {
    WriteAll(descriptor_, text_);
    text_.clear();
}

void OutputBuffer::WriteAll(int descriptor, std::string_view text) {
#ifdef _WIN32
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (!text.empty() && GetConsoleMode(handle, &mode)) {
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
        DWORD written = 0;
        if (!WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
            throw WriteError("the console takes no more text");
        }
        return;
    }
    const bool pipe = GetFileType(handle) == FILE_TYPE_PIPE;
#else
    const bool pipe = true;  // only a pipe or a socket reports EPIPE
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
            if (ReaderClosedThePipe(pipe)) throw ReaderGone();
            throw WriteError(std::strerror(errno));
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace tarvik::cli
