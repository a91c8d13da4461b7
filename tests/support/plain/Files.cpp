/*
 * Small file helpers for tests: reading a whole file as raw bytes, writing one, listing a folder's
 * entry names, and counting the process's open descriptors through /proc/self/fd.
 */
#include "plain/Files.hpp"

#include <fstream>
#include <iterator>

namespace skorvin::test {

std::optional<std::string> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The extra parentheses keep the declaration from being parsed as a function.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void putFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return; a failed write goes unreported.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> namesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::optional<std::size_t> openFileCount()
{
#ifdef _WIN32
    return std::nullopt;
#else
    std::error_code error;
    // The listing's own descriptor is among those counted.
    const std::filesystem::directory_iterator open("/proc/self/fd", error);
    if (error)
        return std::nullopt;
    return static_cast<std::size_t>(std::distance(open, std::filesystem::directory_iterator()));
#endif
}

} // namespace skorvin::test
