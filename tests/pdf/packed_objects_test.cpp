// Objects packed into object streams, listed by cross-reference streams in sections: a
// reader finds every one, however many there are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/file_sink.h"
#include "pdf/pdf_file.h"
#include "support/command_output.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::commandOutput;
using testing::TempFolder;

// More objects than one cross-reference section holds, packed and plain mixed.
TEST(PackedObjects, EveryObjectOfEverySectionReadsBack) {
    TempFolder folder;
    const std::string path = folder.file("packed.pdf");
    std::vector<uint32_t> numbers;  // by i
    {
        FileSink sink(path, true);
        PdfFile file(sink);
        const uint32_t catalog = file.reserve();
        const uint32_t pages = file.reserve();
        file.object(pages, "<< /Type /Pages /Kids [] /Count 0 >>");
        constexpr int kObjects = 140000;
        uint32_t last = 0;
        for (int i = 0; i < kObjects; ++i) {
            last = file.reserve();
            numbers.push_back(last);
            const std::string body = "<< /N " + std::to_string(i) + " >>";
            if (i % 1000 == 0)
                file.object(last, body);
            else
                file.packedObject(last, body);
        }
        file.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R /Last " +
                                 std::to_string(last) + " 0 R >>");
        const uint32_t info = file.reserve();
        file.object(info, "<< /Title (packed) >>");
        file.finish(catalog, info);
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(sink.finish().ok());
    }
    EXPECT_EQ(commandOutput("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n");
    // The first, a middle and the last object, across the sections.
    for (const int n : {0, 1, 65533, 65534, 99999, 139999}) {
        EXPECT_EQ(
            commandOutput("qpdf --show-object=" + std::to_string(numbers[n]) + " '" + path + "'"),
            "<< /N " + std::to_string(n) + " >>\n")
            << n;
    }
    EXPECT_EQ(commandOutput("qpdf --show-xref '" + path + "' | grep -c ': compressed'"),
              "139860\n");  // all but every thousandth
}

}  // namespace
}  // namespace quillet
