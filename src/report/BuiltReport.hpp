#pragma once

#include "platform/ByteArena.hpp"
#include "report/ReportTemplate.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace skorvin::report {

// How a piece of text is drawn: shared by every piece built from one template object.
struct PieceStyle {
    FontStyle font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    std::uint8_t frame = 0;
    Length frameWidth = 0;

    bool operator==(const PieceStyle&) const = default;
};

// A positioned text on a built page; its bytes live in the report's one text arena.
struct Piece {
    Rect rect; // on the paper, from its top-left corner
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
    std::uint16_t style = 0;

    bool operator==(const Piece&) const = default;
};

struct BuiltPage {
    Length width = 0;
    Length height = 0;
    std::uint32_t firstPiece = 0;
    std::uint32_t pieceCount = 0;

    bool operator==(const BuiltPage&) const = default;
};

// The most pages a built report holds, built or read from a file: some thirty times a
// national list, and few enough that the preview lays every page out within its coordinates.
inline constexpr int kMaxBuiltPages = 1000000;

class BuiltReport;

// Where a walk over the pieces stands: the next byte of the report's bands to read, and the
// piece read last.
struct PieceCursor {
    std::uint64_t at = 0;       // offset of the next byte in the bands' bytes
    const char* next = nullptr; // that byte, within a band begun
    std::uint32_t bandPiece = 0;
    std::uint32_t bandLeft = 0; // pieces of the band still to read
    Length top = 0;             // of the band read last on the page
    std::int64_t step = 0;      // from the top of the band before it to that band's
    Piece piece;
};

// The pieces of one page in drawing order, each given by value. They are read one after the
// other from the page's bands: a walk is cheap, indexing walks from the page's first piece.
class PieceRange {
public:
    class Iterator {
    public:
        using value_type = Piece;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const BuiltReport* report, std::size_t index, std::size_t end, std::uint64_t at);
        const Piece& operator*() const { return cursor_.piece; }
        const Piece* operator->() const { return &cursor_.piece; }
        Iterator& operator++();
        Iterator operator++(int)
        {
            Iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const BuiltReport* report_ = nullptr;
        std::size_t index_ = 0;
        std::size_t end_ = 0;
        PieceCursor cursor_;
    };

    PieceRange(const BuiltReport& report, std::size_t first, std::size_t count, std::uint64_t at)
        : report_(&report), first_(first), count_(count), at_(at)
    {
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Piece operator[](std::size_t i) const;
    Iterator begin() const { return {report_, first_, first_ + count_, at_}; }
    Iterator end() const { return {report_, first_ + count_, first_ + count_, at_}; }

private:
    const BuiltReport* report_;
    std::size_t first_;
    std::size_t count_;
    std::uint64_t at_;
};

// One piece of a band, as every printing of the band places it: left from the paper's edge,
// top from the band's top.
struct BandPiece {
    Rect rect;
    std::uint16_t style = 0;
};

// The pages a build produced: pieces of GBK text in drawing order. Kept compact, with no
// object or string per piece, because the national list builds tens of thousands of pages
// of a million rows: each printed band is one entry in a run of bytes, its band and its top
// (its step from the band before it, left out when the step repeats) followed by its texts,
// each with its length before it, so that a row of four pieces costs its text and five
// bytes; a band's fixed texts (captions) are held once. A piece is made from its band's entry
// when it is read. Texts given later (the total page count is known only at the end) stand
// elsewhere, the entry holding their place; so do the texts of a report read from a file,
// which may point its pieces anywhere in its text. The bytes are held in blocks, so that
// nothing is copied while a report grows.
class BuiltReport {
public:
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // 0-based page index.
    const BuiltPage& page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    PieceRange pieces(int pageIndex) const;
    std::string_view text(const Piece& piece) const;
    // Every piece's bytes, with the bands' in a built report.
    const ByteArena& textArena() const { return text_; }
    // Whether the text is a file's, as it was read, pieces pointing anywhere in it.
    bool textAsRead() const { return textWhole_; }
    const PieceStyle& style(std::uint16_t index) const { return styles_.at(index); }
    std::size_t styleCount() const { return styles_.size(); }
    std::size_t pieceCount() const { return pieceCount_; }
    // Bytes held by the pages, bands, styles and text (capacity, not only size).
    std::size_t memoryBytes() const;

