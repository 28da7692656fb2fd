/*
 * Runs a form script in a forked child and brings back what it changed. The parent turns the
 * fields and the event into JSON before the fork; the child loads that text into a fresh mujs
 * state, runs the prelude, the context scripts, the script and the epilogue in that order, and
 * writes one message to a pipe. The first byte of the message tells its kind: '{' opens an
 * outcome, '!' a script error and '#' a heap overrun. The parent reads until end of file or the
 * deadline, reaps the child, and only then judges the result. The globals for the heap count and
 * the output belong to the child's copy of the process, so the parent's stay untouched.
 */
#include "forms/script_runner.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mujs.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "runtime/errors.hpp"
#include "runtime/settings.hpp"

namespace corvan::forms {

namespace {

// What the script sees: getField(name).value, also as this.getField, and the key-stroke event.
constexpr const char* kPrelude = R"(
var __input = JSON.parse(__inputText);
var __fields = __input.fields, __changed = {};
function getField(name) {
  name = String(name);
  if (!Object.prototype.hasOwnProperty.call(__fields, name)) return null;
  return {
    name: name,
    get value() { return __fields[name]; },
    set value(v) { __fields[name] = String(v); __changed[name] = __fields[name]; },
    get valueAsString() { return __fields[name]; }
  };
}
var event = __input.event || { rc: true, value: '', change: '' };
if (__input.target !== undefined) { event.target = getField(__input.target); event.targetName = __input.target; }
var app = { alert: function () {}, beep: function () {} };
var __document = { getField: getField };
)";

// Runs after the context scripts when what they set does not count.
constexpr const char* kForgetContextChanges = "__fields = JSON.parse(__inputText).fields; __changed = {};";

// Runs last, in the same state, and sends the outcome. Only an rc of exactly false refuses the key
// stroke; an undefined or deleted rc counts as true. The values pass through String, so the parent
// can read them as text.
constexpr const char* kEpilogue = R"(
__emit(JSON.stringify({ changed: __changed, rc: event.rc !== false, change: String(event.change === undefined ? '' : event.change),
                        value: String(event.value === undefined ? '' : event.value) }));
)";

// The pipe's write end, set by Child before any script runs. It is a global because mujs hands
// Emit nothing but the state.
int g_output = -1;

// The child's heap, counted so that a script that grows without bound is stopped rather than the machine's memory
// taken. Each block starts with its size.
size_t g_heap_used = 0;
bool g_heap_exceeded = false;
// The header is as wide as the strictest alignment, so the address after it still suits any type.
// With a header of 16 bytes, a request for 100 takes 116 from the C heap and counts as 100.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

// Allocates, resizes and frees in one function, as mujs expects: a null block means a new one, and
// a size of 0 frees. Pointers given to mujs lie just past the header, so the function steps back
// to reach the real start.
void* CountedAlloc(void*, void* block, int size) {
    char* start = block ? static_cast<char*>(block) - kBlockHeader : nullptr;
    const size_t old_size = start ? *reinterpret_cast<size_t*>(start) : 0;
    if (size <= 0) {
        g_heap_used -= old_size;
        std::free(start);
        return nullptr;
    }
    // The old size is taken off first, since a resize replaces the block: with 1000 bytes in use,
    // growing a block from 100 to 300 tests 1200 against the limit. On refusal the old block and
    // the count stay as they were, and the flag lets RunOrFail tell this failure from a plain
    // script error.
    if (g_heap_used - old_size + size_t(size) > kScriptMemoryBytes) {
        g_heap_exceeded = true;
        return nullptr;
    }
    char* grown = static_cast<char*>(std::realloc(start, kBlockHeader + size_t(size)));
    if (!grown) return nullptr;
    // The count changes only once realloc has succeeded, so a failed resize leaves it true to the
    // block that still exists.
    g_heap_used = g_heap_used - old_size + size_t(size);
    *reinterpret_cast<size_t*>(grown) = size_t(size);
    return grown + kBlockHeader;
}

