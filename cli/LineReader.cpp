#include "cli/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarvik::cli {

namespace {

// One read of at most size bytes: what a pipe or a terminal has at the moment, so that an
// interactive user gets each answer at once.
long ReadSome(int descriptor, char* into, std::size_t size) {
    for (;;) {
#ifdef _WIN32
        const long count = _read(descriptor, into, static_cast<unsigned>(size));
#else
        const long count = static_cast<long>(read(descriptor, into, size));
#endif
        if (count >= 0 || errno != EINTR) return count;
    }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineReader::LineReader(int descriptor, std::size_t chunk)
    : descriptor_(descriptor), chunk_(chunk), buffer_(kLongestLine + 1 + chunk) {}

bool LineReader::Fill() {
    if (ended_) return false;
    // Keep the unfinished line at the front; the buffer holds it (with a carriage return) and
    // one more read.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const long count = ReadSome(descriptor_, buffer_.data() + end_, std::min(chunk_, buffer_.size() - end_));
    if (count < 0) throw ReadError(std::strerror(errno));
    if (count == 0) {
        ended_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(count);
    return true;
}

bool LineReader::Next(Line& line) {
    for (;;) {
        if (atStart_) {
            // The byte-order mark may arrive in pieces.
            const std::size_t have = end_ - begin_;
            const std::size_t compared = std::min(have, kByteOrderMark.size());
            if (std::string_view(buffer_.data() + begin_, compared) != kByteOrderMark.substr(0, compared)) {
                atStart_ = false;
            } else if (have >= kByteOrderMark.size()) {
                begin_ += kByteOrderMark.size();
                atStart_ = false;
            } else if (!Fill()) {
                atStart_ = false;
            }
            continue;
        }

        const char* from = buffer_.data() + begin_ + searched_;
        const auto* feed = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_ - searched_));
        if (feed != nullptr || (ended_ && (end_ > begin_ || skipping_))) {
            const std::size_t stop = feed != nullptr ? static_cast<std::size_t>(feed - buffer_.data()) : end_;
            std::string_view text(buffer_.data() + begin_, stop - begin_);
            begin_ = feed != nullptr ? stop + 1 : end_;
            searched_ = 0;
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            line.tooLong = skipping_ || text.size() > kLongestLine;
            line.text = line.tooLong ? std::string_view() : text;
            skipping_ = false;
            return true;
        }
        searched_ = end_ - begin_;
        if (searched_ > kLongestLine + 1) {
            // Too long to be a line: drop what is held and look for its end.
            skipping_ = true;
            begin_ = end_;
            searched_ = 0;
        }
        if (!Fill() && end_ == begin_ && !skipping_) return false;
    }
}

}  // namespace tarvik::cli
