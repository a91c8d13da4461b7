// Reading a workbook back before it replaces anything: a zip whose XML parts all end with
// their root's closing tag is whole; a part cut short or empty (a temporary file that met a
// full disk), or bytes that are no zip, say why.
#include "exam/WorkbookCheck.hpp"
#include "platform/Gbk.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

using namespace skorvin;

namespace {

// Appends value in little-endian order, low byte first, keeping only width bytes: put(out, 20, 2)
// adds 0x14 0x00, and any bits above 8 * width are dropped.
void put(std::string& out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xff);
}

// A zip of stored (uncompressed) members, as any zip writer may write them.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& members)
{
    // Local headers and data go into zip as each member is met; the central-directory entries
    // collect in directory and are appended only after the last member, once every member's offset
    // is known.
    std::string zip, directory;
    for (const auto& [name, data] : members) {
        // zlib's crc32 started from 0 gives the member's CRC-32; a stored member's compressed and
        // uncompressed sizes are equal, so size is written twice in both headers.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // The offset of this member's local header, taken before anything of it is written, is
        // what its central-directory entry points back to.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto nameSize = static_cast<std::uint32_t>(name.size());
        // Local file header: signature, version 20 needed, flags 0, method 0 (stored), a zero
        // 4-byte time and date, then CRC, both sizes, name length and an extra-field length of 0.
        put(zip, 0x04034b50, 4), put(zip, 20, 2), put(zip, 0, 2), put(zip, 0, 2), put(zip, 0, 4);
        put(zip, crc, 4), put(zip, size, 4), put(zip, size, 4), put(zip, nameSize, 2), put(zip, 0, 2);
        zip += name + data;
        // Central-directory entry: signature, versions made by and needed, flags, method, time and
        // date, CRC, sizes, the name, extra and comment lengths, the disk number, internal and
        // external attributes, and the local header offset.
        put(directory, 0x02014b50, 4), put(directory, 20, 2), put(directory, 20, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 4), put(directory, crc, 4), put(directory, size, 4);
        put(directory, size, 4), put(directory, nameSize, 2), put(directory, 0, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 4), put(directory, offset, 4);
        directory += name;
    }
    const auto count = static_cast<std::uint32_t>(members.size());
    // The directory starts where the last member's data ends; the end record needs that offset.
    const auto at = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    // End of central directory record: signature, both disk numbers 0, the entry count for this
    // disk and in total, the directory's size and offset, and a comment length of 0.
    put(zip, 0x06054b50, 4), put(zip, 0, 2), put(zip, 0, 2), put(zip, count, 2), put(zip, count, 2);
    put(zip, static_cast<std::uint32_t>(directory.size()), 4), put(zip, at, 4), put(zip, 0, 2);
    return zip;
}

// Each zip below carries this minimal content-types part, so the cases differ only in the sheet or
// in extra members.
const std::pair<std::string, std::string> kTypes{
    "[Content_Types].xml", "<?xml version=\"1.0\"?>\n<Types xmlns=\"t\"><Default Extension=\"xml\"/></Types>"};

// Every sheet goes to the path the expected cut-short message names.
std::pair<std::string, std::string> sheet(std::string text)
{
    return {"xl/worksheets/sheet1.xml", std::move(text)};
}

// A sheet of three rows, as the exporter writes it (the cells left out).
const std::string kRows = "<?xml version=\"1.0\"?>\n<worksheet><sheetData><row r=\"1\"></row><row r=\"2\"></row>"
                          "<row r=\"3\" spans=\"1:3\"></row>";

// Each case pairs bytes with the reason expected, or nullopt when the workbook counts as whole: a
// line end after the closing tag and an empty member that is no XML both still pass.
TEST(incompleteWorkbook, TellsAWholeWorkbookFromOneCutShort)
{
    // The message is compared as GBK bytes, the form fromUtf8 gives.
    const std::string cut = gbk::fromUtf8("A part of the workbook came out cut short (xl/worksheets/sheet1.xml): "
                                          "the disk may be full");
    const std::string unreadable = "The workbook came out unreadable";
    // The end record's last six bytes are the four-byte directory offset and the two-byte comment
    // length, so index size - 6 is the offset's low byte.
    std::string pastTheEnd = storedZip({kTypes});
    pastTheEnd[pastTheEnd.size() - 6] = '\x7f'; // the directory's offset points past the end
    const struct {
        const char* what;
        std::string bytes;
        std::optional<std::string> why;
    } cases[] = {
        {"every part whole", storedZip({kTypes, sheet(kRows + "</sheetData></worksheet>\r\n")}), std::nullopt},
        {"an empty part that is no XML",
         storedZip({kTypes, sheet(kRows + "</sheetData></worksheet>"), {"docProps/thumbnail.jpeg", ""}}), std::nullopt},
        {"a row lost in the middle",
         storedZip(
             {kTypes, sheet("<worksheet><sheetData><row r=\"1\"></row><row r=\"3\"></row></sheetData></worksheet>")}),
         cut},
        {"rows cut in the middle of a cell",
         storedZip({kTypes, sheet("<worksheet><sheetData><row r=\"1\"><c r</sheetData></worksheet>")}), cut},
        {"no sheet", storedZip({kTypes}), "The workbook came out without its sheet"},
        {"a sheet cut short", storedZip({kTypes, sheet("<?xml version=\"1.0\"?><worksheet><sheetData><row>")}), cut},
        {"a sheet cut inside its closing tag", storedZip({kTypes, sheet("<worksheet><sheetData/></worksh")}), cut},
        {"an empty sheet", storedZip({kTypes, sheet("")}), cut},
        {"a sheet that ends with another element", storedZip({kTypes, sheet("<worksheet><a></a>")}), cut},
        {"no zip at all", "older", unreadable},
        {"no part", storedZip({}), unreadable},
        {"a directory past the end", pastTheEnd, unreadable},
    };
    // SCOPED_TRACE names the failing case in any failure message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is 3, the number of rows kRows writes.
        EXPECT_EQ(exam::incompleteWorkbook(c.bytes, 3), c.why);
    }
}

} // namespace
