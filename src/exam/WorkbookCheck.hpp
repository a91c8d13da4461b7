#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading a workbook back before it replaces anything. libxlsxwriter writes each part of a
// workbook to a temporary file first and does not check those writes: a part that met a full
// disk goes into the zip cut short or empty, and the library still reports success.
namespace skorvin::exam {

// Why the workbook whose bytes these are is not whole (GBK text), or nothing when it is: the
// zip's directory is readable, every XML part in it inflates to a document that ends with its
// root element's closing tag, and its one sheet holds sheetRows rows (rows lost in the middle
// leave the sheet's end in place: its rows are a temporary file of their own).
std::optional<std::string> incompleteWorkbook(std::string_view bytes, std::size_t sheetRows);

} // namespace skorvin::exam