    // Building: styles and bands first, then pages in order, each followed by its bands.
    std::uint16_t addStyle(const PieceStyle& style);
    // A band's pieces, in drawing order; returns the band's index. A piece given a fixed text
    // (fixedTexts[i], a caption) holds it once: the band's printings give the others' texts only.
    std::uint32_t addBand(const std::vector<BandPiece>& pieces,
                          const std::vector<std::optional<std::string>>& fixedTexts = {});
    void beginPage(Length width, Length height);
    // Prints a band on the last page at top; the texts of its pieces without a fixed text
    // follow, in order, given now (addText) or later (addLaterText).
    void beginBand(std::uint32_t band, Length top);
    void addText(std::string_view text);
    // Returns what setText takes to give the text.
    std::size_t addLaterText();
    void setText(std::size_t later, std::string_view text);
    // A piece alone on the last page, its text given; setText may change it.
    std::size_t addPiece(const Rect& rect, std::string_view text, std::uint16_t style);
    // Gives back memory reserved beyond what the pages hold.
    void shrink();

    // Equal pages, styles and pieces, each piece with the same text (wherever it stands).
    bool operator==(const BuiltReport& other) const;

private:
    friend class BuiltReportReader;
    friend class PieceRange::Iterator;

    // What a piece alone in its band is made of: its rect but its top, and its style.
    struct Shape {
        Length x = 0;
        Length width = 0;
        Length height = 0;
        std::uint16_t style = 0;

        bool operator==(const Shape&) const = default;
    };
    struct ShapeHash {
        std::size_t operator()(const Shape& s) const;
    };
    // A band's piece as held: a fixed text stands once in the text, outside the bands.
    struct BandSlot {
        BandPiece piece;
        bool fixed = false;
        std::uint32_t textOffset = 0;
        std::uint32_t textLength = 0;
    };
    struct BandSpan {
        std::uint32_t first = 0; // in bandPieces_
        std::uint32_t count = 0;
        std::uint32_t given = 0; // texts each printing gives: the pieces without a fixed text
    };

    std::uint32_t shapeBand(const Shape& shape);
    // Adds a text that stands elsewhere in the text, at offset.
    void addTextAt(std::uint32_t offset, std::uint32_t length);
    void endBandIfComplete();
    // Appends bytes the walk over the bands steps over (a text given later); returns where they begin.
    std::uint32_t appendOutsideBands(std::string_view bytes);
    const ByteArena& bandBytes() const { return textWhole_ ? fileBands_ : text_; }
    ByteArena& bandBytes() { return textWhole_ ? fileBands_ : text_; }
    // Reads the piece after the cursor's into it.
    void readPiece(PieceCursor& cursor) const;

    std::vector<PieceStyle> styles_;
    std::vector<BuiltPage> pages_;
    std::vector<std::uint32_t> pageStarts_; // where each page's bands begin
    std::vector<BandSlot> bandPieces_;
    std::vector<BandSpan> bands_;
    std::unordered_map<Shape, std::uint32_t, ShapeHash> shapeBands_;
    // The shapes met last, by hash: a file's pieces meet the same few shapes over and over.
    std::array<std::uint32_t, 64> recentShapes_{};
    std::size_t pieceCount_ = 0;
    // The band begun and not yet complete, appended whole when its last text is given, so
    // that no band's entry straddles two blocks.
    std::string openBand_;
    std::uint32_t openBandLeft_ = 0;
    std::size_t openBandFirstLater_ = 0;
    Length lastTop_ = 0;        // of the page's band begun last
    std::int64_t lastStep_ = 0; // from the top of the band before it to that band's
    // Where each later text's place is: in openBand_ until its band is appended.
    std::vector<std::uint32_t> laterPlaces_;
    ByteArena text_;
    // A report read from a file holds the file's text whole, and its bands apart from it.
    bool textWhole_ = false;
    ByteArena fileBands_;
};

} // namespace skorvin::report
