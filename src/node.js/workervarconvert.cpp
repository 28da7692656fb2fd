#include "node.js/workervarconvert.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "workervar/inlinevector.h"

namespace zandrel::nodejs {

namespace {

v8::Local<v8::String> Text(v8::Isolate* isolate, const char* text) {
    return v8::String::NewFromUtf8(isolate, text).ToLocalChecked();
}

[[noreturn]] void ThrowRange(v8::Isolate* isolate, const char* text) {
    isolate->ThrowException(v8::Exception::RangeError(Text(isolate, text)));
    throw PendingException{};
}

template <typename T>
v8::Local<T> Checked(v8::MaybeLocal<T> value) {
    v8::Local<T> local;
    if (!value.ToLocal(&local)) throw PendingException{};
    return local;
}

/// A JavaScript function, compiled once for each isolate that asks for it on this thread.
class CompiledFunction {
public:
    /// Throws PendingException when it cannot be made (the stack is nearly exhausted).
    v8::Local<v8::Function> Get(v8::Isolate* isolate, const char* body, std::initializer_list<const char*> parameters) {
        if (m_owner != isolate) {
            v8::ScriptCompiler::Source source(Text(isolate, body));
            std::vector<v8::Local<v8::String>> names;
            for (const char* parameter : parameters) names.push_back(Text(isolate, parameter));
            m_function.Set(isolate, Checked(v8::ScriptCompiler::CompileFunction(isolate->GetCurrentContext(), &source,
                                                                                names.size(), names.data())));
            m_owner = isolate;
        }
        return m_function.Get(isolate);
    }

private:
    v8::Isolate* m_owner = nullptr;
    v8::Eternal<v8::Function> m_function;
};

// Up to this many UTF-16 units, a string is written in one pass into room for its longest UTF-8 form; a longer one
// is measured first, so as not to hold three times its size. Keys and most values of a message are short.
constexpr int kShortString = 64;

// From this many numbers on, an array is made by JavaScript (ToV8::NumberArray); a call into it costs about as
// much as making that many heap numbers.
constexpr size_t kLongNumberArray = 64;

constexpr int kUtf8Flags = v8::String::NO_NULL_TERMINATION | v8::String::REPLACE_INVALID_UTF8;

/// The UTF-8 bytes of a string of at most kShortString units, written into `buffer` of kShortString * 3 bytes.
std::string_view ShortUtf8(v8::Isolate* isolate, v8::Local<v8::String> text, char* buffer) {
    const int written = text->WriteUtf8(isolate, buffer, kShortString * 3, nullptr, kUtf8Flags);
    return std::string_view(buffer, static_cast<size_t>(written));
}

std::string Utf8(v8::Isolate* isolate, v8::Local<v8::String> text) {
    if (text->Length() <= kShortString) {
        char buffer[kShortString * 3];
        return std::string(ShortUtf8(isolate, text, buffer));
    }
    const int length = text->Utf8Length(isolate);
    std::string bytes(static_cast<size_t>(length), '\0');
    text->WriteUtf8(isolate, bytes.data(), length, nullptr, kUtf8Flags);
    return bytes;
}

/// The short strings converted last on this thread, one for each slot of their hash. Messages repeat theirs (the
/// action, the handles they work on), and a string shared from here costs no allocation, nor its free on the
/// worker that drops the message, which in a stream of messages waited on the same heap lock as the posting thread.
class RecentStrings {
public:
    static constexpr size_t kLongest = WorkerStringNode::kInlineBytes;

    WorkerVar Get(std::string_view bytes) {
        WorkerVar& slot = m_slots[std::hash<std::string_view>()(bytes) % kSlots];
        if (!slot.is_string() || slot.string_view() != bytes) slot = WorkerVar(bytes);
        return slot;
    }

private:
    static constexpr size_t kSlots = 256;
    WorkerVar m_slots[kSlots];
};

/// A String value of the text, made without an intermediate string when it is short.
WorkerVar StringValue(v8::Isolate* isolate, v8::Local<v8::String> text) {
    if (text->Length() <= kShortString) {
        char buffer[kShortString * 3];
        const std::string_view bytes = ShortUtf8(isolate, text, buffer);
        if (bytes.size() > RecentStrings::kLongest) return WorkerVar(bytes);
        thread_local RecentStrings recent;
        return recent.Get(bytes);
    }
    return WorkerVar(Utf8(isolate, text));
}

class ToWorker {
public:
    explicit ToWorker(v8::Isolate* isolate) : m_isolate(isolate), m_context(isolate->GetCurrentContext()) {}

