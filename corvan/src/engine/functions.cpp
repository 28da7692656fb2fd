/*
 * Loads a PDF function through the engine and evaluates it with values converted between double
 * and float. Load resolves the address under the file's mutex and hands the engine's function to a
 * LoadedFunction, which drops it when destroyed. Evaluate works on that pointer alone and does not
 * take the mutex.
 */
#include "engine/functions.hpp"

#include <algorithm>
#include <charconv>

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

constexpr int kMaxValues = 32;  // the engine's own limit on inputs and outputs

}  // namespace

std::shared_ptr<LoadedFunction> LoadedFunction::Load(PdfFile& file, const ObjAddress& address, int inputs,
                                                     int outputs) {
    if (inputs < 1 || inputs > kMaxValues || outputs < 1 || outputs > kMaxValues) {
        throw Error("A function takes 1 to 32 inputs and gives 1 to 32 outputs");
    }
    std::lock_guard lock(file.impl().mutex);
    ObjCursor cursor(Context(), file.impl().pdf, file.impl(), address);
    pdf_function* loaded = nullptr;
    pdf_obj* reference = nullptr;
    // Only an address without steps names a whole numbered object. With steps the function lies
    // inside that object, so number becomes 0 and the cursor's object is loaded instead.
    const int number = address.steps.empty() ? address.number : 0;
    Call([&](fz_context* ctx) {
        // A stream's data is found through its reference.
        reference = number > 0 ? pdf_new_indirect(ctx, file.impl().pdf, number, 0) : nullptr;
        fz_try(ctx) {
            loaded = pdf_load_function(ctx, reference ? reference : cursor.Object(), inputs, outputs);
        }
        // The reference is dropped whether or not loading succeeds; it is null when the cursor's
        // object was used.
        fz_always(ctx) {
            pdf_drop_obj(ctx, reference);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return std::shared_ptr<LoadedFunction>(new LoadedFunction(loaded));
}

LoadedFunction::~LoadedFunction() {
    pdf_drop_function(Context(), m_function);
}

void LoadedFunction::Evaluate(std::span<const double> in, std::span<double> out) const {
    float inputs[kMaxValues] = {};
    float outputs[kMaxValues] = {};
    // Values past the 32nd are left alone: further inputs are not read and further outputs keep
    // what they held.
    const int in_count = int(std::min<size_t>(in.size(), kMaxValues));
    const int out_count = int(std::min<size_t>(out.size(), kMaxValues));
    for (int i = 0; i < in_count; ++i) inputs[i] = float(in[i]);
    Call([&](fz_context* ctx) { pdf_eval_function(ctx, m_function, inputs, in_count, outputs, out_count); });
    // Plain widening would carry the float's rounding along: 0.1f becomes about 0.1000000015 as a
    // double.
    for (int i = 0; i < out_count; ++i) out[i] = ShortestOf(outputs[i]);  // the engine computes in floats
}

}  // namespace corvan::engine
