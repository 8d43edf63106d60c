#include "cli/OutputBuffer.h"

namespace tarvik::cli {

OutputBuffer::OutputBuffer(int descriptor, bool eachLine) : descriptor_(descriptor), eachLine_(eachLine) {
    text_.reserve(kPiece + kPiece / 4);
}

void OutputBuffer::EndLine() {
    text_ += kLineEndText;
    if (eachLine_ || text_.size() >= kPiece) Flush();
}

void OutputBuffer::AppendLine(std::string_view line) {
    text_.append(line);
    if (eachLine_ || text_.size() >= kPiece) Flush();
}

void OutputBuffer::Flush() {
    if (text_.empty()) return;
    WriteAll(descriptor_, text_);
    wrote_ = true;
    text_.clear();
}

void OutputBuffer::WriteAll(int descriptor, std::string_view text) { SystemCalls::WriteAll(descriptor, text); }

}  // namespace tarvik::cli
