#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::cli {

// Fields of one line of a delimited file, CSV (RFC 4180) or TSV: fields are separated by the
// delimiter, and a field in double quotes may hold the delimiter and doubled quotes. A quoted
// field must end on its own line: a record spans exactly one line.
class DelimitedRecord {
public:
    // The text of field `index` (from 0) of record, unquoted, in `field`. Returns an empty text
    // when it was found, or why not.
    static std::string Field(std::string_view record, char delimiter, std::size_t index, std::string& field);

    // Appends text to out as one field: in quotes, its quotes doubled, when it holds the
    // delimiter, a quote, a carriage return or a line feed; as it is otherwise.
    static void AppendField(std::string_view text, char delimiter, std::string& out);
};

}  // namespace tarvik::cli
