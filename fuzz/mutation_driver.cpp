// Runs a fuzz target without libFuzzer: every seed once, then deterministic mutations of
// them (bit flips, byte changes, inserts, deletes, splices) until the time or the run
// count is spent. It takes libFuzzer's own flags, so scripts drive both the same way:
//
//   fuzz_target [-max_total_time=S] [-runs=N] [-seed=N] CORPUS_DIR...
//
// An input that crashes the target is written to crash-<n> in the current folder first.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// Replays the seed files through the linked fuzz target, then feeds it randomly altered copies of
// them. main reads the flags, loads the corpus and runs each seed, then loops: pick a seed, alter
// it with Mutate, run the result. RunOne publishes the current input in g_Current, which OnCrash
// reads when a fatal signal arrives, so the target must be called through RunOne for its input to
// be saved. Mutated inputs never join the corpus, so each lies at most four edits from a seed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak, so a target without its own initializer still links; the address is then null, which main
// checks before calling.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being run, for the crash handler.
const Bytes* g_Current = nullptr;

// Uses raw open and write instead of streams, since the heap may already be damaged when the
// signal arrives.
void OnCrash(int sig) {
    if (g_Current != nullptr) {
        char name[64];
        std::snprintf(name, sizeof name, "crash-%d", static_cast<int>(::getpid()));
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const auto written = ::write(fd, g_Current->data(), g_Current->size());
            (void)written;
            ::close(fd);
        }
        static const char kSaid[] =
            "mutation driver: the target crashed; input written to crash-<pid>\n";
        const auto said = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
        (void)said;
    }
    // With the default action restored, raising the signal again ends the process by that signal,
    // so a calling script sees a crash and not a normal exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The input must outlive the call, because g_Current only borrows it; clearing the pointer keeps a
// later crash from being blamed on an old input.
void RunOne(const Bytes& input) {
    g_Current = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    g_Current = nullptr;
}

Bytes Mutate(const Bytes& seed, const std::vector<Bytes>& corpus, std::mt19937_64& rng) {
    Bytes out = seed;
    const auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : static_cast<std::size_t>(rng() % n);
    };
    // Tokens at the limits of number parsing: 2147483648 and 9223372036854775808 are one past the
    // int32 and int64 maximum, 1e39 overflows a float, 1e400 a double, and 1e-400 underflows to
    // zero.
    static const char* const kTokens[] = {
        "1e400", "-1",    "0", "2147483648", "4096", "1e39", "\"", "{",       "}",
        "[",     "]",     ",", ":",          "null", "\xff", "\n", "\\u0000", "9223372036854775808",
        "-0",    "1e-400"};
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 7) {
            case 0:  // flip a bit
                if (!out.empty()) {
                    out[pick(out.size())] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                }
                break;
            case 1:  // any byte
                if (!out.empty()) {
                    out[pick(out.size())] = static_cast<std::uint8_t>(rng());
                }
                break;
            case 2: {  // insert a token
                const char* t = kTokens[pick(std::size(kTokens))];
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(out.size() + 1)), t,
                           t + std::strlen(t));
                break;
            }
            case 3: {  // delete a run
                if (!out.empty()) {
                    const std::size_t at = pick(out.size());
                    // Clamped to the tail: with 12 bytes and at = 10, at most 2 are removed even
                    // if 16 were drawn.
                    const std::size_t n = std::min(out.size() - at, 1 + pick(16));
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                              out.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            }
            case 4: {  // repeat a run
                if (!out.empty() && out.size() < (1u << 20)) {
                    const std::size_t at = pick(out.size());
                    const std::size_t n = std::min(out.size() - at, 1 + pick(64));
                    // Copied out first, because vector insert must not be given a range inside the
                    // same vector.
                    const Bytes run(out.begin() + static_cast<std::ptrdiff_t>(at),
                                    out.begin() + static_cast<std::ptrdiff_t>(at + n));
                    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), run.begin(),
                               run.end());
                }
                break;
            }
            case 5: {  // splice in part of another seed
                // Needs a non-empty corpus, which main guarantees. Drawing the seed being mutated
                // is fine, since out is a separate copy.
                const Bytes& other = corpus[pick(corpus.size())];
                if (!other.empty()) {
                    const std::size_t from = pick(other.size());
                    const std::size_t n = std::min(other.size() - from, 1 + pick(256));
                    out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(out.size() + 1)),
                               other.begin() + static_cast<std::ptrdiff_t>(from),
                               other.begin() + static_cast<std::ptrdiff_t>(from + n));
                }
                break;
            }
            default:  // cut short
                if (!out.empty()) {
                    out.resize(pick(out.size()));
                }
                break;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    double seconds = 0.0;
    long long runs = -1;
    std::uint64_t seed = 1;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-max_total_time=", 0) == 0) {
            seconds = std::stod(a.substr(16));
        } else if (a.rfind("-runs=", 0) == 0) {
            runs = std::stoll(a.substr(6));
        } else if (a.rfind("-seed=", 0) == 0) {
            seed = std::stoull(a.substr(6));
        } else if (a.rfind('-', 0) == 0) {
            continue;  // other libFuzzer flags mean nothing here
        } else if (std::filesystem::is_directory(a)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(a)) {
                files.push_back(e.path());
            }
            // Directory order is unspecified and seeds are picked by index, so sorting is what
            // lets the same -seed repeat the same inputs.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                std::ifstream in(f, std::ios::binary);
                corpus.emplace_back(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
            }
        } else {
            std::ifstream in(a, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
        }
    }
    // One empty seed keeps the modulo by corpus.size() below valid and gives Mutate something to
    // grow from.
    if (corpus.empty()) {
        corpus.emplace_back();
    }
    // SIGABRT covers an uncaught exception, which ends in abort, and SIGILL the __builtin_trap of
    // a target's own checks on x86.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(sig, OnCrash);
    }
    for (const Bytes& input : corpus) {
        RunOne(input);
    }
    if (runs < 0 && seconds <= 0.0) {
        runs = 0;  // as libFuzzer with -runs=0: the seeds only
    }
    std::mt19937_64 rng(seed);
    const auto start = std::chrono::steady_clock::now();
    long long done = 0;
    // A negative runs means no count limit, leaving the clock to end the loop.
    for (; runs < 0 || done < runs; ++done) {
        // The clock is read only every 64th run to keep its cost low. Seed replay comes before
        // start, so it does not use up the time.
        if (seconds > 0.0 && (done & 63) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
                seconds) {
            break;
        }
        const Bytes& base = corpus[static_cast<std::size_t>(rng() % corpus.size())];
        RunOne(Mutate(base, corpus, rng));
    }
    std::printf("mutation driver: %zu seeds and %lld mutated inputs, no crash\n", corpus.size(),
                done);
    return 0;
}
