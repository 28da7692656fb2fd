/*
 * Reads and edits the number tree that maps pages to label dictionaries, and makes titles from
 * those labels. PageLabels speaks of pages from 1, while the keys of its NumberTree start at 0.
 * Tree operations walk the tree into a Walk, a flat list of nodes and sorted entries whose indexes
 * no longer hold once an array changes length. An edit first cuts repeated kids, then changes one
 * leaf, calls Shift wherever elements moved, and brings /Limits up to date. NumberingOf and
 * LabelTitle stand apart from the tree and deal with a single label.
 */
#include "document/pagelabel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "document/dict_entries.hpp"

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;
using engine::ObjStep;
using engine::Value;

namespace {

// Deeper trees are damaged files; no writer needs more levels for any count of keys.
constexpr int kMaxDepth = 64;

ObjKind KindOf(const ObjNode& node) {
    ObjKind kind = ObjKind::Null;
    node.Visit([&](ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

/// The node under `step` of `parent` when it is of kind `kind`, else null.
std::shared_ptr<ObjNode> NodeOfKind(const std::shared_ptr<ObjNode>& parent, const ObjStep& step, ObjKind kind) {
    const ZDL_Obj child = ObjNode::ChildOf(parent, step);
    auto node = child ? Resolve(child) : nullptr;
    return node && KindOf(*node) == kind ? node : nullptr;
}

/// Where element `index` of `array` is, without a handle for it.
engine::ObjAddress ElementOf(const ObjNode& array, size_t index) {
    auto address = array.Address();
    // A step with an empty key goes by its index into an array; a step such as {"Nums"} goes by
    // its key into a dictionary.
    address.steps.push_back({"", int(index)});
    return address;
}

/// The whole number at `index` of `array`, if that is what lies there.
std::optional<int64_t> WholeAt(const ObjNode& array, size_t index) {
    std::optional<int64_t> whole;
    array.Doc()->File().Visit(ElementOf(array, index), [&](ObjCursor& c) {
        if (c.Kind() != ObjKind::Number) return;
        const double n = c.Number();
        // The bound lies just below 2^53, up to which a double holds every whole number exactly,
        // so the cast is exact. 3.0 counts as the key 3, while 3.5 gives nothing.
        if (std::trunc(n) == n && std::fabs(n) < 9.0e15) whole = int64_t(n);
    });
    return whole;
}

size_t SizeOf(const ObjNode& node) {
    size_t size = 0;
    node.Visit([&](ObjCursor& c) { size = c.Size(); });
    return size;
}

// `index` is the place of the value, one after its key. Replacing keeps the array's length;
// inserting makes it one longer, and the caller must then call Shift.
void Store(ObjNode& array, size_t index, const TreeValue& value, bool replace) {
    if (const auto* plain = std::get_if<Value>(&value)) {
        if (!replace) return array.Visit([&](ObjCursor& c) { c.Insert(index, *plain); });
        return array.Doc()->File().Visit(ElementOf(array, index), [&](ObjCursor& c) { c.Replace(*plain); });
    }
    // The copy is made before the old value goes, which may be the very object copied.
    array.Visit(*std::get<std::shared_ptr<ObjNode>>(value), [&](ObjCursor& c, ObjCursor& source) {
        c.InsertCopy(index, source);
        // The copy went in at `index` and pushed the old value one place up, so that is the one to
        // erase.
        if (replace) c.EraseAt(index + 1);
    });
}

}  // namespace

// ---- Number trees

const NumberTree::Found* NumberTree::Walk::Find(int64_t key) const {
    // The binary search relies on Read having sorted the entries and removed double keys.
    auto at = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const auto& entry, int64_t k) { return entry.first < k; });
    return at != entries.end() && at->first == key ? &at->second : nullptr;
}

std::shared_ptr<ObjNode> NumberTree::Root() const {
    // MakeDict::No keeps reading free of side effects: a document without the tree gives null here
    // and an empty Walk in Read.
    const ZDL_Obj root = DictUnder(m_holder, m_key, MakeDict::No);
    return root ? Resolve(root) : nullptr;
}

NumberTree::Walk NumberTree::Read() const {
    Walk walk;
    if (auto root = Root()) {
        // The root's number is entered at the start, so a kid that points back to the root counts
        // as a repeat.
        std::set<int> seen = {root->Number()};
        ReadNode(root, -1, -1, 0, seen, walk);
    }
    // The sort has to be stable: of several entries with the same key, the one met first in the
    // walk then stands first and survives the erase.
    std::stable_sort(walk.entries.begin(), walk.entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    walk.entries.erase(std::unique(walk.entries.begin(), walk.entries.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       walk.entries.end());
    return walk;
}

void NumberTree::ReadNode(const std::shared_ptr<ObjNode>& dict, int parent, int kid_index, int depth,
                          std::set<int>& seen, Walk& walk) const {
    // The root has depth 0, so 65 levels pass and the next one throws. The limit also bounds the
    // recursion.
    if (depth > kMaxDepth) throw Error("The number tree /" + m_key + " is nested too deeply");
    Node node{dict, parent, kid_index, NodeOfKind(dict, {"Nums"}, ObjKind::Array),
              NodeOfKind(dict, {"Kids"}, ObjKind::Array)};
    // The index this node gets from the push_back below. Nodes are stored before their kids, so
    // the root is always 0 and a parent's index is lower than its kids'; Erase and FixLimits
    // depend on that.
    const int at = int(walk.nodes.size());
    if (node.nums) {
        const size_t size = SizeOf(*node.nums);
        // Keys and values alternate. A last key without a value is passed over: [0 a 5] gives the
        // key 0 only.
        for (size_t i = 0; i + 1 < size; i += 2) {
            // A pair whose key is not a whole number is no entry.
            if (auto key = WholeAt(*node.nums, i)) {
                node.keys.emplace_back(*key, i);
                walk.entries.push_back({*key, {at, i}});
            }
        }
    }
    walk.nodes.push_back(node);
    if (!node.kids) return;
    for (size_t i = 0, n = SizeOf(*node.kids); i < n; ++i) {
        auto kid = NodeOfKind(node.kids, {"", int(i)}, ObjKind::Dict);
        if (!kid) continue;
        // An object number seen before means a cycle or a kid shared by two parents. It is noted
        // and not entered again, which is what ends a cycle.
        if (kid->Number() > 0 && !seen.insert(kid->Number()).second) {
            walk.repeats.emplace_back(at, int(i));
        } else {
            ReadNode(kid, at, int(i), depth + 1, seen, walk);
        }
    }
}

std::vector<NumberTree::Entry> NumberTree::Entries() const {
    const Walk walk = Read();
    std::vector<Entry> entries;
    for (const auto& [key, found] : walk.entries) {
        const auto& nums = walk.nodes[size_t(found.node)].nums;
        // The value lies one place after its key.
        if (const ZDL_Obj value = ObjNode::ChildOf(nums, {"", int(found.index + 1)})) entries.push_back({key, value});
    }
    return entries;
}

// Reading merely passes over repeated kids, but before an edit they are cut from the document.
// Each node is then reached by one path, so a change to a leaf cannot show up in a second place.
NumberTree::Walk NumberTree::ReadToEdit() const {
    Walk walk = Read();
    if (walk.repeats.empty()) return walk;
    // Backwards, so that each erased index is still right; a leaf keeps no empty /Kids.
    for (auto at = walk.repeats.rbegin(); at != walk.repeats.rend(); ++at) {
        const Node& node = walk.nodes[size_t(at->first)];
        node.kids->Visit([&](ObjCursor& c) { c.EraseAt(size_t(at->second)); });
        node.kids->Shift(at->second, -1);
        if (node.nums && SizeOf(*node.kids) == 0) node.dict->Visit([](ObjCursor& c) { c.Erase("Kids"); });
    }
    // The erased kids have moved the indexes that the first walk recorded, so the tree is read
    // again.
    return Read();
}

// Gives the leaf and the place in its /Nums where a new key belongs. The key itself must not be in
// the tree yet.
NumberTree::Found NumberTree::PlaceFor(int64_t key, const Walk& walk) {
    if (walk.entries.empty()) {
        // An empty tree: the first node with /Nums, or the root made a leaf.
        for (size_t i = 0; i < walk.nodes.size(); ++i) {
            if (walk.nodes[i].nums) return {int(i), 0};
        }
        throw Error("The number tree has no leaf");
    }
    // The leaf of the key before it, or else of the key after it.
    auto after = std::upper_bound(walk.entries.begin(), walk.entries.end(), key,
                                  [](int64_t k, const auto& entry) { return k < entry.first; });
    const int leaf = after == walk.entries.begin() ? after->second.node : std::prev(after)->second.node;
    const Node& node = walk.nodes[size_t(leaf)];
    // Starts out behind the last pair and moves in front of the first greater key. With /Nums [0 a
    // 10 b], key 12 gets index 4 and key 5 gets index 2.
    size_t index = node.keys.empty() ? 0 : node.keys.back().second + 2;
    for (const auto& [k, i] : node.keys) {
        if (k > key) {
            index = i;
            break;
        }
    }
    return {leaf, index};
}

// Stores the value under the key, over an old one if there is one, and returns the handle of the
// value as it lies in the tree.
ZDL_Obj NumberTree::Put(int64_t key, const TreeValue& value) {
    // Called for its effect: it makes the root dictionary if there is none, so the walk has at
    // least one node and nodes.front() below is valid.
    DictUnder(m_holder, m_key, MakeDict::Indirect);
    Walk walk = ReadToEdit();
    if (walk.entries.empty() &&
        std::none_of(walk.nodes.begin(), walk.nodes.end(), [](const Node& n) { return n.nums != nullptr; })) {
        // Kids that hold no entry give way to a leaf.
        walk.nodes.front().dict->Visit([&](ObjCursor& c) {
            c.Erase("Kids");
            c.Put("Nums", Value::Array());
        });
        // The old walk still lists the dropped kids and knows no /Nums for the root.
        walk = Read();
    }
    if (const Found* found = walk.Find(key)) {
        const auto& nums = walk.nodes[size_t(found->node)].nums;
        // Only the value changes. The array keeps its length, so no Shift is needed here.
        Store(*nums, found->index + 1, value, true);
        FixLimits();  // kids that closed a cycle may have gone
        return ObjNode::ChildOf(nums, {"", int(found->index + 1)});
    }
    const Found place = PlaceFor(key, walk);
    const auto& nums = walk.nodes[size_t(place.node)].nums;
    nums->Visit([&](ObjCursor& c) { c.Insert(place.index, Value::Number(double(key))); });
    // Each insert is followed at once by its own Shift, so that handles to later elements are
    // moved along before the next change to the array.
    nums->Shift(int(place.index), 1);
    Store(*nums, place.index + 1, value, false);
    nums->Shift(int(place.index + 1), 1);
    FixLimits();
    return ObjNode::ChildOf(nums, {"", int(place.index + 1)});
}

bool NumberTree::Erase(int64_t key) {
    // Looks before ReadToEdit, which may change the document, so a missing key leaves everything
    // untouched.
    if (!Read().Find(key)) return false;
    const Walk walk = ReadToEdit();
    const Found* found = walk.Find(key);
    const Node& leaf = walk.nodes[size_t(found->node)];
    for (int i = 0; i < 2; ++i) {
        // The same index twice: once the key is gone, its value has moved into its place.
        leaf.nums->Visit([&](ObjCursor& c) { c.EraseAt(found->index); });
        leaf.nums->Shift(int(found->index), -1);
    }
    // A node left without entries or kids leaves its parent's /Kids; the root stays.
    for (int at = found->node; at > 0;) {
        const Node& node = walk.nodes[size_t(at)];
        // The climb ends at the first node that still holds something, since none of its parents
        // can be empty then.
        if ((node.nums && SizeOf(*node.nums) > 0) || (node.kids && SizeOf(*node.kids) > 0)) break;
        const Node& parent = walk.nodes[size_t(node.parent)];
        // kid_index is still right although it comes from the walk made before: on the way up each
        // parent loses one kid at most.
        parent.kids->Visit([&](ObjCursor& c) { c.EraseAt(size_t(node.kid_index)); });
        parent.kids->Shift(node.kid_index, -1);
        at = node.parent;
    }
    FixLimits();
    return true;
}

void NumberTree::FixLimits() const {
    const Walk walk = Read();
    // The smallest and greatest key in each node's subtree, empty where there is none.
    std::vector<std::optional<std::pair<int64_t, int64_t>>> limits(walk.nodes.size());
    // Kids come after their parents, so a backward pass sees every kid before its parent.
    for (size_t i = walk.nodes.size(); i-- > 0;) {
        const Node& node = walk.nodes[i];
        auto& range = limits[i];
        for (const auto& [key, index] : node.keys) {
            range = range ? std::pair{std::min(range->first, key), std::max(range->second, key)} : std::pair{key, key};
        }
        if (range && node.parent >= 0) {
            auto& up = limits[size_t(node.parent)];
            // Kids that span 0 to 4 and 10 to 20 give their parent 0 to 20.
            up = up ? std::pair{std::min(up->first, range->first), std::max(up->second, range->second)} : *range;
        }
    }
    for (size_t i = 0; i < walk.nodes.size(); ++i) {
        const Node& node = walk.nodes[i];
        bool has_limits = false;
        node.dict->Visit([&](ObjCursor& c) { has_limits = c.ChildAt({"Limits"}).has_value(); });
        // The root has no /Limits, but one that a writer left there is kept true.
        if (!limits[i] || (node.parent < 0 && !has_limits)) continue;
        const auto [low, high] = *limits[i];
        const auto limits_node = NodeOfKind(node.dict, {"Limits"}, ObjKind::Array);
        // Limits that are right already are not written again, so an edit touches only the nodes
        // whose range has changed.
        if (limits_node && SizeOf(*limits_node) == 2 && WholeAt(*limits_node, 0) == low &&
            WholeAt(*limits_node, 1) == high) {
            continue;
        }
        node.dict->Visit([&](ObjCursor& c) { c.Put("Limits", Value::Numbers({double(low), double(high)})); });
    }
}

// ---- Label dictionaries

namespace {

// Indexed by ZDL_PageLabelStyle in both directions, by StyleName and by NumberingOf, so the order
// must follow the values of the enum.
constexpr const char* kStyleNames[] = {"D", "R", "r", "A", "a"};

// Titles longer than this are refused rather than made: no reader shows them.
constexpr int64_t kMaxRepeats = 10000;

std::string Roman(int64_t n, bool upper) {
    static constexpr std::pair<int, const char*> kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    // n / 1000 is the number of leading m's, the only digit that can repeat without bound.
    if (n / 1000 > kMaxRepeats) throw Error("The number " + std::to_string(n) + " is too large for Roman numerals");
    std::string text;
    for (const auto& [value, digits] : kDigits) {
        // Takes the greatest value that still fits, as often as it fits. Pairs such as cm stand
        // before the smaller d, so 1994 becomes m, cm, xc, iv.
        for (; n >= value; n -= value) text += digits;
    }
    if (upper) std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(c - 'a' + 'A'); });
    return text;
}

std::string Letters(int64_t n, bool upper) {
    // A to Z, then AA to ZZ, AAA to ZZZ and so on.
    const int64_t repeats = (n - 1) / 26 + 1;
    if (repeats > kMaxRepeats) throw Error("The number " + std::to_string(n) + " is too large for letters");
    // One letter, repeated: 26 gives Z, 27 gives AA, and 28 gives BB, since (28 - 1) / 26 + 1 is 2
    // and (28 - 1) % 26 is 1.
    return std::string(size_t(repeats), char((upper ? 'A' : 'a') + (n - 1) % 26));
}

}  // namespace

const char* StyleName(ZDL_PageLabelStyle style) {
    // A label without numbers has no style name, which is a null pointer here and not an error.
    if (style == ZDL_PageLabelStyle_None) return nullptr;
    if (style < 0 || style > ZDL_PageLabelStyle_None) {
        throw Error("The page label style " + std::to_string(int(style)) + " is unknown");
    }
    return kStyleNames[style];
}

// Reads a label dictionary without throwing on bad entries: they clear `valid` and leave their
// field at its default, so a damaged label can still be shown while Set refuses it.
Numbering NumberingOf(ZDL_Obj dict) {
    if (KindOf(*Resolve(dict)) != ObjKind::Dict) throw Error("The label's object is not a dictionary");
    Numbering numbering;
    VisitEntry(dict, "S", [&](ObjCursor& c) {
        const std::string name = c.Kind() == ObjKind::Name ? c.Name() : "";
        const auto* found = std::find(std::begin(kStyleNames), std::end(kStyleNames), name);
        // The only place that assigns `valid` outright. /S therefore has to be read first, or a
        // good style would wipe out a fault found in another entry.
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
        // The range is tested before the cast. 0, a fraction, or a value that is not a number
        // makes the label invalid and leaves the start as it was.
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
    // Page 7 of a range that begins at page 5 with start 3 gets the number 3 + (7 - 5) = 5. The
    // sum is made in 64 bits, so a start near INT32_MAX does not overflow.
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
            // Without a numbering style the title is the prefix alone, the same on each page of
            // the range.
            return numbering.prefix;
    }
}

// ---- A document's labels

PageLabels::PageLabels(Document& document)
    : m_document(document),
      m_catalog(NodeOfKind(Resolve(ObjNode::HandleOf(document, 0)), {"Root"}, ObjKind::Dict)),
      m_tree(m_catalog, "PageLabels") {
    if (!m_catalog) throw Error("The document has no catalog");
}

// The entries that label pages of this document, in the order of their keys, which Of needs for
// its search.
std::vector<NumberTree::Entry> PageLabels::Ranges() const {
    const int64_t count = m_document.File().PageCount();
    std::vector<NumberTree::Entry> ranges;
    for (const auto& entry : m_tree.Entries()) {
        // A key beyond the last page numbers nothing; a value that is no dictionary is no label.
        if (entry.key >= 0 && entry.key < count && KindOf(*Resolve(entry.value)) == ObjKind::Dict) {
            ranges.push_back(entry);
        }
    }
    return ranges;
}

ZDL_PageLabel PageLabels::Of(int32_t page) const {
    const auto ranges = Ranges();
    // Finds the first range that begins after the page. The one before it, if there is one, holds
    // the page.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), int64_t(page) - 1,
                                  [](int64_t index, const auto& entry) { return index < entry.key; });
    const int count = m_document.File().PageCount();
    // A page outside the document, or one in front of the first range, has no label.
    if (page < 1 || page > count || after == ranges.begin()) return {nullptr, -1, -1};
    const auto& range = *std::prev(after);
    // The next range's key, counted from 0, equals this range's last page, counted from 1. With
    // keys 0 and 4 in a document of 10 pages, page 3 gets the range 1 to 4 and page 5 the range 5
    // to 10.
    return {range.value, int32_t(range.key + 1), after == ranges.end() ? count : int32_t(after->key)};
}

void PageLabels::PutDecimalAtFirstPage() {
    // An empty dictionary goes in first and is then filled through the handle that Put returns, so
    // the style lands in the stored one.
    const ZDL_Obj value = m_tree.Put(0, Value::Dict());
    Resolve(value)->Visit([](ObjCursor& c) { c.Put("S", Value::Name("D")); });
}

void PageLabels::Set(int32_t page, ZDL_Obj label) {
    const int count = m_document.File().PageCount();
    // This and the two checks after it come before the first change, so a refused label leaves the
    // tree as it was.
    if (page < 1 || page > count) {
        throw Error("The document has no page " + std::to_string(page) + " to label");
    }
    const auto node = Resolve(label);
    if (node->Doc().get() != &m_document) throw Error("The label belongs to another document");
    if (!NumberingOf(label).valid) throw Error("The label's dictionary has entries that no page label has");
    const auto entries = m_tree.Entries();
    const bool first_page_labelled =
        std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.key == 0; });
    // ISO 32000 wants a label for page index 0. Labelling page 5 of an unlabelled document
    // therefore also gives pages 1 to 4 plain decimal numbers.
    if (page > 1 && !first_page_labelled) PutDecimalAtFirstPage();
    m_tree.Put(page - 1, node);
}

void PageLabels::Remove(int32_t page) {
    const auto entries = m_tree.Entries();
    const bool found = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.key == page - 1; });
    if (page < 1 || !found) throw Error("No page label begins at page " + std::to_string(page));
    // While other labels remain, the first page cannot go without one, so its label is replaced by
    // plain decimal numbering instead of being erased.
    if (page == 1 && entries.size() > 1) return PutDecimalAtFirstPage();
    m_tree.Erase(page - 1);
    // With the last label gone the tree itself is dropped, so that no empty /PageLabels stays in
    // the catalog.
    if (m_tree.Entries().empty()) m_catalog->Visit([](ObjCursor& c) { c.Erase("PageLabels"); });
}

}  // namespace corvan
