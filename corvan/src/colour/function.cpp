/*
 * Checks a PDF function object entry by entry before the engine loads it, then evaluates the
 * loaded function. Function::Read works out the input and output counts that the entries imply,
 * descending into the parts of a stitching function, and passes those counts to the engine with
 * the object's address. A broken entry ends in the Error thrown by Refuse, so a Function that Read
 * returns has passed its checks and been loaded. FunctionSet puts one function, or an array of
 * single-output functions, behind the same kind of Evaluate.
 */
#include "colour/function.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace corvan {

namespace {

using engine::ObjKind;
using engine::ObjTree;

// Caps the pairs in /Domain and /Range as well as the length of /C0 and /C1.
constexpr int kMaxValues = 32;
constexpr int kDepth = 24;  // stitching functions nest; this is deeper than any real file needs

[[noreturn]] void Refuse(const std::string& what) {
    throw Error("The function is not valid: " + what);
}

// A missing entry gives an empty list, just as an empty array does, so a caller that needs the
// entry must test the count or look it up itself.
std::vector<double> Numbers(const ObjTree* array, const char* key) {
    std::vector<double> numbers;
    if (array == nullptr) return numbers;
    if (array->kind != ObjKind::Array) Refuse(std::string("/") + key + " is not an array");
    for (const ObjTree& item : array->items) {
        if (!item.IsNumber() || !std::isfinite(item.number)) Refuse(std::string("/") + key + " holds a non-number");
        numbers.push_back(item.number);
    }
    return numbers;
}

/// An array of pairs, each low end not above its high end; the number of pairs.
int Intervals(const ObjTree* array, const char* key) {
    // Since a missing entry reads as empty, it is refused here too, which makes /Domain
    // compulsory. [0 1 0 1] gives 2, while three numbers or 66 are refused.
    const std::vector<double> numbers = Numbers(array, key);
    if (numbers.empty() || numbers.size() % 2 != 0 || numbers.size() > 2 * kMaxValues) {
        Refuse(std::string("/") + key + " must hold 1 to 32 pairs of numbers");
    }
    for (size_t i = 0; i < numbers.size(); i += 2) {
        if (numbers[i] > numbers[i + 1])
            Refuse(std::string("/") + key + " holds an interval that ends before it starts");
    }
    return int(numbers.size() / 2);
}

// The entry is optional: only one that is present must have the right length.
void RequireCount(const ObjTree& tree, const char* key, size_t count) {
    const ObjTree* entry = tree.Find(key);
    if (entry && Numbers(entry, key).size() != count) {
        Refuse(std::string("/") + key + " must hold " + std::to_string(count) + " numbers");
    }
}

void CheckSampled(const ObjTree& tree, int inputs, int outputs) {
    if (tree.kind != ObjKind::Stream) Refuse("a sampled function must be a stream");
    const std::vector<double> size = Numbers(tree.Find("Size"), "Size");
    if (int(size.size()) != inputs) Refuse("/Size must hold one number for each input");
    // Counted in double so that huge /Size values cannot wrap an integer; even an infinite product
    // fails the length test below. A 10 by 10 grid with 3 outputs has 300 samples, which at 12
    // bits need 450 bytes.
    double samples = outputs;
    for (double n : size) {
        if (n < 1 || n != std::trunc(n)) Refuse("/Size must hold whole numbers from 1");
        samples *= n;
    }
    const ObjTree* bits = tree.Find("BitsPerSample");
    // A missing or non-numeric entry becomes 0, which the list of allowed depths rejects.
    const double bps = bits && bits->IsNumber() ? bits->number : 0;
    if (bps != 1 && bps != 2 && bps != 4 && bps != 8 && bps != 12 && bps != 16 && bps != 24 && bps != 32) {
        Refuse("/BitsPerSample must be 1, 2, 4, 8, 12, 16, 24 or 32");
    }
    if (std::ceil(samples * bps / 8) > double(tree.data.size())) {
        Refuse("its samples are shorter than /Size and /BitsPerSample need");
    }
    RequireCount(tree, "Encode", 2 * size_t(inputs));
    RequireCount(tree, "Decode", 2 * size_t(outputs));
}

/// The outputs of an exponential function.
int CheckExponential(const ObjTree& tree, int inputs, int range_outputs) {
    if (inputs != 1) Refuse("an exponential function takes one input");
    const ObjTree* exponent = tree.Find("N");
    if (!exponent || !exponent->IsNumber()) Refuse("an exponential function needs /N");
    const std::vector<double> c0 = Numbers(tree.Find("C0"), "C0");
    const std::vector<double> c1 = Numbers(tree.Find("C1"), "C1");
    if (tree.Find("C0") && tree.Find("C1") && c0.size() != c1.size()) Refuse("/C0 and /C1 differ in length");
    // Either array alone settles the count, and with neither it is 1, matching the one-number
    // defaults of the PDF standard. An array that is present but empty gives 0 and is refused
    // next.
    const int outputs = tree.Find("C0") ? int(c0.size()) : tree.Find("C1") ? int(c1.size()) : 1;
    if (outputs < 1 || outputs > kMaxValues) Refuse("/C0 and /C1 must hold 1 to 32 numbers");
    if (range_outputs && range_outputs != outputs) Refuse("/Range does not match /C0 and /C1");
    return outputs;
}

}  // namespace

