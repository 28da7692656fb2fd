// Copies the first page of each file of the corpus element by element onto a new page of the same document, and
// compares the drawings of the two.
#include <gtest/gtest.h>

#include "calls.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "corvan/content.h"
#include "corvan/document.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/rendering.h"

namespace {

namespace fs = std::filesystem;

/// The corpus: $CORVAN_CORPUS, or the shared folder beside the work tree, seen from the test's folder in the build.
fs::path CorpusFolder() {
    if (const char* path = std::getenv("CORVAN_CORPUS")) return path;
    return fs::path("../../../../../shared/corpus");
}

/// A throwing form of the checks, for the steps of one file.
void Must(ZDL_Exception error) {
    if (const std::string text = ErrorOf(error); !text.empty()) throw std::runtime_error(text);
}

std::vector<uint8_t> Draw(ZDL_Page page, int& width, int& height) {
    ZDL_Rect crop{};
    Must(ZDL_PageGetCropBox(page, &crop));
    double w = 0, h = 0;
    ZDL_Matrix2D matrix{};
    ZDL_PageRotate rotation{};
    Must(ZDL_PageGetPageInfo(page, true, true, ZDL_PageRotate_0, &w, &h, &matrix, &rotation));
    const double scale = std::min(1.0, 300 / std::max({w, h, 1.0}));
    width = std::max(1, int(std::ceil(w * scale)));
    height = std::max(1, int(std::ceil(h * scale)));
    const ZDL_Matrix2D device{matrix.m_a * scale, matrix.m_b * scale, matrix.m_c * scale,
                              matrix.m_d * scale, matrix.m_h * scale, matrix.m_v * scale};
    ZDL_PDFRasterizer rasterizer = nullptr;
    Must(ZDL_PDFRasterizerCreate(ZDL_RasterizerType_BuiltIn, &rasterizer));
    Must(ZDL_PDFRasterizerSetDrawAnnotations(rasterizer, false));
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xFF);
    const ZDL_Exception drawn = ZDL_PDFRasterizerRasterizeToMemory(
        rasterizer, page, pixels.data(), width, height, width * 4, 4, true, &device, nullptr, nullptr, nullptr);
    ZDL_PDFRasterizerDestroy(rasterizer);
    Must(drawn);
    return pixels;
}

/// A new last page of `doc` with the boxes and rotation of `source`, and resources of its own.
ZDL_Page NewPageLike(ZDL_PDFDoc doc, ZDL_Page source) {
    ZDL_Obj root = nullptr, pages = nullptr, kids = nullptr, count = nullptr, page = nullptr, unused = nullptr;
    Must(ZDL_PDFDocGetRoot(doc, &root));
    Must(ZDL_ObjFindObj(root, "Pages", &pages));
    Must(ZDL_ObjFindObj(pages, "Kids", &kids));
    Must(ZDL_ObjFindObj(pages, "Count", &count));
    Must(ZDL_PDFDocCreateIndirectDict(doc, &page));
    Must(ZDL_ObjPutName(page, "Type", "Page", &unused));
    Must(ZDL_ObjPut(page, "Parent", pages, &unused));
    ZDL_Rect media{}, crop{};
    Must(ZDL_PageGetMediaBox(source, &media));
    Must(ZDL_PageGetCropBox(source, &crop));
    Must(ZDL_ObjPutRect(page, "MediaBox", media.x1, media.y1, media.x2, media.y2, &unused));
    Must(ZDL_ObjPutRect(page, "CropBox", crop.x1, crop.y1, crop.x2, crop.y2, &unused));
    ZDL_PageRotate rotation{};
    Must(ZDL_PageGetRotation(source, &rotation));
    Must(ZDL_ObjPutNumber(page, "Rotate", 90.0 * int(rotation), &unused));
    Must(ZDL_ObjPutDict(page, "Resources", &unused));
    Must(ZDL_ObjPushBack(kids, page, &unused));
    double pages_count = 0;
    Must(ZDL_ObjGetNumber(count, &pages_count));
    Must(ZDL_ObjSetNumber(count, pages_count + 1));
    ZDL_Page result = nullptr;
    Must(ZDL_PDFDocGetPage(doc, uint32_t(pages_count + 1), &result));
    return result;
}

void Copy(ZDL_Page from, ZDL_Page to) {
    ZDL_ElementReader reader = nullptr;
    ZDL_ElementWriter writer = nullptr;
    Must(ZDL_ElementReaderCreate(&reader));
    Must(ZDL_ElementWriterCreate(&writer));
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
        if (!element) break;
        Must(ZDL_ElementWriterWriteElement(writer, element));
    }
    ZDL_Obj stream = nullptr;
    Must(ZDL_ElementWriterEnd(writer, &stream));
}

/// The share of pixels whose colour differs by more than a little.
double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
        differing += most > 48;
    }
    return double(differing) / double(a.size() / 4);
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
    std::sort(files.begin(), files.end());
    size_t drawn = 0, same = 0;
    std::vector<Outcome> misses;
    const bool verbose = std::getenv("CORVAN_CORPUS_VERBOSE") != nullptr;
    for (const fs::path& file : files) {
        if (verbose) std::cerr << file.filename().string() << std::endl;
        ZDL_PDFDoc doc = nullptr;
        std::vector<uint8_t> source;
        int width = 0, height = 0;
        ZDL_Page page = nullptr;
        // A file that cannot be opened or drawn does not count.
        if (!ErrorOf(ZDL_PDFDocCreateFromFilePath(file.c_str(), &doc)).empty()) continue;
        try {
            int32_t pages = 0;
            Must(ZDL_PDFDocGetPageCount(doc, &pages));
            if (pages < 1) throw std::runtime_error("no page");
            Must(ZDL_PDFDocGetPage(doc, 1, &page));
            source = Draw(page, width, height);
        } catch (const std::exception&) {
            ZDL_PDFDocDestroy(doc);
            continue;
        }
        ++drawn;
        std::string miss;
        try {
            ZDL_Page copy = NewPageLike(doc, page);
            Copy(page, copy);
            int copy_width = 0, copy_height = 0;
            const auto copied = Draw(copy, copy_width, copy_height);
            const double share = copy_width == width && copy_height == height ? Difference(source, copied) : 1;
            if (const char* keep = std::getenv("CORVAN_CORPUS_SAVE"))
                Must(ZDL_PDFDocSave(doc, (fs::path(keep) / file.filename()).c_str(), 0));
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
    const double share = drawn ? double(same) / double(drawn) : 1;
    std::cout << "Copied pages that draw the same: " << same << " of " << drawn << " (" << share * 100 << " %)\n";
    EXPECT_GE(share, 0.9);
}

}  // namespace
