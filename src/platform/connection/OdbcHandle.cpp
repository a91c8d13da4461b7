/*
 * Wraps ODBC handles so that a failed call becomes a thrown provider error: a Handle allocates and
 * frees one handle, and check or fail read its diagnostic records through diagnostic, which picks
 * the record to report and strips driver prefixes, then turn a lost-connection SQLSTATE into
 * EConnectionLost. The text helpers move GBK text to and from the UTF-16 or UTF-8 the driver uses,
 * as the handle's TextMode says.
 */
#include "platform/connection/OdbcHandle.hpp"

#include "platform/connection/OdbcText.hpp"
#include "platform/connection/ProviderError.hpp"

#include "platform/Gbk.hpp"

#include <algorithm>
#include <optional>

namespace skorvin::ado::odbc {

std::vector<SQLWCHAR> wide(const std::string& gbk)
{
    const auto utf16 = odbctext::fromGbk(gbk);
    // One element beyond the text stays zero as the terminator the driver reads.
    std::vector<SQLWCHAR> out(utf16.size() + 1, 0);
    std::transform(utf16.begin(), utf16.end(), out.begin(), [](char16_t c) { return static_cast<SQLWCHAR>(c); });
    return out;
}

std::string narrow(const SQLWCHAR* text, std::size_t count)
{
    bool exact = true;
    return narrow(text, count, exact);
}

std::string narrow(const SQLWCHAR* text, std::size_t count, bool& exact)
{
    std::u16string utf16(count, u'\0');
    std::transform(text, text + count, utf16.begin(), [](SQLWCHAR c) { return static_cast<char16_t>(c); });
    return odbctext::toGbk(utf16, exact);
}

std::string toGbk(const std::vector<SQLWCHAR>& text)
{
    return narrow(text.data(), text.size());
}

std::string toGbk(const std::vector<SQLCHAR>& text)
{
    return gbk::fromUtf8(std::string(text.begin(), text.end()));
}

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent, TextMode mode) : type_(type), mode_(mode)
{
    const SQLRETURN rc = SQLAllocHandle(type, parent, &handle_);
    if (SQL_SUCCEEDED(rc))
        return;
    // A failed allocation records its reason on the parent, not on the handle that was never made.
    std::string message;
    // A statement's parent is a connection and any other handle's is read as the environment; an
    // environment has no parent, so its failure leaves message empty and the fixed text is used.
    if (parent != SQL_NULL_HANDLE)
        message = diagnosticMessage(type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV, parent, mode);
    handle_ = SQL_NULL_HANDLE;
    throwProviderError(message.empty() ? "The ODBC driver manager could not allocate a handle" : message);
}

Handle::~Handle()
{
    if (handle_ != SQL_NULL_HANDLE)
        SQLFreeHandle(type_, handle_);
}

Environment::Environment() : Handle(SQL_HANDLE_ENV, SQL_NULL_HANDLE)
{
    // ODBC requires the version to be set on an environment before a connection handle can be
    // allocated under it.
    check(SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), "SQLSetEnvAttr");
}

void Handle::check(SQLRETURN rc, std::string_view what) const
{
    // SQL_SUCCEEDED admits only SQL_SUCCESS and SQL_SUCCESS_WITH_INFO, so SQL_NO_DATA also reaches
    // fail.
    if (!SQL_SUCCEEDED(rc))
        fail(what);
}

bool meansConnectionLost(std::string_view state)
{
    // Class 08 is ODBC's own for a connection that is gone. A PostgreSQL server that ends a
    // session sends the reason's state instead, and psqlODBC passes it on as it came: an
    // administrator's or an immediate shutdown (57P01), a crash of another server process
    // (57P02), an idle session's time-out (57P05).
    return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P05";
}

void Handle::fail(std::string_view what) const
{
    auto diag = diagnostic(type_, handle_, mode_);
    // With no usable record the call's name stands in, as in "SQLSetEnvAttr failed".
    if (diag.message.empty())
        diag.message = std::string(what) + " failed";
    if (meansConnectionLost(diag.state))
        throw EConnectionLost(providerMessage(std::move(diag.message)));
    throwProviderError(std::move(diag.message));
}

namespace {

std::optional<Diagnostic> diagRecord(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, TextMode mode)
{
    // A SQLSTATE is five characters; the sixth element holds the terminator the driver writes.
    SQLWCHAR wideState[6] = {};
    SQLCHAR utf8State[6] = {};
    SQLINTEGER native = 0;
    Diagnostic diag;
    const SQLRETURN rc = readText(
        mode,
        [&](SQLWCHAR* text, SQLSMALLINT size, SQLSMALLINT* length) {
            return SQLGetDiagRecW(type, handle, record, wideState, &native, text, size, length);
        },
        [&](SQLCHAR* text, SQLSMALLINT size, SQLSMALLINT* length) {
            return SQLGetDiagRec(type, handle, record, utf8State, &native, text, size, length);
        },
        diag.message);
    // This includes SQL_NO_DATA past the last record, which is how diagnostic's loop ends.
    if (!SQL_SUCCEEDED(rc))
        return std::nullopt;
    diag.state =
        mode == TextMode::Wide ? narrow(wideState, 5) : std::string(reinterpret_cast<const char*>(utf8State), 5);
    return diag;
}

} // namespace

Diagnostic diagnostic(SQLSMALLINT type, SQLHANDLE handle, TextMode mode)
{
    Diagnostic firstWarning;
    // Records are read in order from 1: given 01004 then 42S02, the 42S02 record is returned; with
    // only warnings, the first one that has a message is, and with no records an empty Diagnostic.
    for (SQLSMALLINT record = 1;; ++record) {
        auto diag = diagRecord(type, handle, record, mode);
        if (!diag)
            break;
        diag->message = withoutDriverPrefixes(diag->message);
        // SQLSTATE class 01 is a warning; an error record after it is what went wrong.
        if (!diag->state.starts_with("01"))
            return std::move(*diag);
        if (firstWarning.message.empty())
            firstWarning = std::move(*diag);
    }
    return firstWarning;
}

std::string diagnosticMessage(SQLSMALLINT type, SQLHANDLE handle, TextMode mode)
{
    return diagnostic(type, handle, mode).message;
}

std::string withoutDriverPrefixes(std::string_view message)
{
    // Only leading bracketed groups go; an unclosed '[' ends the stripping and the message is kept
    // from there.
    while (!message.empty() && message.front() == '[') {
        const auto close = message.find(']');
        if (close == std::string_view::npos)
            break;
        message.remove_prefix(close + 1);
    }
    return std::string(message);
}

} // namespace skorvin::ado::odbc
