/*
 * Adapts the platform connection to the host's C-style interface: execute and query take SQL plus
 * an array of C-string parameters, convert those to field values and run them on connection_. Each
 * failure is caught and returned as a code, with its message kept in error_. Query results pass
 * through ToLibrary, which turns every row into parallel arrays of pointers and lengths for the
 * host's sink.
 */
#include "host/connection/HostConnection.hpp"

#include "platform/connection/ProviderError.hpp"
#include "platform/connection/RowSink.hpp"

#include <exception>
#include <vector>

namespace skorvin::host {

namespace {

// params must hold at least count entries; a null entry becomes a default-constructed FieldValue
// instead of text, and a count of 0 gives an empty list.
std::vector<ado::FieldValue> values(int count, const char* const* params)
{
    std::vector<ado::FieldValue> result;
    for (int i = 0; i < count; ++i)
        result.push_back(params[i] ? ado::FieldValue(params[i]) : ado::FieldValue());
    return result;
}

// The host's rows, handed on to the library's sink as pointers and lengths.
class ToLibrary final : public ado::RowSink {
public:
    explicit ToLibrary(ISkorvinRowSink& sink) : sink_(sink) {}

    void columns(const std::vector<std::string>& names) override
    {
        std::vector<const char*> pointers;
        for (const auto& name : names)
            pointers.push_back(name.c_str());
        sink_.columns(static_cast<int>(pointers.size()), pointers.data());
    }

    void row(std::span<const std::optional<std::string_view>> fields) override
    {
        collect(fields);
        sink_.row(static_cast<int>(pointers_.size()), pointers_.data(), lengths_.data());
    }

    void lossyRow(std::span<const std::optional<std::string_view>> fields, std::span<const bool> lossy) override
    {
        collect(fields);
        // vector<bool> has no data(), so the flags are copied into unsigned chars to pass a plain
        // array.
        marks_.assign(lossy.begin(), lossy.end());
        sink_.lossyRow(static_cast<int>(pointers_.size()), pointers_.data(), lengths_.data(), marks_.data());
    }

private:
    // The vectors are members, cleared and refilled for each row so their storage is reused; a
    // missing field is sent as a null pointer with length 0.
    void collect(std::span<const std::optional<std::string_view>> fields)
    {
        pointers_.clear();
        lengths_.clear();
        for (const auto& field : fields) {
            pointers_.push_back(field ? field->data() : nullptr);
            lengths_.push_back(field ? static_cast<int>(field->size()) : 0);
        }
    }

    ISkorvinRowSink& sink_;
    std::vector<const char*> pointers_;
    std::vector<int> lengths_;
    std::vector<unsigned char> marks_;
};

} // namespace

int HostConnection::execute(const char* sql, int paramCount, const char* const* params)
{
    try {
        // The library's count is narrowed to int; a lost connection gets its own code so the
        // caller can tell it from other failures.
        return static_cast<int>(connection_.execute(sql, values(paramCount, params)));
    } catch (const ado::EConnectionLost& e) {
        error_ = e.what();
        return kSkorvinConnectionLost;
    } catch (const std::exception& e) {
        error_ = e.what();
        return kSkorvinFailed;
    }
}

// sink is dereferenced without a check, so it must not be null; unlike execute, any std::exception
// here is reported as kSkorvinFailed.
int HostConnection::query(const char* sql, int paramCount, const char* const* params, ISkorvinRowSink* sink)
{
    try {
        ToLibrary rows(*sink);
        connection_.query(sql, values(paramCount, params), rows);
        return 0;
    } catch (const std::exception& e) {
        error_ = e.what();
        return kSkorvinFailed;
    }
}

} // namespace skorvin::host
