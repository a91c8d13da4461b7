/*
 * Reads an xlsx workbook back by running a Python script that uses openpyxl through popen, then
 * parses the tab-separated lines it prints into a WorkbookContent. On Windows both functions only
 * report why they cannot read. workbookReaderMissing checks that the interpreter can import
 * openpyxl, and readWorkbook reports failure through why instead of throwing for a missing
 * interpreter or an unreadable file.
 */
#include "plain/WorkbookReader.hpp"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace skorvin::test {

#ifndef _WIN32
namespace {

// One line per fact, TAB-separated, so that C++ needs no JSON reader.
constexpr const char* kScript = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print('sheets', *book.sheetnames, sep='\t')
sheet = book.worksheets[0]
print('frozen', sheet.freeze_panes or '', sep='\t')
print('filter', sheet.auto_filter.ref or '', sep='\t')
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            red = cell.font.color is not None and cell.font.color.rgb == 'FFFF0000'
            print('cell', cell.coordinate, cell.data_type, 'bold' if cell.font.b else '', 'red' if red else '',
                  cell.value, sep='\t')
for letter, dimension in sheet.column_dimensions.items():
    print('width', letter, dimension.width, sep='\t')
)";

// Splits on tabs and keeps empty middle fields: "a\t\tb" gives a, "", b.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> parts;
    std::stringstream stream(line);
    std::string part;
    while (std::getline(stream, part, '\t'))
        parts.push_back(part);
    // getline drops a trailing empty field, so it is added back: "frozen\t" gives {"frozen", ""}
    // rather than {"frozen"}, which the size check below would otherwise skip.
    if (!line.empty() && line.back() == '\t')
        parts.emplace_back();
    return parts;
}

// Debian's own interpreter, where python3-openpyxl installs, whatever else is on the PATH.
constexpr const char* kPython = "/usr/bin/python3";

} // namespace
#endif

std::optional<std::string> workbookReaderMissing()
{
#ifdef _WIN32
    return "workbooks are read back with python3-openpyxl, which Windows lacks here";
#else
    // The import exits non-zero when openpyxl is absent; its error text is discarded.
    if (std::system((std::string(kPython) + " -c 'import openpyxl' 2>/dev/null").c_str()) != 0)
        return "no python3-openpyxl (Debian package) for /usr/bin/python3";
    return std::nullopt;
#endif
}

std::optional<WorkbookContent> readWorkbook(const std::filesystem::path& file, std::string& why)
{
#ifdef _WIN32
    (void)file;
    why = *workbookReaderMissing();
    return std::nullopt;
#else
    const std::string python = kPython;
    std::string quotedScript = "'";
    // Shell single-quoting: every ' in the script becomes '\'' (close the quote, an escaped quote,
    // reopen), so the script's Python quotes reach the interpreter intact.
    for (const char c : std::string(kScript))
        quotedScript += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quotedScript += "'";
    // Forcing UTF-8 output makes the texts UTF-8 whatever the locale is.
    const std::string command = "PYTHONIOENCODING=utf-8 " + python + " -c " + quotedScript + " '" + file.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        why = "cannot start python3";
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    // All output is read before pclose, so the child never blocks on a full pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // pclose gives the child's exit status, which is non-zero when the script raised an exception.
    if (pclose(pipe) != 0) {
        why = "openpyxl could not read the workbook";
        return std::nullopt;
    }
    WorkbookContent content;
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = fields(line);
        if (f.empty())
            continue;
        // A cell line has six fields: tag, coordinate, type, bold, red and value. A value holding
        // a tab yields more fields and is skipped; an empty type becomes '?'.
        if (f[0] == "sheets")
            content.sheets.assign(f.begin() + 1, f.end());
        else if (f[0] == "frozen" && f.size() > 1)
            content.frozenAt = f[1];
        else if (f[0] == "filter" && f.size() > 1)
            content.autoFilter = f[1];
        else if (f[0] == "cell" && f.size() == 6)
            content.cells[f[1]] = {f[2].empty() ? '?' : f[2][0], f[3] == "bold", f[5], f[4] == "red"};
        else if (f[0] == "width" && f.size() == 3)
            content.widths[f[1]] = std::stod(f[2]);
    }
    return content;
#endif
}

} // namespace skorvin::test
