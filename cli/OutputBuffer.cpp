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

// Whether the failed write found the reading end of its pipe closed. The C run-time of Windows
// reports that as an invalid argument and keeps the system's own reason apart.
bool ReaderClosedThePipe() {
#ifdef _WIN32
    return errno == EPIPE || _doserrno == ERROR_BROKEN_PIPE || _doserrno == ERROR_NO_DATA ||
           _doserrno == ERROR_PIPE_NOT_CONNECTED;
#else
    return errno == EPIPE;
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
    std::size_t written = 0;
    while (written < text_.size()) {
#ifdef _WIN32
        const long count = _write(descriptor_, text_.data() + written, static_cast<unsigned>(text_.size() - written));
#else
        const long count = static_cast<long>(write(descriptor_, text_.data() + written, text_.size() - written));
#endif
        if (count < 0) {
            if (errno == EINTR) continue;
            if (ReaderClosedThePipe()) throw ReaderGone();
            throw WriteError(std::strerror(errno));
        }
        written += static_cast<std::size_t>(count);
    }
    text_.clear();
}

}  // namespace tarvik::cli