    WorkerVar Convert(v8::Local<v8::Value> value) {
        if (value->IsUndefined()) return WorkerVar();
        if (value->IsNull()) return WorkerVar(nullptr);
        if (value->IsBoolean()) return WorkerVar(value->IsTrue());
        if (value->IsNumber()) return WorkerVar(value.As<v8::Number>()->Value());
        if (value->IsString()) return StringValue(m_isolate, value.As<v8::String>());
        if (value->IsArray()) return Container(value.As<v8::Object>(), true);
        if (value->IsArrayBuffer()) return Buffer(value.As<v8::ArrayBuffer>());
        if (!value->IsObject()) return WorkerVar();  // a symbol or a big integer
        return Container(value.As<v8::Object>(), false);
    }

private:
    WorkerVar Buffer(v8::Local<v8::ArrayBuffer> buffer) {
        const size_t size = buffer->ByteLength();
        if (size > WorkerArrayBuffer::kMaxSize) {
            ThrowRange(m_isolate, "postMessage: an ArrayBuffer of 4 GiB or more cannot be sent");
        }
        return WorkerArrayBuffer(size != 0 ? buffer->Data() : nullptr, size);
    }

    /// What Convert makes a dictionary of.
    static bool IsDictionary(v8::Local<v8::Value> value) {
        return value->IsObject() && !value->IsArray() && !value->IsArrayBuffer();
    }

    WorkerVar Container(v8::Local<v8::Object> object, bool isArray) {
        EnterContainer(object);
        WorkerVar result = isArray ? Array(object.As<v8::Array>()) : Dictionary(object);
        m_path.pop_back();
        return result;
    }

    /// Adds the object to the path of containers being converted; a cycle or too deep a nesting throws.
    void EnterContainer(v8::Local<v8::Object> object) {
        if (std::find(m_path.begin(), m_path.end(), object) != m_path.end()) {
            m_isolate->ThrowException(
                v8::Exception::TypeError(Text(m_isolate, "postMessage: the message contains itself (a cycle)")));
            throw PendingException{};
        }
        if (m_path.size() >= static_cast<size_t>(kMaxDepth)) {
            ThrowRange(m_isolate, "postMessage: the message is nested more than 256 levels deep");
        }
        m_path.emplace_back(object);
    }

    WorkerVar Array(v8::Local<v8::Array> array) {
        WorkerArray result;
        result.reserve(std::min<uint32_t>(array->Length(), 4096));
        // The length is read again before each step: a getter may change it.
        for (uint32_t i = 0; i < array->Length(); ++i) {
            result.set(i, Convert(Checked(array->Get(m_context, i))));
        }
        return result;
    }

    // A dictionary is filled by the lister, which hands Enter each name and value in turn and walks down itself into
    // a value that Enter takes as a dictionary, then calls Leave: a message's nested dictionaries cost no call from
    // here into JavaScript of their own, and no entry is read back from an array through the engine's lookups.
    WorkerVar Dictionary(v8::Local<v8::Object> object) {
        WorkerDictionary result;
        Filling filling{this, {}, t_filling};
        filling.targets.emplace_back(result);
        t_filling = &filling;
        struct Restore {
            Filling& filling;
            ~Restore() { t_filling = filling.outer; }
        } restore{filling};
        const Callbacks& callbacks = Callbacks::Of(m_isolate);
        v8::Local<v8::Value> arguments[] = {object, callbacks.enter.Get(m_isolate), callbacks.leave.Get(m_isolate)};
        Checked(PropertyLister(m_isolate)->Call(m_context, v8::Undefined(m_isolate), 3, arguments));
        return result;
    }

