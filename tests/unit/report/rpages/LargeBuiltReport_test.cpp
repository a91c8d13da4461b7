// A built report large enough that its pieces fill several chunks and its text several
// blocks, with texts that meet a block's end and one longer than a block: every piece
// reads back as added, through a save and a load, and the file writes back byte for byte.
#include "report/BuiltReportFile.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace skorvin::report;

namespace {

struct Expected {
    Rect rect;
    std::string text;
    std::uint16_t style = 0;
};

// Pieces of five shapes on pages of 200, their texts of varied lengths (some empty); one text
// of 1.5 MiB; the page numbers given at the end, longer or shorter than the placeholder.
struct LargeReport {
    BuiltReport report;
    std::vector<std::vector<Expected>> pages;

    LargeReport()
    {
        report.addStyle(PieceStyle{});
        report.addStyle(PieceStyle{{"Sans", 120, true, false}, HAlign::Center, VAlign::Middle, FrameAll, 20});
        constexpr int kPieces = 150000;
        std::vector<std::size_t> footers;
        for (int i = 0; i < kPieces; ++i) {
            if (i % 200 == 0) {
                report.beginPage(21000, 29700);
                pages.emplace_back();
                footers.push_back(report.addPiece({0, 28000, 21000, 500}, "??", 1));
                pages.back().push_back({{0, 28000, 21000, 500}, "??", 1});
            }
            Expected piece{{1000 * (i % 5), 100 * (i % 200), 900 + i % 5, 500},
                           std::string(i % 23, 'a' + i % 26),
                           static_cast<std::uint16_t>(i % 2)};
            if (i == 70000)
                piece.text = std::string(1536 * 1024, 'L');
            report.addPiece(piece.rect, piece.text, piece.style);
            pages.back().push_back(piece);
        }
        for (std::size_t page = 0; page < footers.size(); ++page) {
            const std::string text =
                page % 2 == 0 ? std::to_string(page + 1) + "/" + std::to_string(footers.size()) : std::string("x");
            report.setText(footers[page], text);
            pages[page].front().text = text;
        }
    }
};

// What a build makes: pages of rows printed as bands of four pieces, a footer band whose text
// is given at the end, captions fixed once for every printing of their band (a band of
// captions alone, one mixing them with a text given each time), and texts of varied lengths,
// among them one past the longest a band holds and one longer than a block, so that bands
// meet the blocks' ends.
struct BandedReport {
    BuiltReport report;
    std::vector<std::vector<Expected>> pages;
    std::size_t textBytes = 0;
    std::size_t rows = 0;

    BandedReport()
    {
        report.addStyle(PieceStyle{});
        report.addStyle(PieceStyle{{"Sans", 120, true, false}, HAlign::Right, VAlign::Bottom, FrameAll, 20});
        const std::vector<BandPiece> row{{{1000, 0, 2000, 500}, 0},
                                         {{3000, 20, 4000, 480}, 1},
                                         {{7000, 0, 1500, 500}, 0},
                                         {{8500, -10, 900, 500}, 1}};
        const std::uint32_t rowBand = report.addBand(row);
        const std::uint32_t emptyBand = report.addBand({});
        const std::uint32_t footerBand = report.addBand({{{0, 0, 21000, 500}, 1}, {{0, 600, 21000, 500}, 0}});
        const std::vector<BandPiece> title{{{0, 0, 21000, 800}, 1}};
        const std::uint32_t titleBand = report.addBand(title, {std::string("score sheet")});
        const std::vector<BandPiece> heading{
            {{0, 0, 3000, 500}, 0}, {{3000, 0, 3000, 500}, 1}, {{6000, 0, 300, 500}, 0}};
        const std::vector<std::optional<std::string>> captions{"no.", std::nullopt, ""};
        const std::uint32_t headingBand = report.addBand(heading, captions);
        std::vector<std::size_t> footers;
        constexpr int kRows = 120000;
        for (int i = 0; i < kRows; ++i) {
            if (i % 40 == 0) {
                if (i > 0)
                    printFooter(footerBand, footers);
                report.beginPage(21000, 29700);
                pages.emplace_back();
                report.beginBand(emptyBand, 0);
                report.beginBand(titleBand, 500);
                pages.back().push_back({{0, 500, 21000, 800}, "score sheet", 1});
                const std::string given = "sheet " + std::to_string(pages.size());
                report.beginBand(headingBand, 1400);
                report.addText(given);
                textBytes += given.size();
                for (std::size_t k = 0; k < heading.size(); ++k) {
                    const Rect& at = heading[k].rect;
                    pages.back().push_back({{at.x, 1400 + at.y, at.width, at.height},
                                            captions[k] ? *captions[k] : given,
                                            heading[k].style});
                }
            }
            const Length top = 2000 + 600 * (i % 40);
            report.beginBand(rowBand, top);
            for (std::size_t k = 0; k < row.size(); ++k) {
                std::string text(static_cast<std::size_t>((i + 7 * static_cast<int>(k)) % 17), 'a' + i % 26);
                if (i == 5000 && k == 1)
                    text = std::string(5000, 'M');
                if (i == 90000 && k == 2)
                    text = std::string(1536 * 1024, 'L');
                report.addText(text);
                const Rect& at = row[k].rect;
                pages.back().push_back({{at.x, top + at.y, at.width, at.height}, text, row[k].style});
                textBytes += text.size();
            }
            ++rows;
        }
        printFooter(footerBand, footers);
        for (std::size_t page = 0; page < footers.size(); ++page) {
            const std::string text = "page " + std::to_string(page + 1) + " of " + std::to_string(footers.size());
            report.setText(footers[page], text);
            pages[page][pages[page].size() - 2].text = text;
            textBytes += text.size();
        }
        report.shrink();
    }

