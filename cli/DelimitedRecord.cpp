#include "cli/DelimitedRecord.h"

#include <algorithm>

namespace tarvik::cli {

std::string DelimitedRecord::Field(std::string_view record, char delimiter, std::size_t index, std::string& field) {
    std::size_t position = 0;
    for (std::size_t current = 0;; ++current) {
        const bool wanted = current == index;
        if (wanted) field.clear();
        if (position < record.size() && record[position] == '"') {
            // A quoted field: up to the quote that is not doubled, then the delimiter or the end.
            ++position;
            for (;;) {
                const std::size_t quote = record.find('"', position);
                if (quote == std::string_view::npos) return "a quote in field " + std::to_string(current + 1) + " is not closed";
                if (wanted) field.append(record.substr(position, quote - position));
                position = quote + 1;
                if (position < record.size() && record[position] == '"') {
                    if (wanted) field += '"';
                    ++position;
                    continue;
                }
                break;
            }
            if (position < record.size() && record[position] != delimiter) {
                return "text follows the closing quote of field " + std::to_string(current + 1);
            }
        } else {
            const std::size_t end = std::min(record.find(delimiter, position), record.size());
            if (wanted) field.assign(record.substr(position, end - position));
            position = end;
        }
        if (wanted) return {};
        if (position >= record.size()) {
            return "it has " + std::to_string(current + 1) + (current == 0 ? " field" : " fields") + ", not " +
                   std::to_string(index + 1);
        }
        ++position;  // past the delimiter
    }
}

void DelimitedRecord::AppendField(std::string_view text, char delimiter, std::string& out) {
    const char special[] = {delimiter, '"', '\r', '\n'};
    if (text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace tarvik::cli
