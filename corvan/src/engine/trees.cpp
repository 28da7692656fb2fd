/*
 * Looks up, lists, adds and removes entries of PDF name trees and number trees. Each public
 * function builds a Walker for one operation. It reads nodes through borrowed engine pointers and
 * changes them through an ObjCursor opened at the node's address. A change first finds the path
 * from the root to a leaf, edits the leaf's array, then goes back up that path to split or drop
 * nodes and to bring /Limits up to date. Insertions and removals of array elements are gathered
 * along the way as ArrayEdit records, in the order they happen, and returned to the caller.
 */
#include "engine/trees.hpp"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/object_import.hpp"
#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

/// Trees of real files are a few levels deep; a deeper one is damage.
constexpr int kMaxDepth = 32;

/// A tree deeper than any writer makes is refused, not read in part: entries below the depth would go unseen.
Error DeeperThanItMay() {
    // The depth is counted from 0 at the root, so a node at depth 32 is still read and one at
    // depth 33 is refused.
    return Error("The tree is deeper than " + std::to_string(kMaxDepth) + " levels");
}

// A node is kept in two forms: the pointer serves quick reads, the address opens a cursor for
// changes. The pointer holds no reference, so it must not be used once the node has been taken out
// of the document.
struct Node {
    pdf_obj* dict = nullptr;  // borrowed, resolved
    ObjAddress address;
};

/// An array under a node's key, and where it is.
struct ArrayRef {
    pdf_obj* array = nullptr;  // borrowed, resolved
    ObjAddress address;
};

/// One node on the way down from the root: `index` is its place in the parent's /Kids (-1 for the root).
struct Step {
    Node node;
    ArrayRef parent_kids;
    int index = -1;
};

// Takes the address by value, so the caller's own address stays as it was. A step with a key goes
// into a dictionary; one with an empty key and an index goes into an array.
ObjAddress Below(ObjAddress address, ObjStep step) {
    address.steps.push_back(std::move(step));
    return address;
}

// Does one operation on one tree. Put and Erase move the edit list out when they return, so a
// walker is made afresh for each operation.
class Walker {
public:
    // The kind decides which array holds the entries, /Names or /Nums, and through Compare and
    // KeyAt how keys are read and ordered. A root that is no dictionary throws here, so the
    // methods can rely on one.
    Walker(PdfFile::Impl& impl, const ObjAddress& root, TreeKind kind)
        : m_impl(impl), m_kind(kind), m_leaf_key(kind == TreeKind::Names ? "Names" : "Nums") {
        ObjCursor cursor(Context(), impl.pdf, impl, root);
        m_root = {cursor.Object(), root};
        bool dict = false;
        Call([&](fz_context* ctx) { dict = pdf_is_dict(ctx, m_root.dict); });
        if (!dict) throw Error("The tree's object is not a dictionary");
    }

    // Looks at the root alone. A missing array is fine, so an empty dictionary is a valid tree; an
    // entry that is there but is no array is not.
    bool IsValid() {
        const auto leaf = ArrayOf(m_root, m_leaf_key), kids = ArrayOf(m_root, "Kids");
        bool present_but_wrong = false;
        Call([&](fz_context* ctx) {
            present_but_wrong = (!leaf && pdf_dict_gets(ctx, m_root.dict, m_leaf_key)) ||
                                (!kids && pdf_dict_gets(ctx, m_root.dict, "Kids"));
        });
        return !present_but_wrong;
    }

    // Gives the address of the value, not of the key. In /Names [(a) 1 (b) 2] the key "b" is found
    // at index 2, so the address ends in index 3.
    std::optional<ObjAddress> Find(const TreeKey& key) {
        std::vector<Step> path;
        std::set<int> visited;
        int pair = -1;
        if (!FindPath({m_root, {}, -1}, key, visited, 0, path, pair)) return std::nullopt;
        return Below(ArrayOf(path.back().node, m_leaf_key)->address, {"", pair + 1});
    }

