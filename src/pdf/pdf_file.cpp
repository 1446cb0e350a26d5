#include "pdf/pdf_file.h"

#include <libdeflate.h>

#include <chrono>
#include <cstdio>

#include "pdf/pdf_numbers.h"

namespace quillet {
namespace {

// Writes leave in pieces of about this size.
constexpr std::size_t kFlushBytes = 256 * 1024;
// Deflate level: on a 3 MB listing level 1 takes about half the compressor's time of
// level 6 (a quarter of the whole job's) for a file 11 % larger; level 3 saves a third of
// the time for 6 %.
constexpr int kDeflateLevel = 1;

}  // namespace

// Streams in flight per worker: enough that a worker finding a long stream does not hold
// the others idle, few enough that memory stays that of a few pages.
constexpr std::size_t kStreamsPerWorker = 4;

PdfFile::PdfFile(ByteSink& sink, int workers)
    : sink_(sink), compressor_(libdeflate_alloc_compressor(kDeflateLevel)) {
    if (workers > 0) {
        for (int i = 0; i < workers; ++i)
            workerCompressors_.emplace_back(libdeflate_alloc_compressor(kDeflateLevel));
        window_ = kStreamsPerWorker * static_cast<std::size_t>(workers);
        pool_ = std::make_unique<WorkerPool>(workers);
    }
    // One block for the whole run: grown by doubling, its abandoned copies stayed resident.
    pending_.reserve(kFlushBytes);
    // The binary comment tells transfer programs that the file is not text.
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

void releaseDeflateCompressor(libdeflate_compressor* compressor) {
    libdeflate_free_compressor(compressor);
}

PdfFile::~PdfFile() = default;

uint32_t PdfFile::reserve() {
    entries_.push_back(0);
    return static_cast<uint32_t>(entries_.size());
}

void PdfFile::startObject(uint32_t number) {
    if (inFlight_.empty())
        noteOffset(number, offset_);
    else
        inFlight_.back()->starts.emplace_back(number, inFlight_.back()->after.size());
    scratch_.clear();
    appendPdfInteger(scratch_, number);
    scratch_ += " 0 obj\n";
    put(scratch_);
}

void PdfFile::object(uint32_t number, std::string_view body) {
    startObject(number);
    put(body);
    endObject();
}

namespace {
constexpr uint64_t kPacked = uint64_t{1} << 63;
constexpr int kPackedIndexBits = 16;
// Objects per object stream: a reader inflates a whole stream to reach one object.
constexpr uint32_t kObjectsPerStream = 500;
constexpr std::size_t kBytesPerStream = 64 * 1024;
constexpr std::size_t kXrefRow = 8;
// Objects per cross-reference stream: a long document's table goes out in sections, each
// pointing to the one before, so no part of it is held whole.
constexpr uint32_t kXrefSection = 65536;
// An entry of entries_ for a packed object: the flag, the stream's place, the index.
constexpr uint32_t kPackedEntry = uint32_t{1} << 31;
constexpr int kEntryIndexBits = 9;
static_assert(kObjectsPerStream <= (1u << kEntryIndexBits));
}  // namespace

void PdfFile::noteOffset(uint32_t number, uint64_t offset) {
    uint32_t& entry = entries_[number - 1];
    if (entry == 0) {
        offsets_.push_back(offset);
        entry = static_cast<uint32_t>(offsets_.size());
    } else {
        offsets_[entry - 1] = offset;
    }
}

uint64_t PdfFile::startOf(uint32_t number) const {
    const uint32_t entry = entries_[number - 1];
    if (entry == 0)
        return 0;
    if ((entry & kPackedEntry) == 0)
        return offsets_[entry - 1];
    const uint32_t stream = objectStreams_[(entry & ~kPackedEntry) >> kEntryIndexBits];
    return kPacked | (uint64_t{stream} << kPackedIndexBits) |
           uint64_t{entry & ((1u << kEntryIndexBits) - 1)};
}

void PdfFile::packedObject(uint32_t number, std::string_view body) {
    appendPdfInteger(packedIndex_, number);
    packedIndex_ += ' ';
    appendPdfInteger(packedIndex_, static_cast<int64_t>(packedBodies_.size()));
    packedIndex_ += ' ';
    packedBodies_ += body;
    packedBodies_ += '\n';
    packedNumbers_.push_back(number);
    ++packedCount_;
    anyPacked_ = true;
    if (packedCount_ >= kObjectsPerStream || packedBodies_.size() >= kBytesPerStream)
        writeObjectStream();
}

void PdfFile::writeObjectStream() {
    if (packedCount_ == 0)
        return;
    const uint32_t stream = reserve();
    const auto place = static_cast<uint32_t>(objectStreams_.size());
    objectStreams_.push_back(stream);
    for (uint32_t i = 0; i < packedCount_; ++i)
        entries_[packedNumbers_[i] - 1] = kPackedEntry | (place << kEntryIndexBits) | i;
    std::string dictionary = " /Type /ObjStm /N ";
    appendPdfInteger(dictionary, packedCount_);
    dictionary += " /First ";
    appendPdfInteger(dictionary, static_cast<int64_t>(packedIndex_.size()));
    packedIndex_ += packedBodies_;
    deflatedStream(stream, dictionary, packedIndex_);
    packedIndex_.clear();
    packedBodies_.clear();
    packedNumbers_.clear();
    packedCount_ = 0;
}

// The cross-reference table as streams, which can point into object streams: a section of
// kXrefSection objects each, the last one (holding the sections' own objects) named by
// startxref and each naming the one before.
void PdfFile::finishWithStream(uint32_t catalog, uint32_t info) {
    writeObjectStream();
    const auto objects = static_cast<uint32_t>(entries_.size());
    const uint32_t sections = objects / kXrefSection + 1;
    const uint32_t firstSection = objects + 1;
    for (uint32_t i = 0; i < sections; ++i)
        reserve();
    const auto size = static_cast<uint32_t>(entries_.size() + 1);
    uint64_t previous = 0;
    for (uint32_t section = 0; section < sections; ++section) {
        const uint32_t self = firstSection + section;
        const uint32_t first = section * kXrefSection;
        const uint32_t end = section + 1 == sections ? size : first + kXrefSection;
        const uint64_t at = offset_;
        noteOffset(self, at);
        // W [1 5 2]: the type, the offset or the object stream's number, the index in it.
        // Each row goes as its difference from the row above (the PNG "up" predictor): rows
        // of neighbouring objects differ in a byte or two, which deflate to almost nothing.
        std::string table;
        table.reserve((end - first) * (kXrefRow + 1));
        unsigned char above[kXrefRow] = {};
        for (uint32_t number = first; number < end; ++number) {
            unsigned char row[kXrefRow] = {};
            if (number == 0) {
                row[6] = row[7] = 0xFF;
            } else {
                const uint64_t start = startOf(number);
                if (start == 0)
                    ok_ = false;  // a reserved object was never written
                const bool packed = (start & kPacked) != 0;
                const uint64_t field = packed ? (start & ~kPacked) >> kPackedIndexBits : start;
                const unsigned index =
                    packed ? static_cast<unsigned>(start & ((1u << kPackedIndexBits) - 1)) : 0;
                row[0] = packed ? 2 : 1;
                for (int i = 0; i < 5; ++i)
                    row[1 + i] = static_cast<unsigned char>((field >> (32 - 8 * i)) & 0xFF);
                row[6] = static_cast<unsigned char>((index >> 8) & 0xFF);
                row[7] = static_cast<unsigned char>(index & 0xFF);
            }
            table += '\x02';
            for (std::size_t i = 0; i < kXrefRow; ++i) {
                table += static_cast<char>(static_cast<unsigned char>(row[i] - above[i]));
                above[i] = row[i];
            }
        }
        std::string dictionary = " /Type /XRef /Size " + std::to_string(size) + " /Index [" +
                                 std::to_string(first) + ' ' + std::to_string(end - first) +
                                 "] /W [1 5 2] /DecodeParms << /Columns 8 /Predictor 12 >>"
                                 " /Root " +
                                 std::to_string(catalog) + " 0 R /Info " + std::to_string(info) +
                                 " 0 R";
        if (section > 0)
            dictionary += " /Prev " + std::to_string(previous);
        deflatedStream(self, dictionary, table);
        previous = at;
    }
    put("startxref\n" + std::to_string(previous) + "\n%%EOF\n");
    flush();
}

void PdfFile::deflatedStream(uint32_t number, std::string_view dictionary, std::string_view data) {
    if (!pool_) {
        stream(compressor_.get(), number, dictionary, data);
        return;
    }
    auto pending = std::make_unique<PendingStream>();
    pending->number = number;
    pending->dictionary = dictionary;
    pending->data = data;
    pool_->submit([this, job = pending.get()](int worker) {
        libdeflate_compressor* compressor = workerCompressors_[worker].get();
        if (compressor != nullptr) {
            job->deflated.resize(libdeflate_zlib_compress_bound(compressor, job->data.size()));
            job->length = libdeflate_zlib_compress(compressor, job->data.data(), job->data.size(),
                                                   job->deflated.data(), job->deflated.size());
        }
        job->ready.set_value();
    });
    inFlight_.push_back(std::move(pending));
    writeFinished(false);
    while (inFlight_.size() > window_) {
        inFlight_.front()->done.wait();
        writeFinished(false);
    }
}

void PdfFile::writeFinished(bool wait) {
    while (!inFlight_.empty()) {
        PendingStream& front = *inFlight_.front();
        if (wait)
            front.done.wait();
        else if (front.done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        writePending(front);
        inFlight_.pop_front();
    }
}

void PdfFile::writePending(PendingStream& pending) {
    if (pending.length == 0)
        ok_ = false;
    else
        writeStream(pending.number, pending.dictionary,
                    std::span<const unsigned char>(pending.deflated.data(), pending.length));
    const uint64_t base = offset_;
    for (const auto& [number, at] : pending.starts)
        noteOffset(number, base + at);
    putOut(pending.after);
}

void PdfFile::stream(libdeflate_compressor* compressor, uint32_t number,
                     std::string_view dictionary, std::string_view data) {
    std::size_t length = 0;
    if (compressor != nullptr) {
        deflated_.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
        length = libdeflate_zlib_compress(compressor, data.data(), data.size(), deflated_.data(),
                                          deflated_.size());
    }
    if (length == 0) {
        ok_ = false;
        return;
    }
    writeStream(number, dictionary, std::span<const unsigned char>(deflated_.data(), length));
}

// Straight to the output, past any stream in flight: this is the one whose turn it is, or
// there is none.
void PdfFile::writeStream(uint32_t number, std::string_view dictionary,
                          std::span<const unsigned char> deflated) {
    noteOffset(number, offset_);
    scratch_.clear();
    appendPdfInteger(scratch_, number);
    scratch_ += " 0 obj\n<<";
    scratch_ += dictionary;
    scratch_ += " /Filter /FlateDecode /Length ";
    appendPdfInteger(scratch_, static_cast<int64_t>(deflated.size()));
    scratch_ += " >>\nstream\n";
    putOut(scratch_);
    putOut(std::string_view(reinterpret_cast<const char*>(deflated.data()), deflated.size()));
    putOut("\nendstream\nendobj\n");
}

// The table goes out entry by entry: built whole, it and the copies made while it grew
// were the largest blocks a long document asked for.
void PdfFile::finish(uint32_t catalog, uint32_t info) {
    // The tables need every offset: what is still in flight goes out, and the little that
    // follows is deflated here.
    writeObjectStream();
    writeFinished(true);
    pool_.reset();
    if (anyPacked_) {
        finishWithStream(catalog, info);
        return;
    }
    const uint64_t xref = offset_;
    put("xref\n0 " + std::to_string(entries_.size() + 1) + "\n0000000000 65535 f \n");
    char entry[24];
    for (uint32_t number = 1; number <= entries_.size(); ++number) {
        const uint64_t start = startOf(number);
        if (start == 0)
            ok_ = false;  // a reserved object was never written
        const int length = std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                                         static_cast<unsigned long long>(start));
        put(std::string_view(entry, static_cast<std::size_t>(length)));
    }
    put("trailer\n<< /Size " + std::to_string(entries_.size() + 1) + " /Root " +
        std::to_string(catalog) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n");
    flush();
}

void PdfFile::put(std::string_view bytes) {
    if (!inFlight_.empty()) {
        inFlight_.back()->after += bytes;
        return;
    }
    putOut(bytes);
}

void PdfFile::putOut(std::string_view bytes) {
    offset_ += bytes.size();
    if (pending_.size() + bytes.size() > kFlushBytes) {
        flush();
        if (bytes.size() > kFlushBytes) {
            ok_ = ok_ &&
                  sink_.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            return;
        }
    }
    pending_ += bytes;
}

void PdfFile::flush() {
    if (!pending_.empty() && ok_)
        ok_ = sink_.write(reinterpret_cast<const unsigned char*>(pending_.data()), pending_.size());
    pending_.clear();
}

std::string pdfTextString(std::u32string_view text) {
    std::string hex = "<FEFF";
    for (const char32_t c : text) {
        if (c < 0x10000) {
            appendHex4(hex, static_cast<unsigned>(c));
        } else {
            const char32_t v = c - 0x10000;
            appendHex4(hex, 0xD800 + static_cast<unsigned>(v >> 10));
            appendHex4(hex, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        }
    }
    hex += '>';
    return hex;
}

}  // namespace quillet
