/*
 * Checks the library's name and number trees by changing them through the API and then reading the
 * saved file with qpdf, so the library does not vouch for its own output. `ReadBack` walks the
 * saved tree, collects the keys in leaf order and notes each /Limits that does not fit them. Most
 * name tree tests start from the three-level tree that the fixture opens; the others build trees
 * for growth, cycles and integer keys. Handles and iterators are tested across changes too, since
 * they must stay usable while entries move or vanish.
 */
#include <nlohmann/json.hpp>

#include "corvan/objects.h"
#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

using calls::ErrorOf;
using calls::Find;
using calls::Object;
using calls::Ok;
using nlohmann::json;

/// A name tree of three levels under /Dests: the root 5, an intermediate node 6 over the leaves 8 and 9, and the
/// leaf 7.
std::string ThreeLevels() {
    // Objects are numbered by their place in this list, so inserting one shifts all references
    // after it. The gaps between the keys are used by the tests: b lies inside leaf 8, g between
    // node 6 and leaf 7. The value of m is an object of its own, while that of z is a string
    // stored directly in the leaf.
    return fixtures::Pdf({
        "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 5 0 R >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        fixtures::Stream("", ""),
        "<< /Kids [6 0 R 7 0 R] >>",
        "<< /Limits [(a) (f)] /Kids [8 0 R 9 0 R] >>",
        "<< /Limits [(m) (z)] /Names [(m) 10 0 R (z) (zed)] >>",
        "<< /Limits [(a) (c)] /Names [(a) (A) (c) (C)] >>",
        "<< /Limits [(e) (f)] /Names [(e) (E) (f) (F)] >>",
        "<< /Marker 10 >>",
    });
}

// The result points into `key` and owns nothing. A temporary string lives until the end of the
// full expression, so `Key("a")` may be used inside a call but not be kept for a later one.
ZDL_RawString Key(const std::string& key) {
    return {key.data(), key.size()};
}

/// A tree as qpdf reads it from saved bytes: its keys in the order of its leaves, each node's /Limits checked
/// against what lies under it.
class ReadBack {
public:
    // `root` is a reference as qpdf writes it, such as "5 0 R", and `leaf_key` is Names or Nums
    // without the slash.
    ReadBack(const std::string& bytes, const std::string& root, const std::string& leaf_key)
        : m_leaf_key("/" + leaf_key) {
        const auto shown = calls::Qpdf(bytes, "--json --json-key=qpdf");
        // Skips whatever was printed before the JSON begins, such as a warning.
        const json all = json::parse(shown.text.substr(shown.text.find('{')));
        // The second element of the "qpdf" array holds the objects, under keys such as "obj:5 0
        // R".
        m_objects = all["qpdf"][1];
        Walk(root, true, 0);
    }
    std::vector<std::string> keys;
    // One sentence for each broken node, so a failed comparison with an empty list prints what is
    // wrong.
    std::vector<std::string> faults;
    // `leaves` counts every node that has the leaf key, an empty one included, which is how a leaf
    // left behind after an erase shows up.
    int leaves = 0, largest_leaf = 0;

private:
    // qpdf puts a two-character mark before a string, so "u:abc" becomes "abc". Numbers are turned
    // into decimal text, which lets name and number trees share one list type.
    static std::string KeyText(const json& key) {
        if (key.is_number()) return std::to_string(key.get<long long>());
        return key.get<std::string>().substr(2);
    }
    /// The first and last key under the node.
    std::pair<std::string, std::string> Walk(const std::string& ref, bool root, int depth) {
        const json node = m_objects["obj:" + ref]["value"];
        std::pair<std::string, std::string> range;
        // Everything added to `keys` after this point lies under the node, so `keys[before]` and
        // `keys.back()` are its first and last key without any sorting.
        const size_t before = keys.size();
        if (node.contains(m_leaf_key)) {
            const json& entries = node[m_leaf_key];
            // A leaf's array alternates key and value, hence the step of two.
            for (size_t i = 0; i + 1 < entries.size(); i += 2) keys.push_back(KeyText(entries[i]));
            ++leaves;
            largest_leaf = std::max(largest_leaf, int(entries.size() / 2));
        }
        // The depth bound makes the walk end even if the saved nodes form a cycle.
        if (node.contains("/Kids") && depth < 10) {
            for (const json& kid : node["/Kids"]) Walk(kid.get<std::string>(), false, depth + 1);
        }
        if (keys.size() > before) range = {keys[before], keys.back()};
        // The root must not have /Limits, and other nodes must have the exact range of their keys.
        // A node with no keys under it is not checked, since it has no range.
        if (root && node.contains("/Limits")) faults.push_back("the root has /Limits");
        if (!root && keys.size() > before) {
            const json& limits = node["/Limits"];
            if (!limits.is_array() || KeyText(limits[0]) != range.first || KeyText(limits[1]) != range.second) {
                faults.push_back(ref + " has /Limits " + limits.dump() + " over " + range.first + ".." + range.second);
            }
        }
        return range;
    }
    std::string m_leaf_key;
    json m_objects;
};

class NameTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = calls::Open(ThreeLevels());
        Ok(ZDL_NameTreeFind(doc, "Dests", &tree));
    }
    void TearDown() override { Ok(ZDL_PDFDocDestroy(doc)); }
    // The dummy 1 is a mark that is not meant to be followed: a null result then proves that the
    // library wrote it, and was not just left from the start.
    ZDL_Obj Value(const std::string& key) {
        ZDL_Obj value = reinterpret_cast<ZDL_Obj>(1);
        Ok(ZDL_NameTreeGetValue(tree, Key(key), &value));
        return value;
    }
    // The value is created as an object of the same document before the tree refers to it. Tests
    // tell a replaced entry by its number.
    void Put(const std::string& key, double number) {
        ZDL_Obj value = nullptr;
        Ok(ZDL_SDFDocCreateIndirectNumber(doc, number, &value));
        Ok(ZDL_NameTreePut(tree, Key(key), value));
    }
    ZDL_SDFDoc doc = nullptr;
    ZDL_NameTree tree = nullptr;
};

TEST_F(NameTreeTest, FindsKeysOnEveryLevel) {
    bool valid = false;
    Ok(ZDL_NameTreeIsValid(tree, &valid));
    EXPECT_TRUE(valid);
    const struct {
        const char* key;
        bool present;
    } cases[] = {{"a", true}, {"c", true},  {"e", true},  {"f", true}, {"m", true},
                 {"z", true}, {"b", false}, {"g", false}, {"", false}, {"zz", false}};
    for (const auto& c : cases) EXPECT_EQ(Value(c.key) != nullptr, c.present) << c.key;
    EXPECT_EQ(calls::NumberOf(Find(Value("m"), "Marker")), 10);
    ZDL_NameTree missing = nullptr;
    // Looking for a tree that the document lacks succeeds and gives a handle that is not valid;
    // the error comes when the handle is read.
    Ok(ZDL_NameTreeFind(doc, "EmbeddedFiles", &missing));
    Ok(ZDL_NameTreeIsValid(missing, &valid));
    EXPECT_FALSE(valid);
    ZDL_Obj value = nullptr;
    EXPECT_TRUE(FailsWith(ZDL_NameTreeGetValue(missing, Key("a"), &value), "The document has no such tree"));
}

TEST_F(NameTreeTest, PutKeepsTheOrderAndTheLimits) {
    // The five puts hit an inner gap, both ends, the gap between two subtrees and a key that
    // exists. Four keys are new, so the six grow to ten, and the outer ones must widen the /Limits
    // above them.
    for (const char* key : {"b", "0", "zzz", "g", "c"}) Put(key, 1);
    EXPECT_EQ(calls::NumberOf(Value("c")), 1) << "a put replaces";
    // From here on `tree` names the saved tree and hides the fixture's handle.
    const ReadBack tree(calls::Saved(doc), "5 0 R", "Names");
    EXPECT_EQ(tree.keys, (std::vector<std::string>{"0", "a", "b", "c", "e", "f", "g", "m", "z", "zzz"}));
    EXPECT_EQ(tree.faults, std::vector<std::string>{});
}

TEST_F(NameTreeTest, EraseDropsEmptyLeavesAndNarrowsTheLimits) {
    // Erasing e and f empties leaf 9, so node 6 must narrow from a..f to a..c. Erasing z leaves m
    // as both ends of leaf 7.
    for (const char* key : {"e", "f", "z"}) Ok(ZDL_NameTreeEraseKey(tree, Key(key)));
    // Erasing a key that is not there succeeds and changes nothing.
    Ok(ZDL_NameTreeEraseKey(tree, Key("not there")));
    EXPECT_EQ(Value("e"), nullptr);
    const std::string saved = calls::Saved(doc);
    const ReadBack tree(saved, "5 0 R", "Names");
    EXPECT_EQ(tree.keys, (std::vector<std::string>{"a", "c", "m"}));
    EXPECT_EQ(tree.faults, std::vector<std::string>{});
    EXPECT_EQ(tree.leaves, 2) << "the empty leaf left its parent";
}

TEST_F(NameTreeTest, ValueHandlesFollowTheirEntries) {
    ZDL_Obj zed = Value("z");
    // n lands between m and z in the same leaf and moves the entry of z further along. A handle
    // bound to the position would now name something else.
    Put("n", 2);
    Put("b", 3);
    EXPECT_EQ(Value("z"), zed);
    const char* bytes = nullptr;
    bool is_string = false;
    Ok(ZDL_ObjIsString(zed, &is_string));
    EXPECT_TRUE(is_string) << "the handle still names (zed)";
    (void)bytes;
}