    /// What the lister fills: the dictionaries it is inside, innermost last, and the filling that it interrupted (a
    /// getter that posts a message starts a conversion of its own).
    struct Filling {
        ToWorker* converter;
        InlineVector<WorkerDictionary, 8> targets;
        Filling* outer;
    };
    static thread_local Filling* t_filling;

    /// Enter(name, value): sets the value under the name in the innermost dictionary. A value that is a dictionary
    /// is set empty and becomes the innermost one, and Enter answers true: the lister then lists it, and calls Leave.
    /// What fails is thrown to the lister as a JavaScript exception, which ends it.
    static void Enter(const v8::FunctionCallbackInfo<v8::Value>& info) {
        Filling* filling = t_filling;
        if (filling == nullptr || info.Length() < 2 || !info[0]->IsString()) return;
        v8::Isolate* isolate = info.GetIsolate();
        ToWorker& converter = *filling->converter;
        try {
            std::string key = Utf8(isolate, info[0].As<v8::String>());
            const v8::Local<v8::Value> value = info[1];
            if (!IsDictionary(value)) {
                filling->targets.back().set(key, converter.Convert(value));
                return;
            }
            converter.EnterContainer(value.As<v8::Object>());
            const WorkerDictionary nested;
            filling->targets.back().set(key, nested);
            filling->targets.emplace_back(nested);
            info.GetReturnValue().Set(true);
        } catch (const PendingException&) {
            // Already thrown.
        } catch (const std::bad_alloc&) {
            isolate->ThrowException(v8::Exception::RangeError(Text(isolate, "postMessage: out of memory")));
        } catch (const std::exception& error) {
            isolate->ThrowException(v8::Exception::RangeError(Text(isolate, error.what())));
        }
    }

    /// Leave(): the innermost dictionary is complete.
    static void Leave(const v8::FunctionCallbackInfo<v8::Value>&) {
        Filling* filling = t_filling;
        if (filling == nullptr || filling->targets.size() < 2) return;
        filling->targets.pop_back();
        filling->converter->m_path.pop_back();
    }

    struct Callbacks {
        v8::Eternal<v8::Function> enter;
        v8::Eternal<v8::Function> leave;

        static const Callbacks& Of(v8::Isolate* isolate) {
            thread_local v8::Isolate* owner = nullptr;
            thread_local Callbacks callbacks;
            if (owner != isolate) {
                const v8::Local<v8::Context> context = isolate->GetCurrentContext();
                callbacks.enter.Set(isolate, Checked(v8::Function::New(context, Enter)));
                callbacks.leave.Set(isolate, Checked(v8::Function::New(context, Leave)));
                owner = isolate;
            }
            return callbacks;
        }
    };

    // Hands Enter the names and values of an object's enumerable properties, its own and inherited ones, as a
    // for-in loop lists them; every name is listed before any value is read, and every value is read before the
    // first is converted, the values of a nested dictionary when it is converted. JavaScript's own loop finds the
    // names through the engine's caches, where the embedder's call builds a hash set for each object. Strict, so
    // that no getter reaches the callbacks through its caller.
    static v8::Local<v8::Function> PropertyLister(v8::Isolate* isolate) {
        thread_local CompiledFunction lister;
        return lister.Get(isolate,
                          "'use strict';"
                          "const list = (object) => {"
                          "  const entries = []; let end = 0;"
                          "  for (const name in object) { entries[end] = name; end += 2; }"
                          "  for (let i = 0; i < end; i += 2) entries[i + 1] = object[entries[i]];"
                          "  for (let i = 0; i < end; i += 2) {"
                          "    if (enter(entries[i], entries[i + 1])) { list(entries[i + 1]); leave(); }"
                          "  }"
                          "};"
                          "list(object);",
                          {"object", "enter", "leave"});
    }