void Emit(js_State* J) {
    const char* text = js_tostring(J, 1);
    const size_t size = std::strlen(text);
    size_t written = 0;
    // A pipe may take only part of a long text in one write, so the loop goes on from where the
    // last one stopped.
    while (written < size) {
        const ssize_t n = write(g_output, text + written, size - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    // A C function in mujs must leave its return value on the stack.
    js_pushundefined(J);
}

/// The child's whole life: run, write the outcome or the error, end.
/// Runs one script in the child's state; a failure is written out, and ends the child.
void RunOrFail(js_State* J, int output, const char* name, const std::string& script) {
    // Scripts run with the document as `this`, as form scripts expect.
    if (js_ploadstring(J, name, script.c_str()) != 0 || (js_getglobal(J, "__document"), js_pcall(J, 0)) != 0) {
        // The heap flag goes first: once it is set, the failure is reported as a memory overrun,
        // whatever message mujs gives.
        const std::string message =
            g_heap_exceeded ? std::string("#") : std::string("!") + js_trystring(J, -1, "the script failed");
        [[maybe_unused]] const ssize_t n = write(output, message.data(), message.size());
        _exit(1);
    }
    // Drops the script's result, so the stack is level again for the next script.
    js_pop(J, 1);
}

/// The child's whole life: run, write the outcome or the error, end.
[[noreturn]] void Child(int output, const std::string& input_text, const ScriptInput& input) {
    g_output = output;
    // The processor limit is a second line behind the parent's clock: with kScriptSeconds at 10,
    // SIGXCPU comes after 11 seconds of processor time and the hard limit after 12.
    const rlimit cpu{kScriptSeconds + 1, kScriptSeconds + 2};
    setrlimit(RLIMIT_CPU, &cpu);
    js_State* J = js_newstate(CountedAlloc, nullptr, JS_STRICT);
    if (!J) _exit(3);
    js_newcfunction(J, Emit, "__emit", 1);
    js_setglobal(J, "__emit");
    // A C string is enough here, because JSON writes a zero character as an escape and the text
    // holds no raw zero byte.
    js_pushstring(J, input_text.c_str());
    js_setglobal(J, "__inputText");
    if (js_dostring(J, kPrelude) != 0) _exit(4);
    for (const std::string& script : input.context) RunOrFail(J, output, "[document script]", script);
    // Functions and variables of the context scripts stay defined; only the field values and the
    // record of changes go back to the start. getField reads both through the globals, so objects
    // made earlier see the reset too.
    if (!input.context_changes_count && js_dostring(J, kForgetContextChanges) != 0) _exit(4);
    RunOrFail(J, output, "[script]", input.script);
    if (js_dostring(J, kEpilogue) != 0) _exit(5);
    // _exit ends the child without running the exit handlers or flushing the stdio buffers copied
    // from the parent.
    _exit(0);
}

}  // namespace

ScriptOutcome RunScript(const ScriptInput& input) {
    if (!settings::JavaScriptEnabled()) throw Error("JavaScript is turned off");
    nlohmann::json json;
    json["fields"] = input.fields;
    if (!input.target.empty()) json["target"] = input.target;
    if (input.key_stroke) {
        const KeyStroke& k = *input.key_stroke;
        json["event"] = {{"value", k.value},          {"change", k.change}, {"selStart", k.selection_start},
                         {"selEnd", k.selection_end}, {"rc", true},         {"willCommit", false},
                         {"fieldName", k.field_name}, {"name", "Keystroke"}};
    }
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    const std::string input_text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw Error("The script cannot be started");
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        throw Error("The script cannot be started");
    }
    if (child == 0) {
        close(pipe_ends[0]);
        Child(pipe_ends[1], input_text, input);
    }
    // The parent must drop its copy of the write end, or read would never see end of file after
    // the child ends.
    close(pipe_ends[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kScriptSeconds);
    bool timed_out = false;
    for (;;) {
        // The time left is worked out anew on each pass, so neither signals nor a steady trickle
        // of output can stretch the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd fd{pipe_ends[0], POLLIN, 0};
        const int ready = poll(&fd, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timed_out = ready == 0;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
        // Zero is the normal end: the child has closed its end by exiting.
        if (n <= 0) break;
        output.append(buffer, size_t(n));
    }
    close(pipe_ends[0]);
    if (timed_out) kill(child, SIGKILL);
    int status = 0;
    // Waiting reaps the child, also after a kill, so no zombie is left; a signal in between only
    // restarts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timed_out || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)))
        throw Error("The script ran past " + std::to_string(kScriptSeconds) + " seconds and was stopped");
    if (!output.empty() && output[0] == '#') {
        throw Error("The script asked for more than " + std::to_string(kScriptMemoryBytes >> 20) +
                    " MiB and was stopped");
    }
    if (!output.empty() && output[0] == '!') throw Error("The script failed: " + output.substr(1));
    // Catches the exits that send no message, such as codes 3 to 5 from Child, and deaths by other
    // signals.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Error("The script did not finish");
    // With exceptions off, malformed text gives a discarded value, which the next line turns into
    // this library's own error.
    const auto result = nlohmann::json::parse(output, nullptr, false);
    if (result.is_discarded() || !result.is_object()) throw Error("The script gave no outcome");
    ScriptOutcome outcome;
    for (const auto& [name, value] : result["changed"].items()) outcome.changed_fields[name] = value.get<std::string>();
    outcome.rc = result.value("rc", true);
    outcome.change = result.value("change", "");
    outcome.value = result.value("value", "");
    return outcome;
}

}  // namespace corvan::forms
