/*
 * Turns a page selection and a settings dictionary into what a printer receives: a newly written
 * PDF of the pages and a map of job options under their IPP names. Settings are read through one
 * checking reader, so a value of the wrong type or out of range throws before a page is copied.
 * The chosen pages are copied into an empty file in printing order, and annotations are taken off
 * the copies, not off the source document. The file is then written to memory, so the result no
 * longer depends on either document.
 */
#include "printing/print_job.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "content/object_reading.hpp"
#include "corvan/printing.h"
#include "engine/import.hpp"
#include "engine/page_tree.hpp"

namespace corvan::printing {

namespace {

/// The entries of a settings dictionary, each read once and checked.
class Settings {
public:
    // A null handle leaves `m_node` empty. Has is then false for each key and the getters return
    // nothing, so null settings act like an empty dictionary.
    explicit Settings(ZDL_Obj settings) {
        if (!settings) return;
        m_node = Resolve(settings);
        if (content::KindAt(*m_node->Doc(), m_node->Address()) != engine::ObjKind::Dict)
            throw Error("The print settings are a dictionary");
    }

    // An absent key gives nullopt, which the caller can tell from a present false; a present value
    // of another type throws instead of passing as absent.
    std::optional<bool> Bool(const char* key) const {
        if (!Has(key)) return std::nullopt;
        const auto value = content::BoolAt(*m_node->Doc(), content::Below(*m_node, {{key}}));
        if (!value) throw Error(std::string("The print setting ") + key + " is a bool");
        return value;
    }
    std::optional<double> Number(const char* key) const {
        if (!Has(key)) return std::nullopt;
        const auto value = content::NumberAt(*m_node->Doc(), content::Below(*m_node, {{key}}));
        if (!value || !std::isfinite(*value)) throw Error(std::string("The print setting ") + key + " is a number");
        return value;
    }
    /// A whole number from `low` to `high`.
    std::optional<int> Code(const char* key, int low, int high) const {
        const auto value = Number(key);
        if (!value) return std::nullopt;
        // Both tests come before the cast: 2.5 is refused rather than cut to 2, and OptionsOf may
        // use the result as an array index.
        if (*value != std::trunc(*value) || *value < low || *value > high)
            throw Error(std::string("The print setting ") + key + " is a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
        return int(*value);
    }

private:
    bool Has(const char* key) const {
        return m_node && content::KindAt(*m_node->Doc(), content::Below(*m_node, {{key}})).has_value();
    }
    std::shared_ptr<ObjNode> m_node;
};

// With %g the text has at most six significant digits and no trailing zeros: 210.00 becomes 210,
// and 215.9 stays 215.9.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

/// The PWG media name of a paper size.
std::string MediaOf(const Settings& settings, int paper) {
    switch (paper) {
        case ZDL_PrintPaperSize_Letter:
            return "na_letter_8.5x11in";
        case ZDL_PrintPaperSize_Legal:
            return "na_legal_8.5x14in";
        case ZDL_PrintPaperSize_A4:
            return "iso_a4_210x297mm";
        case ZDL_PrintPaperSize_A3:
            return "iso_a3_297x420mm";
        case ZDL_PrintPaperSize_A5:
            return "iso_a5_148x210mm";
        default:
            break;
    }
    // A code without a case above is taken as a custom rectangle; the printer's default never gets
    // here, as OptionsOf filters it out. Absent corners count as 0, so X2 = 612 and Y2 = 792 alone
    // describe a sheet of 612 by 792 points.
    const double width = settings.Number("PaperSizeX2").value_or(0) - settings.Number("PaperSizeX1").value_or(0);
    const double height = settings.Number("PaperSizeY2").value_or(0) - settings.Number("PaperSizeY1").value_or(0);
    if (!(width > 0 && height > 0))
        throw Error("A custom paper size needs PaperSizeX2 above PaperSizeX1 and PaperSizeY2 above PaperSizeY1");
    constexpr double kMillimetresPerPoint = 25.4 / 72;
    // Rounded to hundredths of a millimetre: 612 by 792 points gives custom_page_215.9x279.4mm.
    return "custom_page_" + Decimal(std::round(width * kMillimetresPerPoint * 100) / 100) + "x" +
           Decimal(std::round(height * kMillimetresPerPoint * 100) / 100) + "mm";
}

/// The job options of the print service for the settings; each one asked for is sent, none is guessed.
std::map<std::string, std::string> OptionsOf(const Settings& settings) {
    std::map<std::string, std::string> options;
    if (const auto collate = settings.Bool("Collation"))
        options["multiple-document-handling"] =
            *collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies";
    // A count of 0 is accepted but sends no option, which leaves the number to the print service;
    // DPI below works the same way.
    if (const auto copies = settings.Code("CopyCount", 0, 9999); copies && *copies > 0)
        options["copies"] = std::to_string(*copies);
    if (const auto dpi = settings.Code("DPI", 0, 9600); dpi && *dpi > 0)
        options["printer-resolution"] = std::to_string(*dpi) + "dpi";
    if (const auto duplex = settings.Code("Duplexing", ZDL_PrintDuplex_Simplex, ZDL_PrintDuplex_FlipLongEdge)) {
        // The code is the index, so these texts must stay in the order of the duplex codes.
        static const char* const kSides[] = {"one-sided", "two-sided-short-edge", "two-sided-long-edge"};
        options["sides"] = kSides[*duplex];
    }
    const auto orientation =
        settings.Code("Orientation", ZDL_PrintOrientation_Portrait, ZDL_PrintOrientation_ReversePortrait);
    if (orientation) {
        // IPP numbers the orientations from 3 in the same order.
        options["orientation-requested"] = std::to_string(*orientation + 3);
    } else if (settings.Bool("AutoRotate") == false) {
        // Only a present false gets here, since an absent AutoRotate does not compare equal to
        // false. The setting is not looked at when an orientation is given.
        options["nopdfAutoRotate"] = "true";
    }
    if (const auto color = settings.Code("OutputColor", ZDL_PrintOutputColor_Color, ZDL_PrintOutputColor_Gray))
        options["print-color-mode"] = *color == ZDL_PrintOutputColor_Gray ? "monochrome" : "color";
    // IPP counts print-quality from 3 (draft) to 5 (high), hence the shift by 3.
    if (const auto quality = settings.Code("OutputQuality", ZDL_PrintQuality_Draft, ZDL_PrintQuality_High))
        options["print-quality"] = std::to_string(*quality + 3);
    if (const auto paper = settings.Code("PaperSize", ZDL_PrintPaperSize_PrinterDefault, ZDL_PrintPaperSize_Custom);
        paper && *paper != ZDL_PrintPaperSize_PrinterDefault)
        options["media"] = MediaOf(settings, *paper);
    if (const auto scale = settings.Code("ScaleType", ZDL_PrintScaleType_Custom, ZDL_PrintScaleType_ShrinkToFit)) {
        if (*scale == ZDL_PrintScaleType_Custom) {
            // ScaleValue is a factor and the option a percentage: 0.75 is sent as 75. A missing
            // ScaleValue counts as 0 and so throws.
            const double value = settings.Number("ScaleValue").value_or(0);
            if (!(value > 0 && value <= 10)) throw Error("A custom scale needs ScaleValue above 0 and at most 10");
            options["print-scaling"] = "none";
            options["scaling"] = Decimal(std::round(value * 100));
        } else {
            static const char* const kScaling[] = {"none", "fit", "auto-fit"};
            options["print-scaling"] = kScaling[*scale];
        }
    }
    if (settings.Bool("AutoCenter") == true) options["position"] = "center";
    return options;
}

}  // namespace

// `pages` may hold a page more than once and in any order; both are kept in the result.
PrintJob MakePrintJob(Document& document, const std::vector<int>& pages, ZDL_Obj settings_object) {
    const Settings settings(settings_object);
    PrintJob job;
    job.options = OptionsOf(settings);
    // Read before the copying starts, so a bad value costs no work. When absent, annotations are
    // printed.
    const int content =
        settings.Code("PrintContent", ZDL_PrintContent_DocumentAndAnnotations, ZDL_PrintContent_DocumentOnly)
            .value_or(ZDL_PrintContent_DocumentAndAnnotations);
    auto& source = document.File();
    std::vector<int> numbers;
    const int count = source.PageCount();
    if (pages.empty()) {
        for (int i = 0; i < count; ++i) numbers.push_back(source.PageObjectNumber(i));
    } else {
        // The caller counts pages from 1, PageObjectNumber from 0.
        for (int page : pages) numbers.push_back(source.PageObjectNumber(page - 1));
    }
    if (numbers.empty()) throw Error("The document has no pages to print");
    auto printed = engine::PdfFile::Empty();
    // What the pages share is copied once; a page printed again is a second page dictionary over the same things.
    std::vector<int> unique;
    // The order of first appearance is kept: pages with the object numbers 7, 9, 7 give 7, 9.
    // CopyPages answers in the same order, which the pairing by index below relies on.
    for (int number : numbers)
        if (std::find(unique.begin(), unique.end(), number) == unique.end()) unique.push_back(number);
    const auto first_copies = engine::CopyPages(*printed, source, unique, false);
    std::map<int, int> copy_of;
    for (size_t i = 0; i < unique.size(); ++i) copy_of[unique[i]] = first_copies[i];
    std::vector<int> copies;
    std::set<int> placed;
    for (int number : numbers) {
        const int copy = copy_of.at(number);
        // The insertion succeeds the first time a copy is placed. For 7, 9, 7 the third place
        // finds its copy already used and gets a new page dictionary, copied within `printed`,
        // because each place in the page tree needs one of its own.
        copies.push_back(placed.insert(copy).second ? copy
                                                    : engine::CopyPages(*printed, *printed, {copy}, false).at(0));
    }
    for (int copy : copies) {
        if (content == ZDL_PrintContent_DocumentOnly)
            printed->Visit({copy, {}}, [](engine::ObjCursor& c) { c.Erase("Annots"); });
        // Inserting at the current page count appends, so the printed order is that of `copies`.
        engine::InsertPage(*printed, printed->PageCount(), copy);
    }
    engine::WriteOptions write;
    // Erasing Annots only cuts the link from the page; the annotation objects remain in the file
    // until the writer leaves out what nothing uses.
    write.remove_unused = true;
    job.pdf = printed->Write(write);
    return job;
}

}  // namespace corvan::printing
