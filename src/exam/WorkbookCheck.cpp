/*
 * Checks a finished workbook by reading its zip back without writing anything. endRecord finds the
 * end record, parts walks the directory to each entry's local header and stored data, and scan
 * inflates each XML or .rels part, keeping only its first bytes, a sliding tail and a count of row
 * tags. endsWhole then compares that tail with the closing tag of the root named in the head. The
 * parts' data views point into the caller's bytes, which must outlive them.
 */
#include "exam/WorkbookCheck.hpp"

#include "platform/Gbk.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace skorvin::exam {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMostComment = 0xffff;
constexpr std::size_t kKeptEnds = 256; // of a part's text: enough for its root's name and closing tag

// Reads width bytes from at as a little-endian number, so the bytes 0x34 0x12 at width 2 give
// 0x1234; the caller keeps at + width inside bytes.
std::uint32_t little(std::string_view bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The end record: the last one whose comment reaches exactly to the end of the bytes.
std::optional<std::size_t> endRecord(std::string_view bytes)
{
    if (bytes.size() < kEndSize)
        return std::nullopt;
    // A comment holds at most kMostComment bytes, so the search goes back no further than that;
    // for 100 bytes lowest is 0 and the first at tried is 78.
    const std::size_t lowest = bytes.size() - kEndSize > kMostComment ? bytes.size() - kEndSize - kMostComment : 0;
    // Writing at-- > lowest lets the loop test lowest itself without wrapping below zero.
    for (std::size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
        if (little(bytes, at, 4) == kEndSignature && at + kEndSize + little(bytes, at + 20, 2) == bytes.size())
            return at;
    }
    return std::nullopt;
}

struct Part {
    std::string name;
    int method = 0;
    std::string_view data; // as stored
};

std::optional<std::vector<Part>> parts(std::string_view bytes)
{
    const auto end = endRecord(bytes);
    if (!end)
        return std::nullopt;
    const std::size_t count = little(bytes, *end + 10, 2);
    const std::size_t directorySize = little(bytes, *end + 12, 4);
    const std::size_t directoryAt = little(bytes, *end + 16, 4);
    // Written as subtractions so that a huge size or offset cannot overflow past the end record.
    if (directoryAt > *end || directorySize > *end - directoryAt)
        return std::nullopt;
    std::vector<Part> found;
    std::size_t at = directoryAt;
    const std::size_t limit = directoryAt + directorySize;
    for (std::size_t i = 0; i < count; ++i) {
        // limit - at cannot wrap: at only moves on after the entry's variable fields were found to
        // fit.
        if (limit - at < kEntrySize || little(bytes, at, 4) != kEntrySignature)
            return std::nullopt;
        const std::size_t nameLength = little(bytes, at + 28, 2);
        const std::size_t rest = nameLength + little(bytes, at + 30, 2) + little(bytes, at + 32, 2);
        const std::size_t stored = little(bytes, at + 20, 4);
        const std::size_t local = little(bytes, at + 42, 4);
        // The entry's name, extra and comment must fit in the directory, and its local header must
        // lie before the directory with room for its fixed fields.
        if (limit - at - kEntrySize < rest || local > directoryAt || directoryAt - local < kLocalSize ||
            little(bytes, local, 4) != kLocalSignature)
            return std::nullopt;
        // The data follows the local header's own name and extra fields, whose lengths may differ
        // from the directory entry's.
        const std::size_t dataAt = local + kLocalSize + little(bytes, local + 26, 2) + little(bytes, local + 28, 2);
        if (dataAt > directoryAt || directoryAt - dataAt < stored)
            return std::nullopt;
        found.push_back({std::string(bytes.substr(at + kEntrySize, nameLength)),
                         static_cast<int>(little(bytes, at + 10, 2)), bytes.substr(dataAt, stored)});
        at += kEntrySize + rest;
    }
    return found;
}

// What reading a part's text found: its first and last bytes, and how many rows it holds.
struct Text {
    std::string head, tail;
    std::size_t rows = 0;
};

// A part's text as it inflates; nullopt when its data does not inflate whole.
std::optional<Text> scan(const Part& part)
{
    static constexpr std::string_view kRow = "<row ";
    Text text;
    const auto take = [&](std::string_view piece) {
        if (text.head.size() < kKeptEnds)
            text.head.append(piece.substr(0, kKeptEnds - text.head.size()));
        // The tail keeps what a row's tag split between two pieces needs.
        const std::size_t from = text.tail.size() >= kRow.size() ? text.tail.size() - (kRow.size() - 1) : 0;
        text.tail.append(piece);
        for (std::size_t at = text.tail.find(kRow, from); at != std::string::npos; at = text.tail.find(kRow, at + 1))
            ++text.rows;
        // Trimming only past twice kKeptEnds keeps copies rare and leaves at least kKeptEnds bytes
        // for the closing tag and the next overlap.
        if (text.tail.size() > 2 * kKeptEnds)
            text.tail.erase(0, text.tail.size() - kKeptEnds);
    };
    // Method 0 is stored: the data is the text itself.
    if (part.method == 0) {
        take(part.data);
        return text;
    }
    if (part.method != Z_DEFLATED)
        return std::nullopt;
    z_stream stream{};
    // Negative window bits read raw deflate, as a zip stores it, without a zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data.data()));
    stream.avail_in = static_cast<uInt>(part.data.size());
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        take(std::string_view(buffer, sizeof buffer - stream.avail_out));
        // No input left and no progress means the data ended before the stream did; rc is then not
        // Z_STREAM_END and the part counts as not whole.
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return text;
}

// The name of the document's root element: the first element after the declaration and comments.
std::string rootName(const std::string& head)
{
    for (std::size_t at = head.find('<'); at != std::string::npos; at = head.find('<', at + 1)) {
        if (at + 1 < head.size() && head[at + 1] != '?' && head[at + 1] != '!') {
            const std::size_t end = head.find_first_of(" \t\r\n/>", at + 1);
            // A name that runs past the kept head gives the empty name, which endsWhole counts as
            // not whole.
            return end == std::string::npos ? std::string() : head.substr(at + 1, end - at - 1);
        }
    }
    return {};
}

bool endsWhole(const std::string& head, std::string tail)
{
    const std::string root = rootName(head);
    // Trailing whitespace and control bytes are dropped before the closing tag is compared.
    while (!tail.empty() && static_cast<unsigned char>(tail.back()) <= ' ')
        tail.pop_back();
    return !root.empty() && tail.ends_with("</" + root + ">");
}

} // namespace

std::optional<std::string> incompleteWorkbook(std::string_view bytes, std::size_t sheetRows)
{
    const auto found = parts(bytes);
    if (!found || found->empty())
        return std::string("The workbook came out unreadable");
    bool sheetSeen = false;
    for (const Part& part : *found) {
        // Other parts are not checked.
        if (!part.name.ends_with(".xml") && !part.name.ends_with(".rels"))
            continue;
        const auto text = scan(part);
        const bool sheet = part.name == "xl/worksheets/sheet1.xml";
        sheetSeen = sheetSeen || sheet;
        // Only the sheet's row count is compared, and the first failing part gives the reason.
        if (!text || !endsWhole(text->head, text->tail) || (sheet && text->rows != sheetRows))
            return "A part of the workbook came out cut short (" + gbk::fromUtf8(part.name) + "): the disk may be full";
    }
    if (!sheetSeen)
        return std::string("The workbook came out without its sheet");
    return std::nullopt;
}

} // namespace skorvin::exam