    // Collects in tree order and then sorts, so the result is in key order even where the file's
    // nodes are not. The sort is stable: entries with equal keys are all kept, in the order the
    // tree has them.
    std::vector<TreeEntry> Entries() {
        std::vector<TreeEntry> entries;
        std::set<int> visited;
        Collect(m_root, visited, 0, entries);
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const TreeEntry& a, const TreeEntry& b) { return Compare(a.key, b.key) < 0; });
        return entries;
    }

    // Replaces the value when the key is in the chosen leaf, otherwise inserts a pair at its
    // sorted place. Splitting comes before the limits, because a split moves keys out of nodes on
    // the path and their /Limits must describe what is left.
    std::vector<ArrayEdit> Put(const TreeKey& key, ObjCursor& value) {
        // Before the path is made and the key goes in, so that a value that cannot come leaves the tree whole.
        ObjCursor(Context(), m_impl.pdf, m_impl, m_root.address).RequireCopyable(value);
        std::vector<Step> path = PathForPut(key);
        const Node& leaf_node = path.back().node;
        ArrayRef leaf = *ArrayOf(leaf_node, m_leaf_key);
        const int length = Length(leaf.array);
        int at = 0;
        // Stops at the first pair whose key is not below the new one; keys that cannot be read are
        // stepped over. With keys 10 and 30 in the leaf, 20 stops at index 2, and 40 runs to the
        // end at index 4.
        while (at + 1 < length) {
            const auto existing = KeyAt(leaf.array, at);
            if (existing && Compare(*existing, key) >= 0) break;
            at += 2;
        }
        const auto existing = at + 1 < length ? KeyAt(leaf.array, at) : std::nullopt;
        ObjCursor array(Context(), m_impl.pdf, m_impl, leaf.address);
        if (existing && Compare(*existing, key) == 0) {
            // The copy goes in before the old value goes out, since the new value may be the old one.
            array.InsertCopy(size_t(at + 1), value);
            // The insertion pushed the old value one place on. For a pair at index 2, the new
            // value goes in at 3 and the old one, now at 4, is removed; the edits record the same
            // two steps.
            array.EraseAt(size_t(at + 2));
            m_edits.push_back({leaf.address, at + 1, 1});
            m_edits.push_back({leaf.address, at + 2, -1});
        } else {
            array.Insert(size_t(at), KeyValue(key));
            array.InsertCopy(size_t(at + 1), value);
            m_edits.push_back({leaf.address, at, 1});
            m_edits.push_back({leaf.address, at + 1, 1});
        }
        SplitIfFull(path);
        UpdateLimits(path);
        return std::move(m_edits);
    }

    // Takes out the first pair found with the key. When there is none it returns no edits and
    // leaves the tree untouched.
    std::vector<ArrayEdit> Erase(const TreeKey& key) {
        std::vector<Step> path;
        std::set<int> visited;
        int pair = -1;
        if (!FindPath({m_root, {}, -1}, key, visited, 0, path, pair)) return {};
        const ArrayRef leaf = *ArrayOf(path.back().node, m_leaf_key);
        ObjCursor array(Context(), m_impl.pdf, m_impl, leaf.address);
        array.EraseAt(size_t(pair));
        // The same index twice: once the key is gone, its value has slid into the key's place. The
        // two edits repeat the index for the same reason.
        array.EraseAt(size_t(pair));
        m_edits.push_back({leaf.address, pair, -1});
        m_edits.push_back({leaf.address, pair, -1});
        // A node left empty goes from its parent, and so on up; the root stays.
        while (path.size() > 1 && IsEmpty(path.back().node)) {
            // A copy, since the step leaves the path on the next line while its parent array and
            // index are still needed. Popping it also keeps UpdateLimits away from a node that is
            // no longer in the tree.
            const Step gone = path.back();
            path.pop_back();
            ObjCursor kids(Context(), m_impl.pdf, m_impl, gone.parent_kids.address);
            kids.EraseAt(size_t(gone.index));
            m_edits.push_back({gone.parent_kids.address, gone.index, -1});
        }
        // Only the nodes that remain on the path are brought up to date, as they are the ones that
        // lost an entry or a kid.
        UpdateLimits(path);
        return std::move(m_edits);
    }

