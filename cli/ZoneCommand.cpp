#include "cli/ZoneCommand.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "cli/HelpText.h"
#include "cli/MessageText.h"
#include "cli/OutputBuffer.h"
#include "cli/SystemCalls.h"
#include "cli/UserLanguage.h"
#include "cli/ZoneSession.h"
#include "cli/ZoneSettings.h"
#include "cli/ZoneStatus.h"

namespace tarvik::cli {

namespace {

// Writes text to standard output, with the platform's line ends; the exit status.
int Print(std::string_view text) {
    OutputBuffer out(1, false);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.Text().append(text.substr(start, end - start));
        if (end < text.size()) out.EndLine();
        start = end + 1;
    }
    try {
        out.Flush();
        return 0;
    } catch (const OutputBuffer::ReaderGone&) {
        return kLineFailed;
    } catch (const OutputBuffer::WriteError& error) {
        MessageText::Say(std::string("cannot write the output: ") + error.what());
        return kLineFailed;
    }
}

}  // namespace

int ZoneCommand::Run(const std::vector<std::string>& arguments) {
    std::unique_ptr<ZoneSession> session;
    // What the program cannot go on from (no memory left, a fault of its own) ends it with a
    // message rather than an abort: status 1 once output has been written, which a caller must
    // not take for complete, and 2 before, as for a usage error.
    // The message is made without allocating: there may be no memory left for it.
    const auto unexpected = [&session](const char* what) {
        char message[256];
        std::snprintf(message, sizeof message, "tarvik-zone: stopped by an unexpected error: %s%s", what,
                      OutputBuffer::kLineEnd);
        try {
            OutputBuffer::WriteAll(2, message);
        } catch (...) {
        }
        return session && session->WroteOutput() ? kLineFailed : kUsageError;
    };
    try {
        SystemCalls::PrepareStandardStreams();
        ZoneSettings settings;
        if (const int status = ZoneOptions::Read(arguments, settings); status != 0) return status;
        switch (settings.request) {
            case ZoneSettings::Request::kHelp:
                return Print(UserLanguage::IsGerman() ? HelpText::German() : HelpText::English());
            case ZoneSettings::Request::kVersion:
                return Print(std::string("tarvik-zone ") + TARVIK_APP_VERSION + "\n");
            case ZoneSettings::Request::kRun:
                break;
        }
        session = std::make_unique<ZoneSession>(settings);
        return session->Run();
    } catch (const OutputBuffer::ReaderGone&) {
        return kLineFailed;
    } catch (const OutputBuffer::WriteError& error) {
        MessageText::Say(std::string("cannot write the output: ") + error.what());
        return kLineFailed;
    } catch (const std::bad_alloc&) {
        return unexpected("out of memory");
    } catch (const std::exception& error) {
        return unexpected(error.what());
    } catch (...) {
        return unexpected("of an unknown kind");
    }
}

}  // namespace tarvik::cli