/// The keys that the iterator gives from where it stands, as PDF text; the iterator is destroyed.
std::vector<std::string> KeysOf(ZDL_DictIterator itr) {
    std::vector<std::string> keys;
    // The comma operator asks the iterator first and then tests `more`, so the question is
    // repeated before each pass and an iterator already at its end gives an empty list.
    for (bool more = false; Ok(ZDL_DictIteratorHasNext(itr, &more)), more; Ok(ZDL_DictIteratorNext(itr))) {
        ZDL_Obj key = nullptr;
        Ok(ZDL_DictIteratorKey(itr, &key));
        ZDL_UString text = nullptr;
        Ok(ZDL_ObjGetAsPDFText(key, &text));
        keys.push_back(TakenText(text));
    }
    Ok(ZDL_DictIteratorDestroy(itr));
    return keys;
}

TEST_F(NameTreeTest, AnIteratorWalksEveryLevelInKeyOrder) {
    ZDL_DictIterator itr = nullptr;
    Ok(ZDL_NameTreeGetIteratorBegin(tree, &itr));
    EXPECT_EQ(KeysOf(itr), (std::vector<std::string>{"a", "c", "e", "f", "m", "z"}));
    // `KeysOf` destroyed the previous iterator, so the variable can take a new one. This one
    // starts on f itself, and f is the first key it gives.
    Ok(ZDL_NameTreeGetIterator(tree, Key("f"), &itr));
    ZDL_Obj value = nullptr;
    Ok(ZDL_DictIteratorValue(itr, &value));
    EXPECT_EQ(value, Value("f")) << "the value's handle is the one the tree gives";
    EXPECT_EQ(KeysOf(itr), (std::vector<std::string>{"f", "m", "z"}));
    // The iterator does not move on to c, the next larger key.
    Ok(ZDL_NameTreeGetIterator(tree, Key("b"), &itr));
    EXPECT_EQ(KeysOf(itr), std::vector<std::string>{}) << "a key the tree lacks stands past the end";
}

TEST_F(NameTreeTest, AnIteratorPassesOverWhatWasErasedAndEraseMovesItOn) {
    ZDL_DictIterator itr = nullptr, other = nullptr;
    Ok(ZDL_NameTreeGetIterator(tree, Key("c"), &itr));
    Ok(ZDL_NameTreeEraseKey(tree, Key("e")));
    // Erasing through the iterator removes c and leaves `itr` usable. As e is already gone, the
    // next entry is f.
    Ok(ZDL_NameTreeErase(tree, itr));
    EXPECT_EQ(Value("c"), nullptr);
    Ok(ZDL_NameTreeGetIterator(tree, Key("f"), &other));
    // Now f goes as well, through another iterator, and its leaf is empty. `itr` must pass over
    // the erased entries and cross into the next leaf to find m.
    Ok(ZDL_NameTreeErase(tree, other));
    Ok(ZDL_DictIteratorDestroy(other));
    EXPECT_EQ(KeysOf(itr), (std::vector<std::string>{"m", "z"}));
    const ReadBack read(calls::Saved(doc), "5 0 R", "Names");
    EXPECT_EQ(read.keys, (std::vector<std::string>{"a", "m", "z"}));
    EXPECT_EQ(read.faults, std::vector<std::string>{});
    EXPECT_EQ(read.leaves, 2) << "the emptied leaf left the tree";
}

TEST_F(NameTreeTest, EraseRefusesAnIteratorOfSomethingElse) {
    ZDL_NumberTree numbers = nullptr;
    ZDL_Obj root = nullptr;
    Ok(ZDL_NameTreeGetSDFObj(tree, &root));
    // Both handles use the same root dictionary, so the refusal has to come from what the iterator
    // was made for and not from which object it walks.
    Ok(ZDL_NumberTreeCreate(root, &numbers));
    ZDL_DictIterator of_numbers = nullptr, of_dict = nullptr;
    Ok(ZDL_NumberTreeGetIteratorBegin(numbers, &of_numbers));
    Ok(ZDL_ObjGetDictIterator(root, &of_dict));
    for (ZDL_DictIterator itr : {of_numbers, of_dict}) {
        EXPECT_NE(ErrorOf(ZDL_NameTreeErase(tree, itr)).find("another tree"), std::string::npos);
        Ok(ZDL_DictIteratorDestroy(itr));
    }
    ZDL_DictIterator itr = nullptr;
    Ok(ZDL_NameTreeGetIteratorBegin(tree, &itr));
    EXPECT_EQ(KeysOf(itr).size(), 6u) << "nothing was erased";
}

