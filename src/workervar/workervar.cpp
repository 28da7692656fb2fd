/*
 * Implements the values passed between threads: their copying and freeing, the checked reads, the
 * text forms, and the array and dictionary views. A value with a tag of String or above owns one
 * count on its node; copying adds a count, moving hands it over, and the last release deletes the
 * node. The typed views are WorkerVars over the same node, so a change through one view shows in
 * the others, and they check the tag again on each access. Dictionary nodes get their memory from
 * a per-thread cache backed by a locked store, which makes their allocation the one part that has
 * state beyond the values themselves.
 */
#include "workervar/workervar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

// Freed dictionary nodes are kept for the next ones. A message's nodes are made on the JavaScript thread and freed
// on the worker that runs it, a reply's the other way round; through the C library's heap, each such free waited
// on the lock of the heap that the other thread was allocating from, for a stream of messages most of the cost of
// making them. Each thread keeps a few freed nodes and passes a surplus, in runs, to one shared store, from which a
// thread that has none takes a run. Under AddressSanitizer nodes are not reused, so that it still sees every
// use after a free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseNodes = false;
#else
constexpr bool kReuseNodes = true;
#endif

constexpr size_t kNodeSize = sizeof(WorkerDictionaryNode);
// Nodes pass between a thread and the store in runs of this many, so the lock is taken once for
// many nodes. A thread's own array holds two runs.
constexpr size_t kRun = 32;
/// At most this many nodes (about a megabyte) wait in the shared store; more are given back to the heap.
constexpr size_t kStoreLimit = 4096;

class SharedNodeStore {
public:
    /// Never destroyed: detached threads may free nodes while the process exits.
    static SharedNodeStore& Get() {
        static auto* store = new SharedNodeStore();
        return *store;
    }

    /// Moves up to `count` nodes into `nodes`; returns how many.
    size_t Take(void** nodes, size_t count) {
        std::lock_guard lock(m_mutex);
        const size_t taken = std::min(count, m_nodes.size());
        // Takes from the end, so the nodes left behind need not be shifted.
        std::copy(m_nodes.end() - static_cast<ptrdiff_t>(taken), m_nodes.end(), nodes);
        m_nodes.resize(m_nodes.size() - taken);
        return taken;
    }

    /// Keeps the nodes, as many as there is room for, and frees the rest.
    void Give(void* const* nodes, size_t count) {
        size_t kept = 0;
        {
            std::lock_guard lock(m_mutex);
            // Reserved once at full size, so later inserts never reallocate while the lock is
            // held.
            if (m_nodes.capacity() == 0) m_nodes.reserve(kStoreLimit);
            // With 4080 nodes stored and 32 offered, 16 are kept and 16 go back to the heap. The
            // freeing happens after the lock is released, so other threads do not wait for it.
            kept = std::min(count, kStoreLimit - m_nodes.size());
            m_nodes.insert(m_nodes.end(), nodes, nodes + kept);
        }
        for (size_t i = kept; i < count; ++i) ::operator delete(nodes[i]);
    }

private:
    std::mutex m_mutex;
    std::vector<void*> m_nodes;
};

/// A thread's own freed nodes. Trivially destructible, so that it can still be used while the thread's other
/// objects are destroyed; closed by ThreadNodesCloser, after which frees go to the heap.
struct ThreadNodes {
    // A stack: the first `count` places hold raw memory whose destructors have already run.
    void* nodes[2 * kRun];
    size_t count;
    bool registered;
    bool closed;
};
thread_local ThreadNodes t_nodes{};

struct ThreadNodesCloser {
    ~ThreadNodesCloser() {
        // Closed before the nodes are given away, so that dictionaries freed later in the thread's
        // exit go to the heap and do not refill an array that nobody would empty.
        t_nodes.closed = true;
        SharedNodeStore::Get().Give(t_nodes.nodes, t_nodes.count);
        t_nodes.count = 0;
    }
};

// Gives the thread's cache and, on its first use, arranges for it to be emptied when the thread
// ends. Reaching the declaration of `closer` constructs it, which is what makes its destructor run
// at thread exit.
ThreadNodes& OwnNodes() {
    ThreadNodes& own = t_nodes;
    if (!own.registered) {
        own.registered = true;
        thread_local ThreadNodesCloser closer;
        static_cast<void>(closer);
    }
    return own;
}

}  // namespace

void* WorkerDictionaryNode::operator new(size_t size) {
    if (!kReuseNodes || size != kNodeSize) return ::operator new(size);
    ThreadNodes& own = OwnNodes();
    // An empty cache asks the store for a run. If that gives 32 nodes, the last is returned and 31
    // stay for later calls that need no lock. If the store has none, or the cache is closed, the
    // heap serves the request.
    if (own.count == 0 && !own.closed) own.count = SharedNodeStore::Get().Take(own.nodes, kRun);
    return own.count != 0 ? own.nodes[--own.count] : ::operator new(size);
}