    v8::Isolate* m_isolate;
    v8::Local<v8::Context> m_context;
    /// The containers being converted, outermost first; a message is seldom deeper than this, and a vector of its
    /// own was an allocation for each message.
    InlineVector<v8::Local<v8::Object>, 16> m_path;
};

thread_local ToWorker::Filling* ToWorker::t_filling = nullptr;

// The keys that messages and replies carry, made once for each isolate: a property name is internalized anyway,
// and making and hashing the same few names again for every message was a good part of a delivery.
class MessageKeys {
public:
    static constexpr std::array<std::string_view, 9> kNames = {"data", "isReply", "callbackId", "action", "error",
                                                               "type", "message", "docId",      "result"};

    /// The key's string, or an empty handle for a key that is not one of kNames.
    static v8::Local<v8::String> Find(v8::Isolate* isolate, std::string_view key) {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (kNames[i] == key) return Strings(isolate)[i].Get(isolate);
        }
        return {};
    }

private:
    using Table = std::array<v8::Eternal<v8::String>, kNames.size()>;

    static Table& Strings(v8::Isolate* isolate) {
        // An isolate belongs to one thread at a time; eternal handles live as long as their isolate.
        thread_local v8::Isolate* owner = nullptr;
        thread_local Table strings;
        if (owner != isolate) {
            for (size_t i = 0; i < kNames.size(); ++i) {
                strings[i].Set(isolate,
                               v8::String::NewFromUtf8(isolate, kNames[i].data(), v8::NewStringType::kInternalized,
                                                       static_cast<int>(kNames[i].size()))
                                   .ToLocalChecked());
            }
            owner = isolate;
        }
        return strings;
    }
};

class ToV8 {
public:
    explicit ToV8(v8::Isolate* isolate) : m_isolate(isolate), m_context(isolate->GetCurrentContext()) {}

    /// {data: message}, the argument of a listener.
    v8::Local<v8::Value> Envelope(const WorkerVar& message) {
        if (const v8::Local<v8::Function> maker = ReplyMaker(message); !maker.IsEmpty()) {
            // Converted in the order of the entries, as a dictionary's are.
            const WorkerDictionary reply(message);
            const WorkerDictionary::Entry* entries = reply.begin();
            v8::Local<v8::Value> values[] = {Convert(entries[0].second), Convert(entries[1].second),
                                             Convert(entries[2].second)};
            return Checked(maker->Call(m_context, v8::Undefined(m_isolate), 3, values));
        }
        const v8::Local<v8::Object> result = v8::Object::New(m_isolate);
        if (result->CreateDataProperty(m_context, MessageKeys::Find(m_isolate, "data"), Convert(message)).IsNothing()) {
            throw PendingException{};
        }
        return result;
    }

    v8::Local<v8::Value> Convert(const WorkerVar& value) {
        switch (value.type()) {
            case kWorkerUndefined:
                return v8::Undefined(m_isolate);
            case kWorkerNull:
                return v8::Null(m_isolate);
            case kWorkerBool:
                return v8::Boolean::New(m_isolate, value.to_bool());
            case kWorkerInt:
            case kWorkerDouble:
                return v8::Number::New(m_isolate, value.to_number());
            case kWorkerString:
                return String(value.string_view());
            case kWorkerArray:
                return Array(WorkerArray(value));
            case kWorkerDictionary:
                return Dictionary(WorkerDictionary(value));
            case kWorkerArrayBuffer:
                return Buffer(WorkerArrayBuffer(value));
        }
        return v8::Undefined(m_isolate);
    }

private:
    v8::Local<v8::String> String(std::string_view bytes, v8::NewStringType type = v8::NewStringType::kNormal) {
        if (bytes.size() > static_cast<size_t>(v8::String::kMaxLength)) {
            ThrowRange(m_isolate, "The reply holds a string too long for JavaScript");
        }
        v8::Local<v8::String> text;
        if (!v8::String::NewFromUtf8(m_isolate, bytes.data(), type, static_cast<int>(bytes.size())).ToLocal(&text)) {
            ThrowRange(m_isolate, "The reply holds a string too long for JavaScript");
        }
        return text;
    }

