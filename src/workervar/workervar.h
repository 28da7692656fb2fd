// WorkerVar: the one value type that crosses every boundary of the worker.
//
// A value is a tag and an 8-byte payload. Strings, arrays, dictionaries and array buffers live in shared nodes
// with atomic reference counts: copying a value shares its node, so values move between threads cheaply. The
// containers themselves carry no lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "workervar/inlinevector.h"

enum WorkerVarType : int32_t {
    kWorkerUndefined = 0,
    kWorkerNull = 1,
    kWorkerBool = 2,
    kWorkerInt = 3,
    kWorkerDouble = 4,
    kWorkerString = 5,
    kWorkerArray = 6,
    kWorkerDictionary = 7,
    kWorkerArrayBuffer = 8,
};

/// The base of the shared nodes. Made with a count of 1; the last Release frees it.
class WorkerVarNode {
public:
    WorkerVarNode() = default;
    WorkerVarNode(const WorkerVarNode&) = delete;
    WorkerVarNode& operator=(const WorkerVarNode&) = delete;
    virtual ~WorkerVarNode() = default;

    void AddRef() noexcept { ref_count.fetch_add(1); }
    /// Does nothing for a null node.
    static void Release(WorkerVarNode* node) noexcept;

    std::atomic<int32_t> ref_count{1};
};

class WorkerArray;
class WorkerDictionary;

class WorkerVar {
public:
    WorkerVar() noexcept = default;
    WorkerVar(std::nullptr_t) noexcept : m_type(kWorkerNull) {}
    WorkerVar(bool value) noexcept : m_type(kWorkerBool) { m_payload.boolean = value; }
    WorkerVar(double value) noexcept : m_type(kWorkerDouble) { m_payload.number = value; }
    /// Int: a number made from a signed 32-bit integer.
    WorkerVar(int value) noexcept : m_type(kWorkerInt) { m_payload.number = value; }
    /// Unsigned and 64-bit integers make Doubles (values beyond 2^53 round to the nearest double).
    WorkerVar(uint32_t value) noexcept : WorkerVar(static_cast<double>(value)) {}
    WorkerVar(int64_t value) noexcept : WorkerVar(static_cast<double>(value)) {}
    WorkerVar(uint64_t value) noexcept : WorkerVar(static_cast<double>(value)) {}
    /// A string of the text up to its first zero byte.
    WorkerVar(const char* text);
    /// A string of all the bytes, zero bytes included.
    WorkerVar(std::string text);
    WorkerVar(std::string_view text);

    WorkerVar(const WorkerVar& other) noexcept { *this = other; }
    WorkerVar(WorkerVar&& other) noexcept;
    /// Copies the tag and the payload; the target keeps its own class.
    WorkerVar& operator=(const WorkerVar& other) noexcept;
    WorkerVar& operator=(WorkerVar&& other) noexcept;
    virtual ~WorkerVar() { ReleaseNode(); }

    static WorkerVar Null() noexcept { return WorkerVar(nullptr); }

    WorkerVarType type() const noexcept { return m_type; }
    bool is_undefined() const noexcept { return m_type == kWorkerUndefined; }
    bool is_null() const noexcept { return m_type == kWorkerNull; }
    bool is_bool() const noexcept { return m_type == kWorkerBool; }
    bool is_number() const noexcept { return m_type == kWorkerInt || m_type == kWorkerDouble; }
    bool is_string() const noexcept { return m_type == kWorkerString; }
    bool is_array() const noexcept { return m_type == kWorkerArray; }
    bool is_dictionary() const noexcept { return m_type == kWorkerDictionary; }
    bool is_array_buffer() const noexcept { return m_type == kWorkerArrayBuffer; }
    /// Undefined or Null.
    bool is_nullish() const noexcept { return m_type == kWorkerUndefined || m_type == kWorkerNull; }

    // The getters accept their own kind, and Undefined and Null, which read as false and 0; any other kind throws
    // std::invalid_argument.
    bool to_bool() const;
    double to_number() const;
    /// Truncates toward zero; NaN, the infinities and values outside the 32-bit range give -2147483648.
    int32_t to_int() const;
    /// A copy of the bytes of a String.
    std::string to_string() const { return std::string(string_view()); }
    /// The bytes of a String, valid while this value (or a copy) lives.
    std::string_view string_view() const;

    /// A text form of the value, for diagnostics.
    std::string Stringify() const;
    /// The text form of a value of the class's own kind; the base class has none and throws.
    virtual std::string ItsOwnStringify() const;

    /// The name of the kind, for messages: "a string", "a number", "undefined" ...
    static const char* KindName(WorkerVarType type) noexcept;

protected:
    WorkerVarNode* node() const noexcept { return m_type >= kWorkerString ? m_payload.node : nullptr; }
    /// Makes this value hold a new node of the given kind (its count already 1).
    void Adopt(WorkerVarType type, WorkerVarNode* node) noexcept;
    void Expect(WorkerVarType type, const char* what) const;

private:
    void ReleaseNode() noexcept;

    WorkerVarType m_type = kWorkerUndefined;
    union Payload {
        bool boolean;
        double number;
        WorkerVarNode* node;
    } m_payload{.node = nullptr};
};

/// The bytes of a string. A short text lives in the node's own allocation, so that the many short strings of
/// messages cost one allocation each; a longer one keeps the string it was made from, moved in without a copy.
class WorkerStringNode final : public WorkerVarNode {
public:
    static constexpr size_t kInlineBytes = 64;