void WorkerDictionaryNode::operator delete(void* memory) noexcept {
    if (!kReuseNodes) return ::operator delete(memory);
    ThreadNodes& own = OwnNodes();
    if (own.closed) return ::operator delete(memory);
    // A full cache of 64 gives away its upper half and keeps 32, then adds this node to make 33.
    // Keeping half means that a thread which alternates between making and freeing does not go to
    // the store each time.
    if (own.count == 2 * kRun) {
        SharedNodeStore::Get().Give(own.nodes + kRun, kRun);
        own.count = kRun;
    }
    own.nodes[own.count++] = memory;
}

void WorkerVarNode::Release(WorkerVarNode* node) noexcept {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder. The
    // destructor is virtual, so `delete` also picks the operator delete of the node's real class,
    // which the string and dictionary nodes rely on.
    if (node != nullptr && node->ref_count.fetch_sub(1) == 1) delete node;
}

// One allocation holds the node and, right behind it, the bytes: a text of 5 bytes takes
// sizeof(WorkerStringNode) + 5. No zero byte is added, so the bytes must be read with their
// length. The two overloads hand over to each other on opposite sides of kInlineBytes, 64 bytes
// here and 65 there, so they cannot call each other endlessly.
WorkerStringNode* WorkerStringNode::Make(std::string_view text) {
    if (text.size() > kInlineBytes) return Make(std::string(text));
    void* memory = ::operator new(sizeof(WorkerStringNode) + text.size());
    auto* node = new (memory) WorkerStringNode();
    char* bytes = reinterpret_cast<char*>(node + 1);
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    node->m_bytes = std::string_view(bytes, text.size());
    return node;
}

WorkerStringNode* WorkerStringNode::Make(std::string&& text) {
    if (text.size() <= kInlineBytes) return Make(std::string_view(text));
    auto* node = new WorkerStringNode();
    node->m_owned = std::move(text);
    // Set after the move, since a view taken of `text` could point at storage that the move left
    // behind. Nodes cannot be copied, so the view stays valid for the node's life.
    node->m_bytes = node->m_owned;
    return node;
}

WorkerVar::WorkerVar(const char* text) : WorkerVar(std::string_view(text != nullptr ? text : "")) {}

WorkerVar::WorkerVar(std::string text) {
    Adopt(kWorkerString, WorkerStringNode::Make(std::move(text)));
}

WorkerVar::WorkerVar(std::string_view text) {
    Adopt(kWorkerString, WorkerStringNode::Make(text));
}

// The source becomes Undefined, so its destructor does not release the count that moved here.
WorkerVar::WorkerVar(WorkerVar&& other) noexcept : m_type(other.m_type), m_payload(other.m_payload) {
    other.m_type = kWorkerUndefined;
    other.m_payload.node = nullptr;
}

WorkerVar& WorkerVar::operator=(const WorkerVar& other) noexcept {
    if (this == &other) return *this;
    // Read before the tag changes, because node() looks at the tag to decide whether the payload
    // is a pointer.
    WorkerVarNode* old = node();
    m_type = other.m_type;
    switch (m_type) {
        case kWorkerUndefined:
        case kWorkerNull:
            m_payload.node = nullptr;
            break;
        case kWorkerBool:
            m_payload.boolean = other.m_payload.boolean;
            break;
        case kWorkerInt:
        case kWorkerDouble:
            m_payload.number = other.m_payload.number;
            break;
        default:
            m_payload.node = other.m_payload.node;
            if (m_payload.node != nullptr) m_payload.node->AddRef();
            break;
    }
    // After the increment, so that assigning a value sharing our node keeps it alive.
    WorkerVarNode::Release(old);
    return *this;
}

WorkerVar& WorkerVar::operator=(WorkerVar&& other) noexcept {
    if (this == &other) return *this;
    WorkerVarNode* old = node();
    m_type = other.m_type;
    m_payload = other.m_payload;
    other.m_type = kWorkerUndefined;
    other.m_payload.node = nullptr;
    // Released last: `other` may be an element inside the old node, and freeing that node first
    // would destroy it before it was read.
    WorkerVarNode::Release(old);
    return *this;
}

void WorkerVar::ReleaseNode() noexcept {
    WorkerVarNode::Release(node());
    m_type = kWorkerUndefined;
    m_payload.node = nullptr;
}

// Takes over the count of 1 that a new node starts with, so there is no AddRef here; adding one
// would leak the node.
void WorkerVar::Adopt(WorkerVarType type, WorkerVarNode* fresh) noexcept {
    WorkerVarNode* old = node();
    m_type = type;
    m_payload.node = fresh;
    WorkerVarNode::Release(old);
}

