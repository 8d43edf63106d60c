#include "cli/OutputBuffer.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarvik::cli {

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
            if (errno == EPIPE) throw ReaderGone();
            throw WriteError(std::strerror(errno));
        }
        written += static_cast<std::size_t>(count);
    }
    text_.clear();
}

}  // namespace tarvik::cli