std::shared_ptr<Function> Function::Read(const ObjectPlace& place, const ObjTree& tree) {
    if (!tree.IsDictLike()) Refuse("it is neither a dictionary nor a stream");
    const ObjTree* type = tree.Find("FunctionType");
    // -1 stands for a missing or non-numeric type. A fraction such as 2.5 also matches none of the
    // codes, so the cast to int below is exact.
    const double code = type && type->IsNumber() ? type->number : -1;
    if (code != 0 && code != 2 && code != 3 && code != 4) Refuse("/FunctionType must be 0, 2, 3 or 4");

    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<Function> function(new Function());
    function->m_type = ZDL_FunctionType(int(code));
    function->m_place = place;
    function->m_inputs = Intervals(tree.Find("Domain"), "Domain");
    const ObjTree* range = tree.Find("Range");
    const int range_outputs = range ? Intervals(range, "Range") : 0;
    // Final for sampled and PostScript functions, which must have /Range. The other two types may
    // lack it, leaving 0 here until their own entries supply the count.
    function->m_outputs = range_outputs;
    switch (function->m_type) {
        case ZDL_FunctionType_Sampled:
            if (!range) Refuse("a sampled function needs /Range");
            CheckSampled(tree, function->m_inputs, range_outputs);
            break;
        case ZDL_FunctionType_Exponential:
            function->m_outputs = CheckExponential(tree, function->m_inputs, range_outputs);
            break;
        case ZDL_FunctionType_Stitching: {
            if (function->m_inputs != 1) Refuse("a stitching function takes one input");
            const ObjTree* parts = tree.Find("Functions");
            if (!parts || parts->kind != ObjKind::Array || parts->items.empty())
                Refuse("/Functions must list functions");
            int outputs = 0;
            for (const ObjTree& part : parts->items) {
                if (!part.IsDictLike()) Refuse("/Functions holds something other than a function, or nests too deeply");
                // Each part goes through the whole of Read, including its engine load, but only
                // its counts are used here. The recursion ends where the tree that was read ends.
                const auto read = Read(place.Part(part), part);
                if (read->m_inputs != 1) Refuse("each of /Functions must take one input");
                // 0 means that no part has been read yet; a part that Read accepts has at least
                // one output, so the two cannot be confused.
                if (outputs && read->m_outputs != outputs) Refuse("the functions of /Functions differ in outputs");
                outputs = read->m_outputs;
            }
            if (range_outputs && range_outputs != outputs) Refuse("/Range does not match /Functions");
            function->m_outputs = outputs;
            const std::vector<double> bounds = Numbers(tree.Find("Bounds"), "Bounds");
            // The list of parts is known not to be empty, so the subtraction cannot wrap. Three
            // parts take 2 bounds and 6 /Encode numbers; a single part takes no bounds, and
            // /Bounds may then be missing.
            if (bounds.size() != parts->items.size() - 1) Refuse("/Bounds must hold one number fewer than /Functions");
            if (!std::is_sorted(bounds.begin(), bounds.end())) Refuse("/Bounds must not decrease");
            if (Numbers(tree.Find("Encode"), "Encode").size() != 2 * parts->items.size()) {
                Refuse("/Encode must hold two numbers for each of /Functions");
            }
            break;
        }
        case ZDL_FunctionType_PostScript:
            if (tree.kind != ObjKind::Stream) Refuse("a PostScript calculator function must be a stream");
            if (!range) Refuse("a PostScript calculator function needs /Range");
            break;
    }
    // Comes last, so the engine is given counts that already agree with the entries.
    function->m_loaded = engine::LoadedFunction::Load(place.root->Doc()->File(), place.Address(), function->m_inputs,
                                                      function->m_outputs);
    return function;
}

std::shared_ptr<Function> Function::FromObject(ZDL_Obj handle) {
    const ObjectPlace place = ObjectPlace::Of(handle);
    return Read(place, TreeOf(*place.root, kDepth));
}

std::vector<double> Function::Evaluate(std::span<const double> in) const {
    if (int(in.size()) != m_inputs) {
        throw Error("The function takes " + std::to_string(m_inputs) + " inputs, not " + std::to_string(in.size()));
    }
    // Sized before the call because the engine writes into this buffer.
    std::vector<double> out(size_t(m_outputs), 0.0);
    m_loaded->Evaluate(in, out);
    return out;
}

FunctionSet::FunctionSet(const ObjectPlace& place, const ObjTree& tree, int inputs, int outputs) : m_inputs(inputs) {
    if (tree.kind == ObjKind::Array) {
        if (int(tree.items.size()) != outputs) {
            Refuse("an array of functions must hold one function for each of the " + std::to_string(outputs) +
                   " colour components");
        }
        for (const ObjTree& item : tree.items) m_functions.push_back(Function::Read(place.Part(item), item));
        for (const auto& function : m_functions) {
            if (function->Outputs() != 1) Refuse("each function of an array must give one output");
        }
    } else {
        // The tree carries its own base and steps, so `place` has only to share its root.
        m_functions.push_back(Function::Read(place.Part(tree), tree));
        if (m_functions.front()->Outputs() != outputs) {
            Refuse("it gives " + std::to_string(m_functions.front()->Outputs()) + " outputs where " +
                   std::to_string(outputs) + " are needed");
        }
    }
    // Applies to both forms, as every function of the set is evaluated on the same input.
    for (const auto& function : m_functions) {
        if (function->Inputs() != inputs) Refuse("it must take " + std::to_string(inputs) + " inputs");
    }
}

std::vector<double> FunctionSet::Evaluate(std::span<const double> in) const {
    // A single function may give several outputs, so its whole result is returned. In a longer set
    // each function adds its one value, in array order.
    if (m_functions.size() == 1) return m_functions.front()->Evaluate(in);
    std::vector<double> out;
    out.reserve(m_functions.size());
    for (const auto& function : m_functions) out.push_back(function->Evaluate(in).front());
    return out;
}

}  // namespace corvan
