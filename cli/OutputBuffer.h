#pragma once

#include <string>
#include <string_view>

#include "cli/SystemCalls.h"

namespace tarvik::cli {

// The program's output, written in large pieces rather than a system call a line. Every write is
// checked: a failure is raised, never passed over.
class OutputBuffer {
public:
    // Raised when a write fails (what() says why), and when the reader of a pipe has gone away.
    using WriteError = SystemCalls::WriteError;
    using ReaderGone = SystemCalls::ReaderGone;

    // Lines end as the platform's text files do: CR LF on Windows, LF elsewhere.
    static constexpr const char* kLineEnd = SystemCalls::kLineEnd;

    // Writes to the file descriptor, which the caller keeps open. With eachLine, every line is
    // written as soon as it ends, for a person who types at a terminal and waits for each answer.
    OutputBuffer(int descriptor, bool eachLine);

    // The text of the line being made; append to it.
    std::string& Text() { return text_; }

    // Ends the line, and writes what has gathered once it is large, or at once with eachLine.
    void EndLine();

    // The line end's bytes, for a line made whole elsewhere and added with AppendLine.
    static constexpr std::string_view kLineEndText = kLineEnd;

    // Appends a whole line, its end (kLineEndText) included, in one piece: the same as appending
    // it to Text() without its end and calling EndLine, with one copy where that makes two.
    void AppendLine(std::string_view line);

    // Writes everything gathered so far.
    void Flush();

    // Whether anything has been written yet.
    bool Wrote() const { return wrote_; }

    // Writes text, UTF-8, whole to the file descriptor, or raises WriteError or ReaderGone. A
    // Windows console gets it as the console's own Unicode text, so that its code page does not
    // garble a degree sign or an umlaut.
    static void WriteAll(int descriptor, std::string_view text);

private:
    static constexpr std::size_t kPiece = 256 * 1024;

    int descriptor_;
    bool eachLine_;
    std::string text_;
    bool wrote_ = false;
};

}  // namespace tarvik::cli
