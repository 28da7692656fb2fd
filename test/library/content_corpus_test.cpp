// Copies the first page of each file of the corpus element by element onto a new page of the same document, and
// compares the drawings of the two.
#include <gtest/gtest.h>

#include "calls.hpp"
#include "content_pages.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "corvan/content.h"

namespace {

namespace fs = std::filesystem;

/// The corpus: $CORVAN_CORPUS, or the shared folder beside the work tree, seen from the test's folder in the build.
fs::path CorpusFolder() {
    if (const char* path = std::getenv("CORVAN_CORPUS")) return path;
    return fs::path("../../../../../shared/corpus");
}

using content_pages::Must;

// Reads and writes in step: an element goes to the writer before the reader moves on to the next.
// The first failing call throws through Must and leaves the target page as far as it got.
void Copy(ZDL_Page from, ZDL_Page to) {
    ZDL_ElementReader reader = nullptr;
    ZDL_ElementWriter writer = nullptr;
    Must(ZDL_ElementReaderCreate(&reader));
    Must(ZDL_ElementWriterCreate(&writer));
    // Must throws, so from here on the handles are freed by a destructor, on an error as well as
    // at the normal end.
    struct Owners {
        ZDL_ElementReader r;
        ZDL_ElementWriter w;
        ~Owners() {
            ZDL_ElementReaderDestroy(r);
            ZDL_ElementWriterDestroy(w);
        }
    } owners{reader, writer};
    Must(ZDL_ElementReaderBeginOnPage(reader, from, nullptr));
    Must(ZDL_ElementWriterBeginOnPage(writer, to, ZDL_WriterPlacement_Overlay, false, true, nullptr));
    for (;;) {
        ZDL_Element element = nullptr;
        Must(ZDL_ElementReaderNext(reader, &element));
        // A null element without an error marks the end of the page.
        if (!element) break;
        Must(ZDL_ElementWriterWriteElement(writer, element));
    }
    ZDL_Obj stream = nullptr;
    Must(ZDL_ElementWriterEnd(writer, &stream));
}

struct Outcome {
    std::string file;
    std::string miss;  // empty when the copy draws the same
};

TEST(ContentCorpus, CopiedFirstPagesDrawTheSame) {
    const fs::path folder = CorpusFolder();
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pdf") files.push_back(entry.path());
    // A directory is walked in no fixed order; sorting keeps the list of misses comparable between
    // runs.
    std::sort(files.begin(), files.end());
    size_t drawn = 0, same = 0;
    std::vector<Outcome> misses;
    const bool verbose = std::getenv("CORVAN_CORPUS_VERBOSE") != nullptr;
    for (const fs::path& file : files) {
        // The name is flushed before the file is opened, so after a crash the last name printed is
        // the file at work.
        if (verbose) std::cerr << file.filename().string() << std::endl;
        ZDL_PDFDoc doc = nullptr;
        content_pages::Drawing source;
        ZDL_Page page = nullptr;
        // A file that cannot be opened or drawn does not count.
        if (!ErrorOf(ZDL_PDFDocCreateFromFilePath(file.c_str(), &doc)).empty()) continue;
        try {
            int32_t pages = 0;
            Must(ZDL_PDFDocGetPageCount(doc, &pages));
            if (pages < 1) throw std::runtime_error("no page");
            Must(ZDL_PDFDocGetPage(doc, 1, &page));
            // Drawn before the document gets its new page, so the reference is the file as it
            // came.
            source = content_pages::Draw(page);
        } catch (const std::exception&) {
            ZDL_PDFDocDestroy(doc);
            continue;
        }
        // From here on the file counts: an exception below becomes a miss, where one above only
        // skipped the file.
        ++drawn;
        std::string miss;
        try {
            ZDL_Page copy = content_pages::NewPageLike(doc, page);
            Copy(page, copy);
            const double share = content_pages::Difference(source, content_pages::Draw(copy));
            // Saves matching and differing copies alike, for looking at them by eye; a failed save
            // is a miss too.
            if (const char* keep = std::getenv("CORVAN_CORPUS_SAVE"))
                Must(ZDL_PDFDocSave(doc, (fs::path(keep) / file.filename()).c_str(), 0));
            // In a drawing of 300 x 200, which is 60000 pixels, 120 differing ones still pass and
            // 121 do not. Drawings of different sizes give 1, reported as 100 %.
            if (share > 0.002) miss = "draws differently (" + std::to_string(share * 100) + " % of the pixels)";
        } catch (const std::exception& error) {
            miss = error.what();
        }
        ZDL_PDFDocDestroy(doc);
        if (miss.empty()) {
            ++same;
        } else {
            misses.push_back({file.filename().string(), miss});
        }
    }
    for (const auto& outcome : misses) std::cout << "  miss: " << outcome.file << ": " << outcome.miss << "\n";
    // With no file drawn the share is 1, which also avoids dividing by zero.
    const double share = drawn ? double(same) / double(drawn) : 1;
    std::cout << "Copied pages that draw the same: " << same << " of " << drawn << " (" << share * 100 << " %)\n";
    // Of 100 drawn files, 3 may miss; a fourth fails the test.
    EXPECT_GE(share, 0.97) << "copies that draw the same, of the files that draw at all";
}

}  // namespace