TEST(NameTree, GrowsIntoLevelsAsItFills) {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreate(&doc));
    ZDL_NameTree tree = nullptr;
    Ok(ZDL_NameTreeCreate(doc, "EmbeddedFiles", &tree));
    std::vector<std::string> keys;
    // 7919 shares no factor with 1000, so the 300 keys are all different and arrive out of order:
    // 0, 919, 838, 757 and so on.
    for (int i = 0; i < 300; ++i) keys.push_back("key" + std::to_string((i * 7919) % 1000));
    for (const std::string& key : keys) {
        ZDL_Obj value = nullptr;
        Ok(ZDL_SDFDocCreateIndirectNull(doc, &value));
        Ok(ZDL_NameTreePut(tree, Key(key), value));
    }
    ZDL_Obj root = nullptr;
    Ok(ZDL_NameTreeGetSDFObj(tree, &root));
    // The library chose the number of the new root, so it has to be asked for before the saved
    // tree can be found.
    uint32_t number = 0;
    Ok(ZDL_ObjGetObjNum(root, &number));
    const ReadBack read(calls::Saved(doc), std::to_string(number) + " 0 R", "Names");
    std::vector<std::string> sorted = keys;
    // Names sort as text and not by number, so key10 comes before key2.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(read.keys, sorted);
    EXPECT_EQ(read.faults, std::vector<std::string>{});
    // With at most 64 entries in a leaf, 300 keys need at least five leaves.
    EXPECT_GT(read.leaves, 4);
    EXPECT_LE(read.largest_leaf, 64);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(NameTree, ACycleOfKidsEnds) {
    // Node 4 lists the root and itself as kids, and its limits a..z cover q, so the search cannot
    // rule it out by range. It must notice the cycle and report the key as absent.
    ZDL_SDFDoc doc = calls::Open(fixtures::Pdf({
        "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 3 0 R >> >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /Kids [4 0 R] >>",
        "<< /Limits [(a) (z)] /Kids [3 0 R 4 0 R] >>",
    }));
    ZDL_NameTree tree = nullptr;
    ZDL_Obj value = reinterpret_cast<ZDL_Obj>(1);
    Ok(ZDL_NameTreeFind(doc, "Dests", &tree));
    Ok(ZDL_NameTreeGetValue(tree, Key("q"), &value));
    EXPECT_EQ(value, nullptr);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(NumberTree, KeepsIntegerOrderAcrossLevels) {
    ZDL_SDFDoc doc = calls::Open(fixtures::Pdf({
        "<< /Type /Catalog /Pages 2 0 R /PageLabels 3 0 R >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /Kids [4 0 R 5 0 R] >>",
        "<< /Limits [0 5] /Nums [0 << /S /r >> 5 << /S /D >>] >>",
        "<< /Limits [10 20] /Nums [10 << /S /A >> 20 << /S /a >>] >>",
    }));
    ZDL_Obj root = Find(Object(doc, 1), "PageLabels");
    ZDL_NumberTree tree = nullptr;
    Ok(ZDL_NumberTreeCreate(root, &tree));
    ZDL_Obj value = nullptr;
    Ok(ZDL_NumberTreeGetValue(tree, 10, &value));
    EXPECT_EQ(calls::NameOf(Find(value, "S")), "A");
    // 7 lies between the limits of the two leaves, 0..5 and 10..20, so neither holds it.
    Ok(ZDL_NumberTreeGetValue(tree, 7, &value));
    EXPECT_EQ(value, nullptr);
    ZDL_ObjSet set = nullptr;
    ZDL_Obj label = nullptr, style = nullptr;
    // The label is built in an object set outside the document. The set is destroyed before the
    // save, so the four entries put into the tree must not depend on it.
    Ok(ZDL_ObjSetCreate(&set));
    Ok(ZDL_ObjSetCreateDict(set, &label));
    Ok(ZDL_ObjPutName(label, "S", "R", &style));
    for (int key : {7, -3, 30, 9}) Ok(ZDL_NumberTreePut(tree, key, label));
    Ok(ZDL_ObjSetDestroy(set));
    Ok(ZDL_NumberTreeEraseKey(tree, 5));
    const ReadBack read(calls::Saved(doc), "3 0 R", "Nums");
    // Integer order puts 9 before 10 and -3 before 0; sorted as text, 10 would come before 9. The
    // 5 is gone because it was erased.
    EXPECT_EQ(read.keys, (std::vector<std::string>{"-3", "0", "7", "9", "10", "20", "30"}));
    EXPECT_EQ(read.faults, std::vector<std::string>{});
    Ok(ZDL_PDFDocDestroy(doc));
}

}  // namespace
