// The object layer of a PDF written front to back into a byte sink: numbered objects,
// deflated streams, and at the end the cross-reference table of the offsets noted while the
// objects went out. Nothing already written is held in memory but four bytes per object
// and an offset per object not packed, kept in blocks that are never copied to grow.
//
// With workers, streams are deflated on threads of their own while the caller goes on: a
// window of streams in flight, each followed by the bytes put after it, goes out in the
// order given as each finishes, so the file is byte for byte the one written without them.
#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/unique_handle.h"
#include "base/worker_pool.h"
#include "device/byte_sink.h"

struct libdeflate_compressor;

namespace quillet {
// Defined beside the writer, so that this header needs no libdeflate header.
void releaseDeflateCompressor(libdeflate_compressor* compressor);
using DeflateCompressorPtr = UniqueHandle<libdeflate_compressor, releaseDeflateCompressor>;

class PdfFile {
public:
    // workers: threads that deflate streams; 0 deflates each in the caller's thread.
    explicit PdfFile(ByteSink& sink, int workers = 0);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // A new object number; every number reserved must be written before finish.
    uint32_t reserve();
    // "n 0 obj" body "endobj".
    void object(uint32_t number, std::string_view body);
    // The same in pieces, for a body that grows with the document: startObject, any number
    // of appendToObject, endObject.
    void startObject(uint32_t number);
    void appendToObject(std::string_view piece) { put(piece); }
    void endObject() { put("\nendobj\n"); }
    // A stream whose data is deflated; dictionary holds its entries other than the filter
    // and the length, written between << and >>.
    void deflatedStream(uint32_t number, std::string_view dictionary, std::string_view data);
    // An object that is no stream, kept with others in a deflated object stream: many small
    // objects (a tagged document's structure) then cost a few bytes each. Once any is
    // packed, the cross-reference table is written as a stream.
    void packedObject(uint32_t number, std::string_view body);
    // The cross-reference table and trailer; the sink is then complete.
    void finish(uint32_t catalog, uint32_t info);
    // Hands what was gathered to the sink.
    void flush();
    // False once the sink refused bytes (or a stream could not be deflated; with workers,
    // known once that stream's turn to go out has come).
    bool ok() const { return ok_; }

private:
    // A stream being deflated, and what was put after it meanwhile.
    struct PendingStream {
        uint32_t number = 0;
        std::string dictionary;
        std::string data;
        std::vector<unsigned char> deflated;
        std::size_t length = 0;
        std::promise<void> ready;
        std::future<void> done = ready.get_future();
        std::string after;
        // Objects begun in `after`, with their offsets in it.
        std::vector<std::pair<uint32_t, uint64_t>> starts;
    };

    void put(std::string_view bytes);
    void putOut(std::string_view bytes);
    void writeStream(uint32_t number, std::string_view dictionary,
                     std::span<const unsigned char> deflated);
    void writePending(PendingStream& pending);
    // Writes the streams at the front of the window that are done; all of them with wait.
    void writeFinished(bool wait);
    void stream(libdeflate_compressor* compressor, uint32_t number, std::string_view dictionary,
                std::string_view data);
    void writeObjectStream();
    void finishWithStream(uint32_t catalog, uint32_t info);

    ByteSink& sink_;
    DeflateCompressorPtr compressor_;
    uint64_t offset_ = 0;  // bytes put so far, flushed or not
    // Where each object is, in four bytes, by object number - 1: 0 until written; a packed
    // object's entry has its top bit set, its object stream's place in objectStreams_ and
    // its index in that stream below; any other is its place + 1 in offsets_. A tagged
    // document has an object per line, nearly all packed.
    std::deque<uint32_t> entries_;
    std::deque<uint64_t> offsets_;
    std::vector<uint32_t> objectStreams_;
    void noteOffset(uint32_t number, uint64_t offset);
    // The entry as the cross-reference writes it: kPacked set, the object stream's number
    // above kPackedIndexBits and the index below; or the offset.
    uint64_t startOf(uint32_t number) const;
    std::string pending_;  // small writes gathered into large ones
    std::vector<unsigned char> deflated_;
    std::string scratch_;
    std::string packedIndex_;   // "number offset ..." of the object stream being filled
    std::string packedBodies_;  // and its objects
    uint32_t packedCount_ = 0;  // at most kObjectsPerStream
    std::vector<uint32_t> packedNumbers_;
    bool anyPacked_ = false;
    bool ok_ = true;
    std::deque<std::unique_ptr<PendingStream>> inFlight_;
    std::size_t window_ = 0;
    std::vector<DeflateCompressorPtr> workerCompressors_;
    // Last: joined before what its tasks use is destroyed.
    std::unique_ptr<WorkerPool> pool_;
};

// text as a PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
std::string pdfTextString(std::u32string_view text);

}  // namespace quillet
