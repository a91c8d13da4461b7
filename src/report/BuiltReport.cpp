/*
 * Builds and reads back the page store. Styles and bands are registered first. Then beginPage,
 * beginBand and the text calls encode each printed band as one entry in the band bytes, and
 * readPiece decodes those entries into positioned pieces for PieceRange's iterator. In a built
 * report, band entries share the text arena with captions and out-of-band texts, so readPiece
 * steps over the skip runs that appendOutsideBands writes; a report read from a file keeps its
 * band entries in fileBands_. A text given later leaves a nine-byte placeholder, which setText
 * patches after its band is appended. The writer's lastTop_ and lastStep_ and a fresh cursor both
 * start at zero on each page, which is what lets a repeated step be left out.
 */
#include "report/BuiltReport.hpp"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace skorvin::report {

// A band's entry in the bands' bytes: its index times four, plus two when its top is as far
// below the top of the page's band before it (or the paper's edge) as that band's was below
// the one before, else followed by that step; rows printed one under another give their
// step once a page. Then per piece without a fixed text either a text
// (its length doubled, then its bytes) or a text that stands elsewhere (1, then its offset
// and length, 4 bytes each). Where an entry may begin there may also be bytes to step over
// (their length doubled plus one, then the bytes), or zero bytes to the block's end. An
// entry's first byte is never zero.
namespace {

// Head of a text that stands elsewhere. It is odd, so readPiece tells it from an inline text's
// even head, and it is followed by a native-order offset and length.
constexpr std::uint8_t kElsewhere = 1;
// Bit 1 of a band head. Bit 0 stays clear so the head is not taken for a run to step over; the
// band index sits from bit 2 up.
constexpr std::uint64_t kSameStep = 2;
constexpr std::size_t kElsewhereBytes = 1 + 4 + 4;
// A text longer than this stands outside its band, so that every band's entry lies in one
// block and every text in it is within that block's first bytes.
constexpr std::size_t kLongestBandText = 4096;

// Writes seven bits at a time, low bits first, with the top bit set on every byte but the last.
// For example, 300 becomes 0xAC then 0x02, and any value below 128 takes one byte.
void putNumber(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Reverses putNumber and leaves in just past the last byte read.
std::uint64_t takeNumber(const char*& in)
{
    std::uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
        const auto byte = static_cast<std::uint8_t>(*in++);
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80)
            return value;
    }
}

// Reads four bytes in the machine's own order, the order addTextAt and setText write them in;
// memcpy allows an unaligned place.
std::uint32_t takeU32(const char* in)
{
    std::uint32_t value = 0;
    std::memcpy(&value, in, sizeof value);
    return value;
}

