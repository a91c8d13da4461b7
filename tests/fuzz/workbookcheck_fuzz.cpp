// The workbook's read-back on any bytes: a zip directory and deflate streams that lie about
// their sizes and offsets are answered with a reason, never read past.
#include "exam/WorkbookCheck.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)skorvin::exam::incompleteWorkbook(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    return 0;
}
