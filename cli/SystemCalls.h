#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::cli {

// The calls of the operating system that the program makes, each written once for Linux and
// once for Windows: what differs between them stays in this unit.
class SystemCalls {
public:
    // Lines end as the platform's text files do: CR LF on Windows, LF elsewhere.
#ifdef _WIN32
    static constexpr const char* kLineEnd = "\r\n";
#else
    static constexpr const char* kLineEnd = "\n";
#endif

    // Standard input, output and error as bytes, never translated (Windows' text mode would add
    // and drop carriage returns); on Linux a reader that goes away (| head) ends the program
    // quietly, as it ends every filter, even when the caller had SIGPIPE ignored.
    static void PrepareStandardStreams();

    // The arguments of the program as UTF-8. On Windows they are the C run-time's Unicode ones
    // (wmain's, split as every program of the C run-time splits its command line): the ANSI
    // ones cannot hold a degree sign under every code page.
    static std::vector<std::string> Arguments(int argc, char* argv[]);
#ifdef _WIN32
    static std::vector<std::string> Arguments(int argc, wchar_t* argv[]);
#endif

    // Whether a file can be read, found out without opening it (opening a named pipe would take
    // what its writer wrote, or wait for a writer): 0 when it can, EISDIR for a folder, or the
    // error that opening it would meet (ENOENT, EACCES, ...). path is UTF-8.
    static int ReadableFile(const std::string& path);

    // A file opened for reading, or -1 with errno set; path is UTF-8.
    static int OpenForReading(const std::string& path);
    static bool IsFolder(int descriptor);
    static bool IsTerminal(int descriptor);
    static void Close(int descriptor);

    // One read of at most size bytes: what a pipe or a terminal has at the moment. A Windows
    // console is read as the console's own Unicode text and handed on as UTF-8, so that its code
    // page does not garble a degree sign; Ctrl+Z at the start of a read ends its input. Returns
    // the count, 0 at the end of the input, or -1 with errno set.
    static long ReadSome(int descriptor, char* into, std::size_t size);

    // Raised when a write fails; what() says why.
    class WriteError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // Raised when the reader of a pipe has gone away (| head): the output is no longer wanted.
    class ReaderGone : public std::exception {};

    // Writes text whole, or raises WriteError or ReaderGone. A Windows console gets it as its
    // own Unicode text.
    static void WriteAll(int descriptor, std::string_view text);
};

}  // namespace tarvik::cli