const char* WorkerVar::KindName(WorkerVarType type) noexcept {
    switch (type) {
        case kWorkerUndefined:
            return "undefined";
        case kWorkerNull:
            return "null";
        case kWorkerBool:
            return "a boolean";
        case kWorkerInt:
        case kWorkerDouble:
            return "a number";
        case kWorkerString:
            return "a string";
        case kWorkerArray:
            return "an array";
        case kWorkerDictionary:
            return "a dictionary";
        case kWorkerArrayBuffer:
            return "an ArrayBuffer";
    }
    // Reached only by a tag outside the enum.
    return "an unknown value";
}

// `what` ends the sentence of the message, as in "WorkerVar: a string is not an array".
void WorkerVar::Expect(WorkerVarType type, const char* what) const {
    if (m_type != type) {
        throw std::invalid_argument(std::string("WorkerVar: ") + KindName(m_type) + " is not " + what);
    }
}

// Numbers are not converted: a value of 1 throws rather than reading as true.
bool WorkerVar::to_bool() const {
    if (m_type == kWorkerBool) return m_payload.boolean;
    if (is_nullish()) return false;
    throw std::invalid_argument(std::string("WorkerVar: ") + KindName(m_type) + " is not a boolean");
}

double WorkerVar::to_number() const {
    if (is_number()) return m_payload.number;
    if (is_nullish()) return 0.0;
    throw std::invalid_argument(std::string("WorkerVar: ") + KindName(m_type) + " is not a number");
}

int32_t WorkerVar::to_int() const {
    const double truncated = std::trunc(to_number());
    // NaN fails both comparisons.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return INT32_MIN;
    return static_cast<int32_t>(truncated);
}

std::string_view WorkerVar::string_view() const {
    Expect(kWorkerString, "a string");
    return static_cast<const WorkerStringNode*>(m_payload.node)->bytes();
}

namespace {

// 0.5 gives "0.5" and 1234567.0 gives "1.23457e+06", so digits can be lost. With 6 digits the text
// is far shorter than the buffer, so the conversion has room and its error code is not looked at.
std::string DoubleText(double value) {
    // The general format of 6 significant digits, as a default text stream writes it.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

}  // namespace

// Chooses by tag and not by virtual call, because an element copied out of a container is a plain
// WorkerVar whatever it holds. For a container it makes a typed view, whose ItsOwnStringify calls
// back here for each element.
std::string WorkerVar::Stringify() const {
    switch (m_type) {
        case kWorkerUndefined:
            return "undefined";
        case kWorkerNull:
            return "null";
        case kWorkerBool:
            return m_payload.boolean ? "true" : "false";
        case kWorkerInt:
            // Ints are stored as doubles, so they go through to_int to print all their digits:
            // 1234567 stays "1234567".
            return std::to_string(to_int());
        case kWorkerDouble:
            return DoubleText(m_payload.number);
        case kWorkerString:
            return "\"" + to_string() + "\"";
        case kWorkerArray:
            return WorkerArray(*this).ItsOwnStringify();
        case kWorkerDictionary:
            return WorkerDictionary(*this).ItsOwnStringify();
        case kWorkerArrayBuffer:
            return WorkerArrayBuffer(*this).ItsOwnStringify();
    }
    return ItsOwnStringify();
}

std::string WorkerVar::ItsOwnStringify() const {
    throw std::runtime_error("Subclass of WorkerWar with type " + std::to_string(m_type) +
                             " did not implement ItsOwnStringify.");
}

// WorkerArray

WorkerArray::WorkerArray() {
    Adopt(kWorkerArray, new WorkerArrayNode());
}

WorkerArray::WorkerArray(const WorkerVar& value) : WorkerVar(value) {
    // When this throws, the base part is already built and is destroyed again, which gives back
    // the count it took.
    Expect(kWorkerArray, "an array");
}

// The kind is checked on each access and not just on construction, because the inherited
// assignment lets a WorkerArray variable be given a value of another kind.
WorkerArrayNode& WorkerArray::array() const {
    Expect(kWorkerArray, "an array");
    return *static_cast<WorkerArrayNode*>(node());
}

WorkerVar WorkerArray::get(uint32_t index) const {
    const auto& elements = array().elements;
    return index < elements.size() ? elements[index] : WorkerVar();
}

void WorkerArray::set(uint32_t index, const WorkerVar& value) {
    auto& elements = array().elements;
    // Setting index 5 in an array of 2 makes it 6 long, with places 2 to 4 Undefined.
    if (index >= elements.size()) elements.resize(size_t{index} + 1);
    elements[index] = value;
}

void WorkerArray::push_back(const WorkerVar& value) {
    auto& elements = array().elements;
    // Keeps the count within the 32 bits that size() returns.
    if (elements.size() >= UINT32_MAX) throw std::length_error("WorkerArray: more than 2^32 - 1 elements");
    elements.push_back(value);
}

void WorkerArray::reserve(uint32_t count) {
    array().elements.reserve(count);
}

uint32_t WorkerArray::size() const {
    return static_cast<uint32_t>(array().elements.size());
}

// A reference into the shared node, not a copy: it sees later changes and must not outlive the
// node.
const std::vector<WorkerVar>& WorkerArray::elements() const {
    return array().elements;
}

std::string WorkerArray::ItsOwnStringify() const {
    std::string text = "[";
    bool first = true;
    for (const auto& element : array().elements) {
        if (!first) text += ", ";
        first = false;
        text += element.Stringify();
    }
    return text + "]";
}

// WorkerDictionary

WorkerDictionary::WorkerDictionary() {
    Adopt(kWorkerDictionary, new WorkerDictionaryNode());
}

WorkerDictionary::WorkerDictionary(const WorkerVar& value) : WorkerVar(value) {
    Expect(kWorkerDictionary, "a dictionary");
}

WorkerDictionaryNode& WorkerDictionary::dictionary() const {
    Expect(kWorkerDictionary, "a dictionary");
    return *static_cast<WorkerDictionaryNode*>(node());
}

// Below 16 entries the keys are compared one by one; from 16 on the index answers alone, so an
// entry missing from it would not be found. The index can be searched with a string_view, without
// building a string for the lookup.
size_t WorkerDictionaryNode::IndexOf(std::string_view key) const {
    if (m_entries.size() >= kIndexedFrom) {
        const auto found = m_index.find(key);
        return found == m_index.end() ? kMissing : found->second;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key) return i;
    }
    return kMissing;
}