    v8::Local<v8::Value> Array(const WorkerArray& array) {
        const auto& elements = array.elements();
        if (elements.size() > INT_MAX) ThrowRange(m_isolate, "The reply holds an array too long for JavaScript");
        if (elements.size() >= kLongNumberArray && AreDoubles(elements)) return NumberArray(elements);
        // Made in one call from its values: many times faster than adding the elements one by one.
        std::vector<v8::Local<v8::Value>> values;
        values.reserve(elements.size());
        for (const WorkerVar& element : elements) values.push_back(Convert(element));
        return v8::Array::New(m_isolate, values.data(), values.size());
    }

    /// Numbers, some of them no Int: Ints alone become small integers, which need no heap number.
    static bool AreDoubles(const std::vector<WorkerVar>& elements) {
        bool doubles = false;
        for (const WorkerVar& element : elements) {
            if (element.type() != kWorkerDouble && element.type() != kWorkerInt) return false;
            doubles = doubles || element.type() == kWorkerDouble;
        }
        return doubles;
    }

    // A long array of numbers (the positions of a page's text are tens of thousands) is filled by JavaScript's own
    // loop from a Float64Array: that keeps the numbers unboxed, where the embedder's call makes a heap number of
    // each, which every scavenge after has to copy.
    v8::Local<v8::Value> NumberArray(const std::vector<WorkerVar>& elements) {
        const size_t size = elements.size() * sizeof(double);
        // Our own allocation, so that a failure is an exception rather than the engine's fatal error.
        auto* numbers = static_cast<double*>(std::malloc(size));
        if (numbers == nullptr) ThrowRange(m_isolate, "Out of memory for an array of the reply");
        for (size_t i = 0; i < elements.size(); ++i) numbers[i] = elements[i].to_number();
        auto store = v8::ArrayBuffer::NewBackingStore(
            numbers, size, [](void* data, size_t, void*) { std::free(data); }, nullptr);
        const v8::Local<v8::ArrayBuffer> buffer = v8::ArrayBuffer::New(m_isolate, std::move(store));
        v8::Local<v8::Value> typed = v8::Float64Array::New(buffer, 0, elements.size());
        return Checked(NumberArrayMaker(m_isolate)->Call(m_context, v8::Undefined(m_isolate), 1, &typed));
    }

    static v8::Local<v8::Function> NumberArrayMaker(v8::Isolate* isolate) {
        thread_local CompiledFunction maker;
        return maker.Get(isolate,
                         "const array = [];"
                         "for (let i = 0; i < numbers.length; i++) array[i] = numbers[i];"
                         "return array;",
                         {"numbers"});
    }

    // A reply, {isReply, callbackId, data or error} in that order, and its envelope are made by one object
    // literal: the embedder's calls define each property through a lookup and a change of the object's shape, which
    // for every reply cost more than calling into JavaScript once. The literal gives the same properties in the same
    // order. Empty for any other message.
    v8::Local<v8::Function> ReplyMaker(const WorkerVar& message) {
        if (!message.is_dictionary()) return {};
        const WorkerDictionary reply(message);
        if (reply.size() != 3) return {};
        const WorkerDictionary::Entry* entries = reply.begin();
        if (entries[0].first != "isReply" || entries[1].first != "callbackId") return {};
        if (entries[2].first == "data") {
            thread_local CompiledFunction maker;
            return maker.Get(m_isolate, "return { data: { isReply, callbackId, data } };",
                             {"isReply", "callbackId", "data"});
        }
        if (entries[2].first == "error") {
            thread_local CompiledFunction maker;
            return maker.Get(m_isolate, "return { data: { isReply, callbackId, error } };",
                             {"isReply", "callbackId", "error"});
        }
        return {};
    }

    v8::Local<v8::Value> Dictionary(const WorkerDictionary& dictionary) {
        const v8::Local<v8::Object> result = v8::Object::New(m_isolate);
        for (const auto& [key, value] : dictionary) {
            const v8::Local<v8::Value> converted = Convert(value);
            // A data property, so that a key such as "__proto__" stays a key. A key that is an array index names
            // the same property as its number, which needs no string (page numbers are keys of long replies).
            uint32_t index = 0;
            const v8::Maybe<bool> added = ArrayIndex(key, index)
                                              ? result->CreateDataProperty(m_context, index, converted)
                                              : result->CreateDataProperty(m_context, Key(key), converted);
            if (added.IsNothing()) throw PendingException{};
        }
        return result;
    }

