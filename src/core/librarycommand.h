// The template that turns one flat library function into one library command.
//
//     CommandGroup group(worker);
//     group.Add("Page.getRotation", ZDL_PageGetRotation, {"page"});
//     group.Add("Page.getPageInfo", ZDL_PageGetPageInfo, {"page", "flip_y", "apply_rotation", "extra_rotation"},
//               {"width", "height", "matrix", "rotation"});
//
// The first parameters of the function, as many as there are keys, are read from the message's data by their
// types; the remaining ones are outputs. A record pointer among the inputs that is not const is read and also
// answered. One output is answered bare; several as a dictionary under the given names, an updated record under
// its own key. The function pointer is kept as a value, so functions of one signature share one instantiation.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/commandkinds.h"
#include "core/commands.h"

namespace zandrel {

namespace command_detail {

// The worker's side of a library command, defined by the worker, so that the core needs no more of it than its name.
/// Adds `command` to the worker's library commands under `name`.
void Register(PDFWorkerInstance& worker, const std::string& name, LibraryCommand command);
/// Answers a library command with `result`.
void Reply(PDFWorkerInstance& worker, const WorkerVar& result, const WorkerVar& callbackId);

template <class T>
constexpr bool kIsOutput = std::is_pointer_v<T>&& OutputKind<std::remove_pointer_t<T>>::kSupported;

template <class T>
constexpr bool kIsInOutRecord = std::is_pointer_v<T> && !std::is_const_v<std::remove_pointer_t<T>> &&
                                RecordFields<std::remove_pointer_t<T>>::kIsRecord;

/// The value of one input while the call runs, with whatever it needs kept alive.
template <class T>
using InputOf = InputKind<std::remove_cv_t<T>>;

template <class... Params, size_t... In, size_t... Out>
void Run(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
         ZDL_Exception (*function)(Params...), const std::array<const char*, sizeof...(In)>& keys,
         const std::array<const char*, sizeof...(Out)>& names, std::index_sequence<In...>,
         std::index_sequence<Out...>) {
    using ParamTuple = std::tuple<Params...>;
    constexpr size_t kInputs = sizeof...(In);
    // Every argument is read before the call, so a wrong one never reaches the library.
    std::tuple<InputOf<std::tuple_element_t<In, ParamTuple>>...> inputs{
        InputOf<std::tuple_element_t<In, ParamTuple>>(data, keys[In])...};
    std::tuple<typename OutputKind<std::remove_pointer_t<std::tuple_element_t<kInputs + Out, ParamTuple>>>::Slot...>
        outputs{};
    Common::ThrowOnError(function(std::get<In>(inputs).get()..., &std::get<Out>(outputs).value...));

    // The answer: every output, then every record that the call may have updated. A fixed array, since a
    // command's answer is built for every message.
    constexpr size_t kInOut = (size_t{kIsInOutRecord<std::tuple_element_t<In, ParamTuple>>} + ... + 0);
    constexpr size_t kAnswers = sizeof...(Out) + kInOut;
    [[maybe_unused]] std::array<std::pair<const char*, WorkerVar>, kAnswers> answers;
    [[maybe_unused]] size_t count = 0;
    ((answers[count++] = {names[Out], std::get<Out>(outputs).Reply()}), ...);
    (
        [&] {
            if constexpr (kIsInOutRecord<std::tuple_element_t<In, ParamTuple>>) {
                answers[count++] = {keys[In], std::get<In>(inputs).Reply()};
            }
        }(),
        ...);
    if constexpr (kAnswers == 0) {
        Reply(worker, WorkerVar(), callbackId);
    } else if constexpr (kAnswers == 1) {
        Reply(worker, answers.front().second, callbackId);
    } else {
        WorkerDictionary reply;
        for (auto& [name, value] : answers) reply.set(name, value);
        Reply(worker, reply, callbackId);
    }
}

template <class... Params>
constexpr size_t CountOutputs(size_t inputs) {
    constexpr bool output[] = {kIsOutput<Params>..., false};
    size_t count = 0;
    for (size_t i = inputs; i < sizeof...(Params); ++i) count += output[i] ? 1 : 0;
    return count;
}

template <class... Params>
constexpr size_t CountInOut(size_t inputs) {
    constexpr bool in_out[] = {kIsInOutRecord<Params>..., false};
    size_t count = 0;
    for (size_t i = 0; i < inputs; ++i) count += in_out[i] ? 1 : 0;
    return count;
}

}  // namespace command_detail

/// Registers the library commands of one class.
class CommandGroup {
public:
    explicit CommandGroup(PDFWorkerInstance& worker) : m_worker(worker) {}

    /// A command whose outputs, if more than one, are named by `names` in order.
    template <class... Params, size_t Inputs, size_t Names>
    void Add(const char* name, ZDL_Exception (*function)(Params...), const char* const (&keys)[Inputs],
             const char* const (&names)[Names]) {
        Register<Inputs, Names>(name, function, keys, names);
    }
    template <class... Params, size_t Inputs>
    void Add(const char* name, ZDL_Exception (*function)(Params...), const char* const (&keys)[Inputs]) {
        constexpr const char* result[] = {"result"};
        Register<Inputs, 1>(name, function, keys, result);
    }
    /// A command without outputs whose several updated records are answered under their keys.
    template <class... Params, size_t Inputs>
    void AddRecordsOnly(const char* name, ZDL_Exception (*function)(Params...), const char* const (&keys)[Inputs]) {
        Register<Inputs, 0>(name, function, keys, nullptr);
    }
    template <class... Params>
    void Add(const char* name, ZDL_Exception (*function)(Params...)) {
        constexpr const char* result[] = {"result"};
        Register<0, 1>(name, function, nullptr, result);
    }

private:
    template <size_t Inputs, size_t Names, class... Params>
    void Register(const char* name, ZDL_Exception (*function)(Params...), const char* const* keys,
                  const char* const* names) {
        constexpr size_t kOutputs = command_detail::CountOutputs<Params...>(Inputs);
        static_assert(Inputs + kOutputs == sizeof...(Params),
                      "every parameter after the keyed inputs must be an output pointer");
        static_assert(kOutputs + command_detail::CountInOut<Params...>(Inputs) <= 1 || Names == kOutputs,
                      "a command with several outputs names each of them");
        std::array<const char*, Inputs> key_array{};
        std::array<const char*, kOutputs> name_array{};
        for (size_t i = 0; i < Inputs; ++i) key_array[i] = keys[i];
        for (size_t i = 0; i < kOutputs; ++i) name_array[i] = Names == kOutputs ? names[i] : "result";
        command_detail::Register(
            m_worker, name,
            [function, key_array, name_array](PDFWorkerInstance& worker, const WorkerDictionary& data,
                                              const WorkerVar& callbackId) {
                command_detail::Run(worker, data, callbackId, function, key_array, name_array,
                                    std::make_index_sequence<Inputs>(), std::make_index_sequence<kOutputs>());
            });
    }

    PDFWorkerInstance& m_worker;
};

}  // namespace zandrel
