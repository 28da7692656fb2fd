/*
 * Reads and edits the page labels of a document, which the catalog keeps in a number tree under
 * PageLabels. Each entry starts a range of pages that runs to the next entry, and its dictionary
 * is decoded into a Numbering from which LabelTitle builds the text shown for a page. Tree keys
 * count pages from 0 while the public page numbers count from 1, so the methods convert between
 * them at their edges. Edits keep an entry for the first page as long as there are labels at all.
 */
#include "pdfdoc/pagelabel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/trees.hpp"
#include "objects/dict_entries.hpp"
#include "objects/trees.hpp"

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;
using engine::TreeKind;
using engine::Value;

namespace {

ObjKind KindOf(ZDL_Obj obj) {
    ObjKind kind = ObjKind::Null;
    Resolve(obj)->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

// The order must be that of the ZDL_PageLabelStyle enumerators, because StyleName and NumberingOf
// convert between the two by index.
constexpr const char* kStyleNames[] = {"D", "R", "r", "A", "a"};

// Titles longer than this are refused rather than made: no reader shows them.
constexpr int64_t kMaxRepeats = 10000;

std::string Roman(int64_t n, bool upper) {
    static constexpr std::pair<int, const char*> kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    // Each thousand adds one "m", so this bounds the length of the text: 10000999 still passes and
    // 10001000 is refused.
    if (n / 1000 > kMaxRepeats) throw Error("The number " + std::to_string(n) + " is too large for Roman numerals");
    std::string text;
    // Takes the largest value that fits, over and over. The table runs downwards and holds the
    // subtractive pairs, so 1994 goes through m, cm, xc and iv to "mcmxciv".
    for (const auto& [value, digits] : kDigits) {
        for (; n >= value; n -= value) text += digits;
    }
    if (upper) std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(c - 'a' + 'A'); });
    return text;
}

std::string Letters(int64_t n, bool upper) {
    // A to Z, then AA to ZZ, AAA to ZZZ and so on.
    const int64_t repeats = (n - 1) / 26 + 1;
    // The number is shifted by one so that 26 stays in the first round: 25 / 26 + 1 is one letter,
    // and 25 % 26 picks Z. For 28, 27 / 26 + 1 gives two letters and 27 % 26 picks B, hence "BB".
    // It needs n to be at least 1.
    if (repeats > kMaxRepeats) throw Error("The number " + std::to_string(n) + " is too large for letters");
    return std::string(size_t(repeats), char((upper ? 'A' : 'a') + (n - 1) % 26));
}

}  // namespace

// ---- Label dictionaries

const char* StyleName(ZDL_PageLabelStyle style) {
    if (style == ZDL_PageLabelStyle_None) return nullptr;
    // The style may come from a C caller as any integer, so it is checked before it indexes the
    // table.
    if (style < 0 || style > ZDL_PageLabelStyle_None) {
        throw Error("The page label style " + std::to_string(int(style)) + " is unknown");
    }
    return kStyleNames[style];
}

// Missing entries keep the defaults of Numbering. A wrong entry clears `valid` but does not stop
// the reading, so the other entries are still decoded; Set is what refuses an invalid dictionary.
Numbering NumberingOf(ZDL_Obj dict) {
    if (KindOf(dict) != ObjKind::Dict) throw Error("The label's object is not a dictionary");
    Numbering numbering;
    VisitEntry(dict, "S", [&](ObjCursor& c) {
        // An S that is not a name is treated as an empty one, which is in no style list and so
        // makes the label invalid.
        const std::string name = c.Kind() == ObjKind::Name ? c.Name() : "";
        const auto* found = std::find(std::begin(kStyleNames), std::end(kStyleNames), name);
        numbering.valid = found != std::end(kStyleNames);
        if (numbering.valid) numbering.style = ZDL_PageLabelStyle(found - std::begin(kStyleNames));
    });
    VisitEntry(dict, "P", [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::String) {
            numbering.prefix = c.Text();
        } else {
            numbering.valid = false;
        }
    });
    VisitEntry(dict, "St", [&](ObjCursor& c) {
        const double n = c.Kind() == ObjKind::Number ? c.Number() : 0;
        // The start must be a whole number from 1 to INT32_MAX; 0 and 2.5 are both refused.
        // Anything but a number counts as 0 and fails the same way.
        if (n >= 1 && n <= INT32_MAX && std::trunc(n) == n) {
            numbering.start = int32_t(n);
        } else {
            numbering.valid = false;
        }
    });
    VisitEntry(dict, "Type", [&](ObjCursor& c) {
        if (c.Kind() != ObjKind::Name || c.Name() != "PageLabel") numbering.valid = false;
    });
    return numbering;
}

std::string LabelTitle(const Numbering& numbering, int64_t first_page, int64_t page_num) {
    // Computed in 64 bits, because a start near INT32_MAX plus a page offset would overflow 32. A
    // range that begins at page 3 with start 5 gives page 6 the number 5 + (6 - 3) = 8.
    const int64_t n = numbering.start + (page_num - first_page);
    switch (numbering.style) {
        case ZDL_PageLabelStyle_Decimal:
            return numbering.prefix + std::to_string(n);
        case ZDL_PageLabelStyle_RomanUppercase:
        case ZDL_PageLabelStyle_RomanLowercase:
            return numbering.prefix + Roman(n, numbering.style == ZDL_PageLabelStyle_RomanUppercase);
        case ZDL_PageLabelStyle_AlphaUppercase:
        case ZDL_PageLabelStyle_AlphaLowercase:
            return numbering.prefix + Letters(n, numbering.style == ZDL_PageLabelStyle_AlphaUppercase);
        default:
            return numbering.prefix;
    }
}