    /// Whether `key` is the canonical decimal form of an array index (below 2^32 - 1), as JavaScript reads one.
    static bool ArrayIndex(std::string_view key, uint32_t& index) {
        if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return false;
        uint64_t value = 0;
        for (const char c : key) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + uint64_t(c - '0');
        }
        if (value >= 0xFFFFFFFFu) return false;
        index = uint32_t(value);
        return true;
    }

    /// The key's internalized string, made once for each conversion: the records of a long reply repeat their keys.
    v8::Local<v8::String> Key(std::string_view key) {
        if (const auto found = m_keys.find(key); found != m_keys.end()) return found->second;
        v8::Local<v8::String> made = MessageKeys::Find(m_isolate, key);
        if (made.IsEmpty()) made = String(key, v8::NewStringType::kInternalized);
        m_keys.emplace(key, made);
        return made;
    }

    v8::Local<v8::Value> Buffer(const WorkerArrayBuffer& buffer) {
        // Bytes that nothing else holds (the reply's entry and this view are the only references) are handed to
        // JavaScript without a copy: a rendered page or a saved file is large, and copying it costs more than
        // making it.
        if (OwnedBytes taken = buffer.TakeIfHeldBy(2); !taken.empty()) {
            auto* bytes = new OwnedBytes(std::move(taken));
            auto store = v8::ArrayBuffer::NewBackingStore(
                bytes->data(), bytes->size(),
                [](void*, size_t, void* owner) { delete static_cast<OwnedBytes*>(owner); }, bytes);
            return v8::ArrayBuffer::New(m_isolate, std::move(store));
        }
        const size_t size = buffer.size();
        // Our own allocation, so that a failure is an exception rather than the engine's fatal error.
        void* memory = std::malloc(size != 0 ? size : 1);
        if (memory == nullptr) ThrowRange(m_isolate, "Out of memory for an ArrayBuffer of the reply");
        if (size != 0) std::memcpy(memory, buffer.data(), size);
        auto store = v8::ArrayBuffer::NewBackingStore(
            memory, size, [](void* data, size_t, void*) { std::free(data); }, nullptr);
        return v8::ArrayBuffer::New(m_isolate, std::move(store));
    }

    v8::Isolate* m_isolate;
    v8::Local<v8::Context> m_context;
    // Views of the keys of the value being converted, which outlives this converter.
    std::unordered_map<std::string_view, v8::Local<v8::String>> m_keys;
};

}  // namespace

WorkerVar ConvertToWorkerVar(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    try {
        return ToWorker(isolate).Convert(value);
    } catch (const std::bad_alloc&) {
        ThrowRange(isolate, "postMessage: out of memory");
    } catch (const std::length_error& error) {
        ThrowRange(isolate, error.what());
    }
}

namespace {

template <typename Make>
v8::MaybeLocal<v8::Value> MakeV8(v8::Isolate* isolate, Make&& make) {
    v8::EscapableHandleScope scope(isolate);
    try {
        return scope.Escape(make(ToV8(isolate)));
    } catch (const PendingException&) {
        return v8::MaybeLocal<v8::Value>();
    } catch (const std::bad_alloc&) {
        isolate->ThrowException(v8::Exception::RangeError(Text(isolate, "Out of memory for the reply")));
        return v8::MaybeLocal<v8::Value>();
    }
}

}  // namespace

v8::MaybeLocal<v8::Value> ConvertToV8(v8::Isolate* isolate, const WorkerVar& value) {
    return MakeV8(isolate, [&](ToV8 converter) { return converter.Convert(value); });
}

v8::MaybeLocal<v8::Value> ConvertEnvelopeToV8(v8::Isolate* isolate, const WorkerVar& message) {
    return MakeV8(isolate, [&](ToV8 converter) { return converter.Envelope(message); });
}

}  // namespace zandrel::nodejs
