#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tarvik::cli {

// Reads the lines of a file or a pipe as they come, holding at most one line (and one read
// ahead) in memory: a line ends with LF or CR LF, and a UTF-8 byte-order mark at the start of the
// input is dropped. A line longer than kLongestLine bytes is passed over unread and reported as
// too long.
class LineReader {
public:
    static constexpr std::size_t kLongestLine = 64 * 1024;

    struct Line {
        std::string_view text;  // without its line end; empty for a line that is too long
        bool tooLong = false;
    };

    // Raised when reading fails; what() says why.
    class ReadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Reads from the file descriptor, which the caller keeps open. chunk is how much one read
    // asks for at most; tests make it small to try every place where a read can end.
    explicit LineReader(int descriptor, std::size_t chunk = kLongestLine);

    // The next line; false at the end of the input. The text stays valid until the next call.
    bool Next(Line& line);

private:
    // Reads more after the bytes kept; false at the end of the input.
    bool Fill();

    int descriptor_;
    std::size_t chunk_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // first byte not yet handed out
    std::size_t end_ = 0;    // one past the last byte read
    std::size_t searched_ = 0;  // bytes from begin_ known to hold no line feed
    bool atStart_ = true;
    bool ended_ = false;
    bool skipping_ = false;  // inside a line that is too long
};

}  // namespace tarvik::cli