    static WorkerStringNode* Make(std::string_view text);
    static WorkerStringNode* Make(std::string&& text);
    std::string_view bytes() const noexcept { return m_bytes; }

    /// Frees what Make allocated, whatever its size.
    static void operator delete(void* memory) noexcept { ::operator delete(memory); }

private:
    WorkerStringNode() = default;

    std::string m_owned;
    std::string_view m_bytes;
};

class WorkerArrayNode final : public WorkerVarNode {
public:
    std::vector<WorkerVar> elements;
};

/// The entries of a dictionary in one array, searched in order: a message holds few keys, and allocating one node
/// for each of them cost more than the search. A large dictionary also keeps an index from key to place.
class WorkerDictionaryNode final : public WorkerVarNode {
public:
    /// From a store of freed nodes (workervar.cpp tells why).
    static void* operator new(size_t size);
    static void operator delete(void* memory) noexcept;

    using Entry = std::pair<std::string, WorkerVar>;
    /// A message, a reply and most arguments have no more entries than this, and need no second allocation.
    using Entries = InlineVector<Entry, 4>;

    const WorkerVar* Find(std::string_view key) const;
    /// The entry's value, a new Undefined one when the key is missing.
    WorkerVar& Slot(std::string_view key);
    const Entries& entries() const noexcept { return m_entries; }
    void Reserve(size_t count) { m_entries.reserve(count); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
    };
    /// Past this many entries, a search goes through the index.
    static constexpr size_t kIndexedFrom = 16;
    static constexpr size_t kMissing = SIZE_MAX;

    size_t IndexOf(std::string_view key) const;

    Entries m_entries;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> m_index;
};

/// Bytes together with whatever frees them: a vector of our own, or memory that another owner made and gave over,
/// so that a large result changes hands without a copy.
class OwnedBytes {
public:
    using Release = void (*)(void* owner) noexcept;

    OwnedBytes() noexcept = default;
    explicit OwnedBytes(std::vector<uint8_t> bytes);
    /// `release(owner)` frees `data` when these bytes are no longer used.
    OwnedBytes(uint8_t* data, size_t size, Release release, void* owner) noexcept
        : m_data(data), m_size(size), m_release(release), m_owner(owner) {}
    OwnedBytes(OwnedBytes&& other) noexcept { Swap(other); }
    OwnedBytes& operator=(OwnedBytes&& other) noexcept {
        OwnedBytes(std::move(other)).Swap(*this);
        return *this;
    }
    ~OwnedBytes() {
        if (m_release != nullptr) m_release(m_owner);
    }

    uint8_t* data() const noexcept { return m_data; }
    size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }

private:
    void Swap(OwnedBytes& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_release, other.m_release);
        std::swap(m_owner, other.m_owner);
    }

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    Release m_release = nullptr;
    void* m_owner = nullptr;
};

class WorkerArrayBufferNode final : public WorkerVarNode {
public:
    explicit WorkerArrayBufferNode(OwnedBytes data) : bytes(std::move(data)) {}
    OwnedBytes bytes;
};

/// Typed access to an Array.
class WorkerArray : public WorkerVar {
public:
    /// A new, empty array.
    WorkerArray();
    /// A view of an Array value, sharing its node; another kind throws std::invalid_argument.
    WorkerArray(const WorkerVar& value);
    WorkerArray(const WorkerArray& other) noexcept = default;
    WorkerArray& operator=(const WorkerArray& other) noexcept = default;
    using WorkerVar::operator=;

    /// A copy of the element, or Undefined when the index is not below the size.
    WorkerVar get(uint32_t index) const;
    /// Grows the array to index + 1 when needed (new elements Undefined), then assigns.
    void set(uint32_t index, const WorkerVar& value);
    void push_back(const WorkerVar& value);
    void reserve(uint32_t count);
    uint32_t size() const;
    const std::vector<WorkerVar>& elements() const;

    std::string ItsOwnStringify() const override;

private:
    WorkerArrayNode& array() const;
};

/// Typed access to a Dictionary. Keys are byte strings compared byte for byte; the order is not defined.
class WorkerDictionary : public WorkerVar {
public:
    using Entry = WorkerDictionaryNode::Entry;

    /// A new, empty dictionary.
    WorkerDictionary();
    /// A view of a Dictionary value, sharing its node; another kind throws std::invalid_argument.
    WorkerDictionary(const WorkerVar& value);
    WorkerDictionary(const WorkerDictionary& other) noexcept = default;
    WorkerDictionary& operator=(const WorkerDictionary& other) noexcept = default;
    using WorkerVar::operator=;

    /// The entry's value, or null when the key is missing.
    const WorkerVar* find(std::string_view key) const;
    /// A copy of the value, or Undefined when the key is missing.
    WorkerVar get(std::string_view key) const;
    void set(std::string_view key, const WorkerVar& value);
    void set(std::string_view key, WorkerVar&& value);
    /// Room for that many entries, so that filling a dictionary of known size allocates once.
    void reserve(size_t count);
    /// Whether the key is present (also with an Undefined or Null value).
    bool HasKey(std::string_view key) const;
    /// A new array of the keys, in iteration order.
    WorkerArray GetKeys() const;
    size_t size() const;
    const Entry* begin() const;
    const Entry* end() const;

    std::string ItsOwnStringify() const override;

private:
    WorkerDictionaryNode& dictionary() const;
};

#include "workervar/workerarraybuffer.h"