private:
    // Names compare byte by byte as unsigned values, with no regard to language or encoding; a
    // name that is the start of another sorts before it. Numbers compare by value.
    int Compare(const TreeKey& a, const TreeKey& b) const {
        if (m_kind == TreeKind::Numbers) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
        const int order = a.bytes.compare(b.bytes);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }

    Value KeyValue(const TreeKey& key) const {
        return m_kind == TreeKind::Names ? Value::String(key.bytes) : Value::Number(double(key.number));
    }

    // The array under `key`, or nothing when it is missing or of another type. An indirect array
    // is addressed by its own object number: /Kids 12 0 R gives object 12 with no steps, while an
    // array written in place gives the node's address with the step "Kids" added.
    std::optional<ArrayRef> ArrayOf(const Node& node, const char* key) {
        pdf_obj* array = nullptr;
        int number = 0;
        Call([&](fz_context* ctx) {
            pdf_obj* value = pdf_dict_gets(ctx, node.dict, key);
            if (pdf_is_indirect(ctx, value)) number = pdf_to_num(ctx, value);
            array = pdf_is_array(ctx, value) ? pdf_resolve_indirect(ctx, value) : nullptr;
        });
        if (!array) return std::nullopt;
        return ArrayRef{array, number ? ObjAddress{number, {}} : Below(node.address, {key})};
    }

    int Length(pdf_obj* array) {
        int length = 0;
        Call([&](fz_context* ctx) { length = pdf_array_len(ctx, array); });
        return length;
    }

    // The key at `index`, or nothing when its type does not fit the kind of tree, so callers can
    // step over a damaged pair.
    std::optional<TreeKey> KeyAt(pdf_obj* array, int index) {
        const char* data = nullptr;
        size_t size = 0;
        int64_t number = 0;
        bool valid = false;
        const bool names = m_kind == TreeKind::Names;
        // MuPDF raises its errors with longjmp, which runs no destructors. The lambda therefore
        // fills plain variables only, and the std::string is built after the call.
        Call([&](fz_context* ctx) {
            pdf_obj* key = pdf_array_get(ctx, array, index);
            if (names && pdf_is_string(ctx, key)) {
                data = pdf_to_str_buf(ctx, key);
                size = pdf_to_str_len(ctx, key);
                valid = true;
            } else if (!names && pdf_is_number(ctx, key)) {
                number = pdf_to_int64(ctx, key);
                valid = true;
            }
        });
        if (!valid) return std::nullopt;
        return TreeKey{names ? std::string(data, size) : std::string(), number};
    }

    /// Kid `index` of `kids`, unless it is no dictionary or was met before.
    std::optional<Node> Kid(const ArrayRef& kids, int index, std::set<int>& visited) {
        pdf_obj* dict = nullptr;
        int number = 0;
        Call([&](fz_context* ctx) {
            pdf_obj* kid = pdf_array_get(ctx, kids.array, index);
            if (pdf_is_indirect(ctx, kid)) number = pdf_to_num(ctx, kid);
            dict = pdf_is_dict(ctx, kid) ? pdf_resolve_indirect(ctx, kid) : nullptr;
        });
        // `visited` holds object numbers, which stops a loop among indirect kids and keeps a kid
        // listed twice from being read twice. A kid written in place has no number and is not
        // tracked; the depth limit still bounds the descent.
        if (!dict || (number && !visited.insert(number).second)) return std::nullopt;
        return Node{dict, number ? ObjAddress{number, {}} : Below(kids.address, {"", index})};
    }

    // The /Limits of a node as the file states them, or nothing when they are missing, too short
    // or hold keys of the wrong type. Callers treat nothing as "unknown", not as "empty".
    std::optional<std::pair<TreeKey, TreeKey>> LimitsOf(const Node& node) {
        const auto limits = ArrayOf(node, "Limits");
        if (!limits || Length(limits->array) < 2) return std::nullopt;
        auto low = KeyAt(limits->array, 0), high = KeyAt(limits->array, 1);
        if (!low || !high) return std::nullopt;
        return std::pair{*low, *high};
    }

    // Searches depth first. On success `path` runs from the root to the node that holds the key
    // and `pair` is the key's index in its array; on failure the step added here is taken off
    // again, so `path` is as the caller left it.
    bool FindPath(const Step& step, const TreeKey& key, std::set<int>& visited, int depth, std::vector<Step>& path,
                  int& pair) {
        if (depth > kMaxDepth) throw DeeperThanItMay();
        path.push_back(step);
        if (const auto leaf = ArrayOf(step.node, m_leaf_key)) {
            // Goes through all pairs instead of halving the range, so a key is found even in a
            // leaf that is out of order. The test `i + 1 < n` passes over a last key that has no
            // value.
            for (int i = 0, n = Length(leaf->array); i + 1 < n; i += 2) {
                const auto found = KeyAt(leaf->array, i);
                if (found && Compare(*found, key) == 0) {
                    pair = i;
                    return true;
                }
            }
        }
        if (const auto kids = ArrayOf(step.node, "Kids")) {
            for (int i = 0, n = Length(kids->array); i < n; ++i) {
                const auto kid = Kid(*kids, i, visited);
                if (!kid) continue;
                const auto limits = LimitsOf(*kid);
                // Stated limits are relied on to skip a kid; a kid without usable limits is
                // searched.
                if (limits && (Compare(key, limits->first) < 0 || Compare(key, limits->second) > 0)) continue;
                if (FindPath({*kid, *kids, i}, key, visited, depth + 1, path, pair)) return true;
            }
        }
        path.pop_back();
        return false;
    }

    // Unlike FindPath, goes into every kid that Kid accepts, whatever its /Limits say, so an entry
    // outside its node's stated limits is listed too.
    void Collect(const Node& node, std::set<int>& visited, int depth, std::vector<TreeEntry>& entries) {
        if (depth > kMaxDepth) throw DeeperThanItMay();
        if (const auto leaf = ArrayOf(node, m_leaf_key)) {
            for (int i = 0, n = Length(leaf->array); i + 1 < n; i += 2) {
                if (auto key = KeyAt(leaf->array, i)) entries.push_back({*key, Below(leaf->address, {"", i + 1})});
            }
        }
        if (const auto kids = ArrayOf(node, "Kids")) {
            for (int i = 0, n = Length(kids->array); i < n; ++i) {
                if (const auto kid = Kid(*kids, i, visited)) Collect(*kid, visited, depth + 1, entries);
            }
        }
    }

    /// The way down to the leaf where `key` belongs; a tree without entries gets a leaf array in its root.
    std::vector<Step> PathForPut(const TreeKey& key) {
        std::vector<Step> path{{m_root, {}, -1}};
        std::set<int> visited;
        for (;;) {
            const Node& node = path.back().node;
            const auto kids = ArrayOf(node, "Kids");
            // Descent ends at a node with a leaf array, or at one with nothing below it. The
            // second case arises when Erase has emptied the tree and left the root an empty /Kids.
            if (ArrayOf(node, m_leaf_key) || !kids || Length(kids->array) == 0) break;
            if (path.size() > size_t(kMaxDepth)) throw DeeperThanItMay();
            std::optional<Step> chosen;
            for (int i = 0, n = Length(kids->array); i < n; ++i) {
                const auto kid = Kid(*kids, i, visited);
                if (!kid) continue;
                // Each kid replaces the one before until one may hold the key, so a key above all
                // limits ends in the last usable kid. With kids limited to 1-5 and 8-12, key 6
                // goes to the second, and so does key 20.
                chosen = Step{*kid, *kids, i};
                const auto limits = LimitsOf(*kid);
                if (!limits || Compare(key, limits->second) <= 0) break;
            }
            if (!chosen) throw Error("The kids of the tree's node are damaged");
            path.push_back(*chosen);
        }
        if (!ArrayOf(path.back().node, m_leaf_key)) {
            const Node& node = path.back().node;
            ObjCursor holder(Context(), m_impl.pdf, m_impl, node.address);
            // An empty /Kids has to go before the leaf array comes in, so that the node does not
            // hold both.
            holder.Erase("Kids");
            holder.Put(m_leaf_key, Value::Array());
        }
        return path;
    }

    // A missing array counts as empty, so a node with neither array is empty as well.
    bool IsEmpty(const Node& node) {
        const auto leaf = ArrayOf(node, m_leaf_key), kids = ArrayOf(node, "Kids");
        return (!leaf || Length(leaf->array) == 0) && (!kids || Length(kids->array) == 0);
    }

    /// A new indirect node holding copies of elements [from, to) of `source` under `field`.
    Node NewNode(const char* field, pdf_obj* source, int from, int to) {
        int number = 0;
        pdf_obj* dict = nullptr;
        Call([&](fz_context* ctx) {
            pdf_document* pdf = m_impl.pdf;
            pdf_obj* made = pdf_new_dict(ctx, pdf, 2);
            fz_try(ctx) {
                pdf_obj* array = pdf_new_array(ctx, pdf, to - from);
                // Hands the array over to the dictionary, which keeps it alive while the loop
                // fills it. Dropping `made` then releases both if an error comes in between.
                pdf_dict_puts_drop(ctx, made, field, array);
                for (int i = from; i < to; ++i) {
                    pdf_array_push_drop(ctx, array, pdf_deep_copy_obj(ctx, pdf_array_get(ctx, source, i)));
                }
                number = pdf_create_object(ctx, pdf);
                pdf_update_object(ctx, pdf, number, made);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, made);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
            // Loaded again to get the pointer under which the document's object table holds the
            // new node; the reference that comes with it is given back at once, which leaves a
            // borrowed pointer as in every Node.
            dict = pdf_load_object(ctx, pdf, number);
            pdf_drop_obj(ctx, dict);  // the table keeps it
        });
        m_impl.Changed(number);
        return {dict, {number, {}}};
    }

    /// Splits the nodes of `path` that hold more than kMaxTreeEntries entries, from the leaf up.
    void SplitIfFull(std::vector<Step>& path) {
        // Goes upwards because a split gives the parent one more kid, which may fill the parent in
        // turn. The first node that is not too full ends the loop, since nothing above it has
        // gained a kid.
        for (size_t level = path.size(); level-- > 0;) {
            const Node node = path[level].node;
            const bool leaf = ArrayOf(node, m_leaf_key).has_value();
            const char* field = leaf ? m_leaf_key : "Kids";
            const int stride = leaf ? 2 : 1;
            const ArrayRef array = *ArrayOf(node, field);
            const int entries = Length(array.array) / stride;
            if (entries <= kMaxTreeEntries) return;
            // `half` is rounded to whole entries, so a key is never parted from its value. Seven
            // pairs give 7 / 2 * 2 = 6: three pairs stay in the lower half and four, elements 6 to
            // 13, go to the upper.
            const int half = entries / 2 * stride, length = entries * stride;
            if (level == 0) {
                // The root keeps its place: its entries move into two new kids.
                const Node lower = NewNode(field, array.array, 0, half);
                const Node upper = NewNode(field, array.array, half, length);
                // Must run before the field is erased, as it reads the old array's length. Every
                // edit names index 0, because each removal moves the next element to the front.
                for (int i = 0; i < Length(array.array); ++i) m_edits.push_back({array.address, 0, -1});
                ObjCursor root(Context(), m_impl.pdf, m_impl, node.address);
                root.Erase(field);
                root.Put("Kids", Value::Array());
                const ArrayRef kids = *ArrayOf(node, "Kids");
                ObjCursor kid_array(Context(), m_impl.pdf, m_impl, kids.address);
                kid_array.Insert(0, Value::Reference(lower.address.number));
                kid_array.Insert(1, Value::Reference(upper.address.number));
                SetLimits(lower);
                SetLimits(upper);
                path.insert(path.begin() + 1, Step{lower, kids, 0});
                return;
            }
            const Node upper = NewNode(field, array.array, half, length);
            ObjCursor cut(Context(), m_impl.pdf, m_impl, array.address);
            // Cuts from the end, so that the indices still to be removed do not shift.
            for (int i = length; i-- > half;) {
                cut.EraseAt(size_t(i));
                m_edits.push_back({array.address, i, -1});
            }
            const Step& step = path[level];
            ObjCursor kids(Context(), m_impl.pdf, m_impl, step.parent_kids.address);
            // Directly after the node it was split from, which keeps the kids in key order.
            kids.Insert(size_t(step.index + 1), Value::Reference(upper.address.number));
            m_edits.push_back({step.parent_kids.address, step.index + 1, 1});
            SetLimits(upper);
        }
    }

    /// The lowest and highest key under a node.
    std::optional<std::pair<TreeKey, TreeKey>> RangeOf(const Node& node, int depth = 0) {
        if (depth > kMaxDepth) return std::nullopt;
        if (const auto leaf = ArrayOf(node, m_leaf_key)) {
            const int length = Length(leaf->array);
            if (length < 2) return std::nullopt;
            // Index of the last whole pair's key: with 8 elements it is 6, and with 7, where the
            // last key has no value, it is 4.
            auto low = KeyAt(leaf->array, 0), high = KeyAt(leaf->array, (length / 2 - 1) * 2);
            if (!low || !high) return std::nullopt;
            return std::pair{*low, *high};
        }
        const auto kids = ArrayOf(node, "Kids");
        if (!kids) return std::nullopt;
        std::optional<TreeKey> low, high;
        std::set<int> visited;
        for (int i = 0, n = Length(kids->array); i < n; ++i) {
            const auto kid = Kid(*kids, i, visited);
            if (!kid) continue;
            const auto range = LimitsOf(*kid) ? LimitsOf(*kid) : RangeOf(*kid, depth + 1);
            if (!range) continue;
            if (!low || Compare(range->first, *low) < 0) low = range->first;
            if (!high || Compare(range->second, *high) > 0) high = range->second;
        }
        if (!low) return std::nullopt;
        return std::pair{*low, *high};
    }

    // Writes a fresh two-element array in place of the old one. A node without a range loses its
    // /Limits, since stale ones would make FindPath skip it wrongly.
    void SetLimits(const Node& node) {
        ObjCursor holder(Context(), m_impl.pdf, m_impl, node.address);
        const auto range = RangeOf(node);
        if (!range) {
            holder.Erase("Limits");
            return;
        }
        holder.Put("Limits", Value::Array());
        ObjCursor limits(Context(), m_impl.pdf, m_impl, Below(node.address, {"Limits"}));
        limits.Insert(0, KeyValue(range->first));
        limits.Insert(1, KeyValue(range->second));
    }

    /// Every node below the root gets the /Limits of what it holds now; the root has none.
    void UpdateLimits(const std::vector<Step>& path) {
        // From the leaf up, since RangeOf reads the /Limits of the kids: a parent done first would
        // take over its kid's old range.
        for (size_t level = path.size(); level-- > 1;) SetLimits(path[level].node);
    }

    PdfFile::Impl& m_impl;
    TreeKind m_kind;
    const char* m_leaf_key;
    Node m_root;
    std::vector<ArrayEdit> m_edits;
};