// Folds a signed step into an unsigned one so that short steps of either sign stay short: 0, -1,
// 1, -2 map to 0, 1, 2, 3, and -3 becomes 5.
std::uint64_t zigzag(std::int64_t value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

// Inverse of zigzag. For 5, the shift gives 2 and the low bit makes a mask of all ones, and 2 xor
// that mask is -3.
std::int64_t unzigzag(std::uint64_t value)
{
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

} // namespace

// Mixes the four fields by multiply-and-add, then folds the high bits down, so that the low bits
// used for a bucket and for shapeBand's slot modulo 64 also depend on the high ones.
std::size_t BuiltReport::ShapeHash::operator()(const Shape& s) const
{
    std::uint64_t h = static_cast<std::uint32_t>(s.x);
    h = h * 0x9E3779B97F4A7C15u + static_cast<std::uint32_t>(s.width);
    h = h * 0x9E3779B97F4A7C15u + static_cast<std::uint32_t>(s.height);
    h = h * 0x9E3779B97F4A7C15u + s.style;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Reads the first piece at once so that dereferencing begin works; an end iterator has index equal
// to end and reads nothing. The cursor starts with top and step zero, matching what beginPage sets
// for the writer.
PieceRange::Iterator::Iterator(const BuiltReport* report, std::size_t index, std::size_t end, std::uint64_t at)
    : report_(report), index_(index), end_(end)
{
    cursor_.at = at;
    if (index_ < end_)
        report_->readPiece(cursor_);
}

// Decodes the next piece into the same cursor, so a reference taken from operator* shows the new
// piece after ++. Comparison looks only at the index.
PieceRange::Iterator& PieceRange::Iterator::operator++()
{
    if (++index_ < end_)
        report_->readPiece(cursor_);
    return *this;
}

// Indexing re-walks from the page's first piece, so reading piece i costs i decodes.
Piece PieceRange::operator[](std::size_t i) const
{
    if (i >= count_)
        throw std::out_of_range("no such piece on the page");
    Iterator it = begin();
    for (; i > 0; --i)
        ++it;
    return *it;
}

PieceRange BuiltReport::pieces(int pageIndex) const
{
    const BuiltPage& p = page(pageIndex);
    return PieceRange(*this, p.firstPiece, p.pieceCount, pageStarts_[static_cast<std::size_t>(pageIndex)]);
}

void BuiltReport::readPiece(PieceCursor& cursor) const
{
    const ByteArena& bytes = bandBytes();
    // A band entry is read only when the last band's pieces are used up. On the way, the walk
    // steps over zero padding and over runs of texts stored outside the bands.
    while (cursor.bandLeft == 0) {
        if (cursor.at >= bytes.size())
            throw std::logic_error("the built report's bands end before its pieces");
        const std::string_view held = bytes.from(static_cast<std::uint32_t>(cursor.at));
        // No entry begins with a zero byte, so a zero marks the rest of the block as unused.
        if (held.empty() || held.front() == 0) {
            cursor.at = bytes.nextBlock(static_cast<std::uint32_t>(cursor.at));
            continue;
        }
        const char* in = held.data();
        const std::uint64_t head = takeNumber(in);
        // An odd head is a run written by appendOutsideBands, of length head >> 1, counted after
        // the head's own bytes. For example, a 5-byte caption has the one-byte head 11, so the
        // walk skips 6 bytes.
        if (head & 1) {
            cursor.at += static_cast<std::uint64_t>(in - held.data()) + (head >> 1);
            continue;
        }
        // A band head holds the index plus one, shifted left by two, so band 0 has head 4 or 6.
        const BandSpan& band = bands_[(head >> 2) - 1];
        if (!(head & kSameStep))
            cursor.step = unzigzag(takeNumber(in));
        // Example: bands at tops 100, 150 and 200 write the steps 100 and 50 and then a same-step
        // head; the reader gets 0+100, 100+50 and 150+50.
        cursor.top = static_cast<Length>(cursor.top + cursor.step);
        cursor.bandPiece = band.first;
        cursor.bandLeft = band.count;
        cursor.at += static_cast<std::uint64_t>(in - held.data());
        cursor.next = in;
    }
    // A fixed piece reads nothing from the entry, because its caption's place is held in the slot.
    const BandSlot& slot = bandPieces_[cursor.bandPiece++];
    --cursor.bandLeft;
    std::uint32_t offset = slot.textOffset;
    std::uint32_t length = slot.textLength;
    if (!slot.fixed) {
        const char* in = cursor.next;
        const std::uint64_t head = takeNumber(in);
        // Head 1 is addTextAt's nine-byte form; an even head is an inline text whose bytes follow
        // it.
        if (head & 1) {
            offset = takeU32(in);
            length = takeU32(in + 4);
            in += 8;
        } else {
            length = static_cast<std::uint32_t>(head >> 1);
            // An inline text's offset is its place in the band bytes, which in a built report are
            // text_ itself, so text() finds it there. The file reader only uses addTextAt.
            offset = static_cast<std::uint32_t>(cursor.at + static_cast<std::uint64_t>(in - cursor.next));
            in += length;
        }
        cursor.at += static_cast<std::uint64_t>(in - cursor.next);
        cursor.next = in;
    }
    const Rect& shape = slot.piece.rect;
    // A piece's top is its band's top plus its own offset within the band.
    cursor.piece = {{shape.x, cursor.top + shape.y, shape.width, shape.height}, offset, length, slot.piece.style};
}

std::string_view BuiltReport::text(const Piece& piece) const
{
    return text_.view(piece.textOffset, piece.textLength);
}

std::size_t BuiltReport::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + pages_.capacity() * sizeof(BuiltPage) +
                        pageStarts_.capacity() * sizeof(std::uint32_t) + bandPieces_.capacity() * sizeof(BandSlot) +
                        bands_.capacity() * sizeof(BandSpan) + laterPlaces_.capacity() * sizeof(std::uint32_t) +
                        openBand_.capacity() + styles_.capacity() * sizeof(PieceStyle) + text_.capacityBytes() +
                        fileBands_.capacityBytes();
    // Each entry of the shape map is a node of its own besides its bucket.
    bytes += shapeBands_.bucket_count() * sizeof(void*) +
             shapeBands_.size() * (sizeof(std::pair<const Shape, std::uint32_t>) + 2 * sizeof(void*));
    for (const PieceStyle& s : styles_)
        bytes += s.font.family.capacity();
    return bytes;
}

std::uint16_t BuiltReport::addStyle(const PieceStyle& style)
{
    // At most 65536 styles, so every index fits the uint16_t that pieces carry.
    if (styles_.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("too many text styles in one report");
    styles_.push_back(style);
    return static_cast<std::uint16_t>(styles_.size() - 1);
}

std::uint32_t BuiltReport::addBand(const std::vector<BandPiece>& pieces,
                                   const std::vector<std::optional<std::string>>& fixedTexts)
{
    // Band heads shift index + 1 left by two, so the band count must stay below a quarter of the
    // 32-bit range.
    if (bands_.size() >= std::numeric_limits<std::uint32_t>::max() / 4 ||
        bandPieces_.size() + pieces.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many bands in one report");
    if (fixedTexts.size() > pieces.size())
        throw std::invalid_argument("more fixed texts than the band's pieces");
    for (const BandPiece& piece : pieces) {
        if (piece.style >= styles_.size())
            throw std::out_of_range("no such text style in the built report");
    }
    BandSpan span{static_cast<std::uint32_t>(bandPieces_.size()), static_cast<std::uint32_t>(pieces.size()), 0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        BandSlot& slot = bandPieces_.emplace_back(BandSlot{pieces[i]});
        // A piece past the end of fixedTexts, or one with no value, is given by each printing and
        // counted in given. An empty caption keeps offset 0 and length 0.
        if (i >= fixedTexts.size() || !fixedTexts[i]) {
            ++span.given;
            continue;
        }
        const std::string& fixed = *fixedTexts[i];
        slot.fixed = true;
        slot.textLength = static_cast<std::uint32_t>(fixed.size());
        if (slot.textLength > 0)
            slot.textOffset = appendOutsideBands(fixed);
    }
    bands_.push_back(span);
    return static_cast<std::uint32_t>(bands_.size() - 1);
}

std::uint32_t BuiltReport::shapeBand(const Shape& shape)
{
    // A 64-slot cache indexed by hash that holds the band index plus one, so zero means empty. A
    // hit is confirmed against the band's first piece, because two shapes may share a slot.
    std::uint32_t& recent = recentShapes_[ShapeHash()(shape) % recentShapes_.size()];
    if (recent > 0) {
        const BandPiece& met = bandPieces_[bands_[recent - 1].first].piece;
        if (Shape{met.rect.x, met.rect.width, met.rect.height, met.style} == shape)
            return recent - 1;
    }
    // On a miss, the map returns or creates a one-piece band holding the shape at top 0.
    auto at = shapeBands_.find(shape);
    if (at == shapeBands_.end())
        at = shapeBands_.emplace(shape, addBand({{{shape.x, 0, shape.width, shape.height}, shape.style}})).first;
    recent = at->second + 1;
    return at->second;
}

void BuiltReport::beginPage(Length width, Length height)
{
    // The open entry has not been appended yet, so a page begun now would record a start that lies
    // before that entry's bytes.
    if (openBandLeft_ > 0)
        throw std::logic_error("a page begun before the last band's texts");
    if (pages_.size() >= static_cast<std::size_t>(kMaxBuiltPages))
        throw std::length_error("the built report outgrows its file format");
    pages_.push_back({width, height, static_cast<std::uint32_t>(pieceCount_), 0});
    // The bands' bytes end within 32-bit offsets (ByteArena::append).
    pageStarts_.push_back(static_cast<std::uint32_t>(bandBytes().size()));
    // Zero here matches a fresh PieceCursor, so the first band's step is its top.
    lastTop_ = 0;
    lastStep_ = 0;
}

void BuiltReport::beginBand(std::uint32_t band, Length top)
{
    if (openBandLeft_ > 0)
        throw std::logic_error("a band begun before the last band's texts");
    if (pages_.empty())
        throw std::logic_error("a band printed before any page");
    const BandSpan& span = bands_.at(band);
    // A band with no pieces writes no entry and leaves lastTop_ and lastStep_ unchanged, so the
    // next step is measured from the band before it.
    if (span.count == 0)
        return;
    if (pieceCount_ + span.count > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("the built report outgrows its file format");
    pieceCount_ += span.count;
    pages_.back().pieceCount += span.count;
    openBand_.clear();
    // Example: with lastTop_ 150 and lastStep_ 50, a band at 200 has step 50 and writes only
    // ((band + 1) << 2) | 2.
    const std::int64_t step = std::int64_t{top} - lastTop_;
    putNumber(openBand_, ((std::uint64_t{band} + 1) << 2) | (step == lastStep_ ? kSameStep : 0));
    if (step != lastStep_)
        putNumber(openBand_, zigzag(step));
    lastTop_ = top;
    lastStep_ = step;
    // A band whose pieces all have captions is appended at once.
    openBandLeft_ = span.given;
    openBandFirstLater_ = laterPlaces_.size();
    endBandIfComplete();
}

void BuiltReport::addText(std::string_view text)
{
    if (openBandLeft_ == 0)
        throw std::logic_error("a text given with no band begun");
    // A text that is too long, or that would push the entry past half a block, goes outside the
    // bands and is referenced in the nine-byte form.
    if (text.size() > kLongestBandText || openBand_.size() + text.size() > ByteArena::kBlockBytes / 2) {
        addTextAt(appendOutsideBands(text), static_cast<std::uint32_t>(text.size()));
        return;
    }
    // The head is the length doubled, so it is even; an empty text is the single byte 0, which is
    // read only as a text head and never as padding.
    putNumber(openBand_, std::uint64_t{text.size()} << 1);
    openBand_.append(text);
    --openBandLeft_;
    endBandIfComplete();
}

void BuiltReport::addTextAt(std::uint32_t offset, std::uint32_t length)
{
    if (openBandLeft_ == 0)
        throw std::logic_error("a text given with no band begun");
    char entry[kElsewhereBytes] = {static_cast<char>(kElsewhere)};
    std::memcpy(entry + 1, &offset, 4);
    std::memcpy(entry + 5, &length, 4);
    openBand_.append(entry, sizeof entry);
    --openBandLeft_;
    endBandIfComplete();
}

std::size_t BuiltReport::addLaterText()
{
    if (openBandLeft_ == 0)
        throw std::logic_error("a text given with no band begun");
    // The place is the offset field, one past the marker, counted within openBand_ for now. It is
    // pushed before addTextAt because that call may append the band and shift the place.
    laterPlaces_.push_back(static_cast<std::uint32_t>(openBand_.size() + 1));
    addTextAt(0, 0);
    return laterPlaces_.size() - 1;
}

void BuiltReport::endBandIfComplete()
{
    if (openBandLeft_ > 0)
        return;
    // append returns where the entry starts, and each later place of this band becomes an offset
    // in the band bytes: place 1 in an entry appended at 4000 becomes 4001.
    const std::uint32_t at = bandBytes().append(openBand_);
    for (std::size_t i = openBandFirstLater_; i < laterPlaces_.size(); ++i)
        laterPlaces_[i] += at;
    openBandFirstLater_ = laterPlaces_.size();
}

std::uint32_t BuiltReport::appendOutsideBands(std::string_view bytes)
{
    // A read report keeps its band entries in fileBands_, so its texts need no skip head.
    if (textWhole_)
        return text_.append(bytes);
    std::string entry;
    // The head is the length doubled plus one, so readPiece steps over the run. The offset
    // returned points past the head, at the bytes themselves.
    putNumber(entry, (std::uint64_t{bytes.size()} << 1) | 1);
    const auto head = static_cast<std::uint32_t>(entry.size());
    entry.append(bytes);
    return text_.append(entry) + head;
}

void BuiltReport::setText(std::size_t later, std::string_view text)
{
    if (later >= laterPlaces_.size())
        throw std::out_of_range("no such text in the built report");
    // Only an appended band's places are offsets in the band bytes.
    if (later >= openBandFirstLater_)
        throw std::logic_error("a text given before its band's other texts");
    const std::uint32_t place = laterPlaces_[later];
    const std::string_view held = bandBytes().from(place);
    std::uint32_t offset = takeU32(held.data());
    const std::uint32_t length = takeU32(held.data() + 4);
    // A text no longer than the old one is written over it; a longer one is appended. The first
    // call after addLaterText sees length 0, so any text that is not empty is appended.
    if (text.size() <= length)
        text_.overwrite(offset, text);
    else
        offset = appendOutsideBands(text);
    const auto newLength = static_cast<std::uint32_t>(text.size());
    char entry[8];
    std::memcpy(entry, &offset, 4);
    std::memcpy(entry + 4, &newLength, 4);
    // Only the 8 bytes after the marker change, so the entry keeps its size.
    bandBytes().overwrite(place, std::string_view(entry, sizeof entry));
}

std::size_t BuiltReport::addPiece(const Rect& rect, std::string_view text, std::uint16_t style)
{
    if (style >= styles_.size())
        throw std::out_of_range("no such text style in the built report");
    // addLaterText completes this one-piece band, which setText requires.
    beginBand(shapeBand({rect.x, rect.width, rect.height, style}), rect.y);
    const std::size_t later = addLaterText();
    setText(later, text);
    return later;
}

void BuiltReport::shrink()
{
    pages_.shrink_to_fit();
    pageStarts_.shrink_to_fit();
    laterPlaces_.shrink_to_fit();
    openBand_.shrink_to_fit();
    text_.shrink();
    fileBands_.shrink();
}

bool BuiltReport::operator==(const BuiltReport& other) const
{
    if (styles_ != other.styles_ || pages_ != other.pages_)
        return false;
    for (int page = 0; page < pageCount(); ++page) {
        const PieceRange mine = pieces(page);
        const PieceRange theirs = other.pieces(page);
        for (auto a = mine.begin(), b = theirs.begin(); a != mine.end(); ++a, ++b) {
            // Texts are compared by content, so a built report equals the report read back from
            // its file even though the offsets differ.
            if (a->rect != b->rect || a->style != b->style || text(*a) != other.text(*b))
                return false;
        }
    }
    return true;
}

} // namespace skorvin::report