    void printFooter(std::uint32_t band, std::vector<std::size_t>& footers)
    {
        report.beginBand(band, 28000);
        footers.push_back(report.addLaterText());
        report.addText("end");
        pages.back().push_back({{0, 28000, 21000, 500}, "", 1});
        pages.back().push_back({{0, 28600, 21000, 500}, "end", 0});
        textBytes += 3;
    }
};

void expectPieces(const BuiltReport& report, const std::vector<std::vector<Expected>>& pages)
{
    ASSERT_EQ(report.pageCount(), static_cast<int>(pages.size()));
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const PieceRange pieces = report.pieces(static_cast<int>(page));
        ASSERT_EQ(pieces.size(), pages[page].size()) << page;
        std::size_t i = 0;
        for (const Piece& piece : pieces) {
            const Expected& want = pages[page][i];
            ASSERT_EQ(piece.rect, want.rect) << page << " " << i;
            ASSERT_EQ(piece.style, want.style) << page << " " << i;
            ASSERT_EQ(report.text(piece), want.text) << page << " " << i;
            ASSERT_EQ(report.text(pieces[i]), want.text) << page << " " << i;
            ++i;
        }
    }
}

// Saved and read back, the report gives the same pieces, and saved again the same bytes.
void expectSameThroughTheFile(const BuiltReport& report, const std::vector<std::vector<Expected>>& pages)
{
    const QByteArray bytes = writeBuiltReport(report);
    const BuiltReport read = readBuiltReport(bytes);
    expectPieces(read, pages);
    EXPECT_EQ(read, report);
    EXPECT_EQ(writeBuiltReport(read), bytes);
}

} // namespace

TEST(LargeBuiltReport, EveryPieceReadsBackAsAddedThroughTheFile)
{
    LargeReport large;
    expectPieces(large.report, large.pages);
    large.report.shrink();
    expectPieces(large.report, large.pages);
    expectSameThroughTheFile(large.report, large.pages);
}

TEST(LargeBuiltReport, HoldsLittleMoreThanItsPiecesAndText)
{
    LargeReport large;
    large.report.shrink();
    std::size_t textBytes = 0;
    for (const auto& page : large.pages)
        for (const Expected& piece : page)
            textBytes += piece.text.size();
    // Sixteen bytes a piece and the text, with room for the blocks' unused ends and one spare chunk.
    const std::size_t pieceBytes = 16 * large.report.pieceCount();
    EXPECT_LT(large.report.memoryBytes(), pieceBytes + textBytes + 3 * 1024 * 1024);
}

TEST(LargeBuiltReport, BandsReadBackAsPrintedThroughTheFile)
{
    BandedReport banded;
    expectPieces(banded.report, banded.pages);
    expectSameThroughTheFile(banded.report, banded.pages);
}

TEST(LargeBuiltReport, ARowOfBandsHoldsItsTextAndAFewBytes)
{
    BandedReport banded;
    // A row: its band in a byte (its top one step below the row before it, as that row's
    // was), a byte before each of its four texts; the footers' later texts and the blocks'
    // unused ends within the last megabytes.
    const std::size_t perRow = 1 + 4;
    EXPECT_LT(banded.report.memoryBytes(), banded.textBytes + perRow * banded.rows + 4 * 1024 * 1024);
}

TEST(LargeBuiltReport, TextsAreGivenInTheOrderOfTheirBands)
{
    BuiltReport report;
    report.addStyle(PieceStyle{});
    const std::uint32_t pair = report.addBand({{{0, 0, 100, 100}, 0}, {{100, 0, 100, 100}, 0}});
    EXPECT_THROW(report.beginBand(pair, 0), std::logic_error); // no page yet
    report.beginPage(21000, 29700);
    EXPECT_THROW(report.addText("x"), std::logic_error); // no band begun
    report.beginBand(pair, 0);
    const std::size_t later = report.addLaterText();
    EXPECT_THROW(report.setText(later, "soon"), std::logic_error); // its band is not complete
    EXPECT_THROW(report.beginPage(21000, 29700), std::logic_error);
    EXPECT_THROW(report.beginBand(pair, 100), std::logic_error);
    report.addText("b");
    report.setText(later, "a");
    EXPECT_THROW(report.setText(later + 1, "c"), std::out_of_range);
    EXPECT_THROW(report.addBand({{{0, 0, 1, 1}, 1}}), std::out_of_range); // no such style
    EXPECT_THROW(report.addBand({{{0, 0, 1, 1}, 0}}, {std::string("a"), std::string("b")}), std::invalid_argument);
    ASSERT_EQ(report.pieces(0).size(), 2u);
    EXPECT_EQ(report.text(report.pieces(0)[0]), "a");
    EXPECT_EQ(report.text(report.pieces(0)[1]), "b");
    EXPECT_THROW(report.pieces(0)[2], std::out_of_range);
}