// ---- A document's labels

PageLabels::PageLabels(Document& document)
    : m_document(document), m_catalog([&]() -> std::shared_ptr<ObjNode> {
          // Looked up while the members are initialised, so a PageLabels without a catalog cannot
          // exist.
          const ZDL_Obj catalog = DictUnder(Resolve(ObjNode::HandleOf(document, 0)), "Root", MakeDict::No);
          if (!catalog) throw Error("The document has no catalog");
          return Resolve(catalog);
      }()) {}

std::shared_ptr<ObjNode> PageLabels::Root() const {
    const ZDL_Obj root = DictUnder(m_catalog, "PageLabels", MakeDict::No);
    return root ? Resolve(root) : nullptr;
}

std::vector<PageLabels::Entry> PageLabels::Entries() const {
    const auto root = Root();
    if (!root) return {};
    std::vector<Entry> entries;
    // The check for repeated keys looks only at the last entry kept, so it relies on equal keys
    // standing next to each other in the tree's order.
    for (const auto& entry : engine::TreeEntries(m_document.File(), root->Address(), TreeKind::Numbers)) {
        // Of two entries with one key, a reader takes the first.
        if (!entries.empty() && entries.back().key == entry.key.number) continue;
        if (const ZDL_Obj value = HandleAt(m_document, entry.value)) entries.push_back({entry.key.number, value});
    }
    return entries;
}

std::vector<PageLabels::Entry> PageLabels::Ranges() const {
    const int64_t count = m_document.File().PageCount();
    std::vector<Entry> ranges;
    for (const Entry& entry : Entries()) {
        // A key beyond the last page numbers nothing; a value that is no dictionary is no label.
        if (entry.key >= 0 && entry.key < count && KindOf(entry.value) == ObjKind::Dict) ranges.push_back(entry);
    }
    return ranges;
}

ZDL_PageLabel PageLabels::Of(int32_t page) const {
    const auto ranges = Ranges();
    // Finds the first range that starts after the page, so the one before it covers the page. This
    // needs the ranges in rising key order.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), int64_t(page) - 1,
                                  [](int64_t index, const Entry& entry) { return index < entry.key; });
    const int count = m_document.File().PageCount();
    if (page < 1 || page > count || after == ranges.begin()) return {nullptr, -1, -1};
    const Entry& range = *std::prev(after);
    // The next range's 0-based key equals the 1-based number of the page before it. With keys 0
    // and 4, page 3 lies in the range from page 1 to page 4, and page 5 in the one from page 5 to
    // the last page.
    return {range.value, int32_t(range.key + 1), after == ranges.end() ? count : int32_t(after->key)};
}

void PageLabels::Put(int64_t key, const ObjNode& value) {
    const auto root = Resolve(DictUnder(m_catalog, "PageLabels", MakeDict::Indirect));
    Follow(m_document, engine::TreePut(m_document.File(), root->Address(), TreeKind::Numbers, {{}, key},
                                       m_document.File(), value.Address()));
}

// PDF requires the tree to have an entry for the first page; this gives it plain decimal
// numbering, the same as pages show without labels.
void PageLabels::PutDecimalAtFirstPage() {
    const int number = m_document.File().CreateObject(Value::Dict());
    const ZDL_Obj decimal = ObjNode::HandleOf(m_document, number);
    PutEntry(decimal, "S", Value::Name("D"));
    Put(0, *Resolve(decimal));
}

void PageLabels::Set(int32_t page, ZDL_Obj label) {
    const int count = m_document.File().PageCount();
    if (page < 1 || page > count) throw Error("The document has no page " + std::to_string(page) + " to label");
    const auto node = Resolve(label);
    // All the checks come before the first write, so a refused label leaves the tree unchanged.
    if (node->Doc().get() != &m_document) throw Error("The label belongs to another document");
    if (!NumberingOf(label).valid) throw Error("The label's dictionary has entries that no page label has");
    const auto entries = Entries();
    const bool first_page_labelled =
        std::any_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.key == 0; });
    // On an unlabelled document, a label set at page 5 first gets a decimal entry at key 0, so
    // pages 1 to 4 keep the titles "1" to "4".
    if (page > 1 && !first_page_labelled) PutDecimalAtFirstPage();
    Put(page - 1, *node);
}

void PageLabels::Remove(int32_t page) {
    const auto entries = Entries();
    // Searches Entries and not Ranges, so a label that starts beyond the last page can be removed
    // too.
    const bool found = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == page - 1; });
    if (page < 1 || !found) throw Error("No page label begins at page " + std::to_string(page));
    // While other labels remain, the first page's entry is replaced by a decimal one instead of
    // erased, because the tree must keep key 0.
    if (page == 1 && entries.size() > 1) return PutDecimalAtFirstPage();
    Follow(m_document, engine::TreeErase(m_document.File(), Root()->Address(), TreeKind::Numbers, {{}, page - 1}));
    // Once the last label is gone, the empty tree is dropped from the catalog as well.
    if (Entries().empty()) m_catalog->Visit([](ObjCursor& c) { c.Erase("PageLabels"); });
}

}  // namespace corvan