const WorkerVar* WorkerDictionaryNode::Find(std::string_view key) const {
    const size_t index = IndexOf(key);
    return index == kMissing ? nullptr : &m_entries[index].second;
}

// A key already present keeps its place and its value. The reference returned is good only until
// another key is added, since growth moves the entries.
WorkerVar& WorkerDictionaryNode::Slot(std::string_view key) {
    if (const size_t index = IndexOf(key); index != kMissing) return m_entries[index].second;
    m_entries.emplace_back(std::string(key), WorkerVar());
    // The entry that makes 16 puts all 16 into the index at once, and each later one adds itself.
    // Entries are never removed or reordered, so the places stored stay right.
    if (m_entries.size() == kIndexedFrom) {
        for (size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].first, i);
    } else if (m_entries.size() > kIndexedFrom) {
        m_index.emplace(m_entries.back().first, m_entries.size() - 1);
    }
    return m_entries.back().second;
}

// The pointer leads into the entries, which move when they grow, so it must not be kept across a
// `set` of a new key. `get` returns a copy and has no such limit.
const WorkerVar* WorkerDictionary::find(std::string_view key) const {
    return dictionary().Find(key);
}

WorkerVar WorkerDictionary::get(std::string_view key) const {
    const WorkerVar* value = find(key);
    return value != nullptr ? *value : WorkerVar();
}

void WorkerDictionary::set(std::string_view key, const WorkerVar& value) {
    dictionary().Slot(key) = value;
}

void WorkerDictionary::set(std::string_view key, WorkerVar&& value) {
    dictionary().Slot(key) = std::move(value);
}

void WorkerDictionary::reserve(size_t count) {
    dictionary().Reserve(count);
}

// Tests for the entry itself, which `get` cannot do: it returns Undefined both for a missing key
// and for a stored Undefined.
bool WorkerDictionary::HasKey(std::string_view key) const {
    return find(key) != nullptr;
}

WorkerArray WorkerDictionary::GetKeys() const {
    WorkerArray keys;
    const auto& entries = dictionary().entries();
    keys.reserve(static_cast<uint32_t>(entries.size()));
    for (const auto& entry : entries) keys.push_back(WorkerVar(entry.first));
    return keys;
}

size_t WorkerDictionary::size() const {
    return dictionary().entries().size();
}

const WorkerDictionary::Entry* WorkerDictionary::begin() const {
    return dictionary().entries().begin();
}

const WorkerDictionary::Entry* WorkerDictionary::end() const {
    return dictionary().entries().end();
}

// Keys and strings are quoted but not escaped, and an Undefined value is written as a word, as in
// {"a": 1, "b": undefined}. The result is for reading and is not always JSON.
std::string WorkerDictionary::ItsOwnStringify() const {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : dictionary().entries()) {
        if (!first) text += ", ";
        first = false;
        text += "\"" + key + "\": " + value.Stringify();
    }
    return text + "}";
}