// Runs `body` with the file's mutex held throughout. The walker's borrowed pointers live only
// within it, and what `body` returns holds keys and addresses instead of pointers.
template <class Body>
auto Locked(PdfFile& file, Body&& body) {
    std::lock_guard lock(file.impl().mutex);
    return body(file.impl());
}

}  // namespace

// Answers false for a root that is no dictionary, where the other functions throw. Kids are not
// looked at, so a valid answer says nothing about damage further down.
bool TreeIsValid(PdfFile& file, const ObjAddress& root, TreeKind kind) {
    return Locked(file, [&](PdfFile::Impl& impl) {
        try {
            return Walker(impl, root, kind).IsValid();
        } catch (const Error&) {
            return false;
        }
    });
}

std::optional<ObjAddress> TreeFind(PdfFile& file, const ObjAddress& root, TreeKind kind, const TreeKey& key) {
    return Locked(file, [&](PdfFile::Impl& impl) { return Walker(impl, root, kind).Find(key); });
}

std::vector<TreeEntry> TreeEntries(PdfFile& file, const ObjAddress& root, TreeKind kind) {
    return Locked(file, [&](PdfFile::Impl& impl) { return Walker(impl, root, kind).Entries(); });
}

// The value may come from another file, so the work goes through VisitTwo, which supplies a cursor
// for the tree and one for the value. The walker starts at the address that the tree's cursor
// reports.
std::vector<ArrayEdit> TreePut(PdfFile& file, const ObjAddress& root, TreeKind kind, const TreeKey& key,
                               PdfFile& source, const ObjAddress& value) {
    std::vector<ArrayEdit> edits;
    VisitTwo(file, root, source, value, [&](ObjCursor& tree, ObjCursor& item) {
        edits = Walker(file.impl(), tree.Address(), kind).Put(key, item);
    });
    return edits;
}

std::vector<ArrayEdit> TreeErase(PdfFile& file, const ObjAddress& root, TreeKind kind, const TreeKey& key) {
    return Locked(file, [&](PdfFile::Impl& impl) { return Walker(impl, root, kind).Erase(key); });
}

}  // namespace corvan::engine
