// Streams deflated on worker threads: the file is byte for byte the one written in the
// caller's thread, however the objects, pieces, packed objects and streams interleave and
// however small the window of streams in flight.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pdf/pdf_file.h"

namespace quillet {
namespace {

class StringSink : public ByteSink {
public:
    bool write(const unsigned char* data, std::size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    Expected<SpoolReceipt> finish() override { return SpoolReceipt{}; }
    void cancel() override {}
    std::string error() const override { return {}; }
    std::string bytes;
};

// A document of every kind of write in a fixed pseudo-random order: streams from a few
// bytes to a few hundred kilobytes (larger than a flush), objects whole and in pieces,
// packed objects enough for several object streams.
std::string document(int workers) {
    StringSink sink;
    PdfFile file(sink, workers);
    std::mt19937 random(36);
    const uint32_t catalog = file.reserve();
    const uint32_t info = file.reserve();
    std::string data;
    for (int i = 0; i < 3000; ++i) {
        const uint32_t number = file.reserve();
        switch (random() % 5) {
            case 0:
            case 1: {
                const std::size_t size = random() % 7 == 0 ? 300000 : random() % 5000;
                data.clear();
                for (std::size_t b = 0; b < size; ++b)
                    data += static_cast<char>('a' + (random() % (b % 13 + 1)));
                file.deflatedStream(number, " /N " + std::to_string(i), data);
                break;
            }
            case 2:
                file.object(number, "<< /Plain " + std::to_string(i) + " >>");
                break;
            case 3:
                file.startObject(number);
                file.appendToObject("[");
                for (int k = 0; k < 50; ++k)
                    file.appendToObject(std::to_string(k) + " ");
                file.appendToObject("]");
                file.endObject();
                break;
            default:
                file.packedObject(number, "<< /Packed " + std::to_string(i) + " >>");
        }
        if (i % 97 == 0)
            file.flush();
    }
    file.object(catalog, "<< /Type /Catalog >>");
    file.object(info, "<< >>");
    file.finish(catalog, info);
    EXPECT_TRUE(file.ok());
    return sink.bytes;
}

TEST(DeflateThreads, WorkersWriteTheSameBytesAsTheCallersThread) {
    const std::string alone = document(0);
    ASSERT_GT(alone.size(), 100000u);
    ASSERT_NE(alone.find("/Type /ObjStm"), std::string::npos);
    ASSERT_NE(alone.find("/Type /XRef"), std::string::npos);
    for (const int workers : {1, 2, 7}) {
        SCOPED_TRACE(workers);
        const std::string threaded = document(workers);
        EXPECT_TRUE(threaded == alone) << "sizes " << threaded.size() << " and " << alone.size();
    }
}

// A file dropped with streams still in flight (a stopped job) waits for its workers and
// writes nothing more.
TEST(DeflateThreads, AFileDroppedMidwayStopsItsWorkers) {
    StringSink sink;
    std::size_t written = 0;
    {
        PdfFile file(sink, 3);
        const std::string data(200000, 'q');
        for (int i = 0; i < 40; ++i)
            file.deflatedStream(file.reserve(), "", data);
        file.flush();
        written = sink.bytes.size();
    }
    EXPECT_EQ(sink.bytes.size(), written);
    EXPECT_EQ(sink.bytes.find("startxref"), std::string::npos);
}

}  // namespace
}  // namespace quillet
