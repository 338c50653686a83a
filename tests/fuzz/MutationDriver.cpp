// Runs a libFuzzer-style target (LLVMFuzzerTestOneInput) where libFuzzer is not at hand (a GCC
// sanitizer build): every seed input first, then mutations of them for a bounded time. No coverage
// guidance, but the same sanitizers watch every run, and the mutations aim at what parsers trip
// on (cut files, swapped bytes, odd numbers and brackets, pieces of other inputs). The sequence is
// fixed by --seed; an input that kills the run is written to --crash-file first.
//   fuzz_x --seconds 5 --seed 1 --crash-file crash.bin corpus-file-or-folder...
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define RH_SANITIZED 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string gCurrent;
std::string gCrashFile = "fuzz-crash.bin";

void SaveCurrent() {
    std::ofstream(gCrashFile, std::ios::binary) << gCurrent;
    std::fprintf(stderr, "fuzz: the failing input (%zu bytes) is in %s\n", gCurrent.size(), gCrashFile.c_str());
}

const char* const kTokens[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "true", "-1", "0", "1e308", "-1e308",
                               "2147483648", "4294967296", "1.5", "\"\"", "{}", "[]", "\"@\"", "\"@/\"",
                               "\"res:\"", "\"template\"", "\"children\"", "\"components\"", "\"type\"", "\\u0000",
                               "\"at\"", "\"finger\"", "\"x\"", "\"events\"", "\"tap\"", "\"target\""};

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}
    size_t Pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

    std::string Mutate(std::string s, const std::vector<std::string>& corpus) {
        for (size_t i = 0, n = 1 + Pick(4); i < n; ++i) {
            size_t at = Pick(s.size() + 1);
            switch (Pick(7)) {
                case 0: if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << Pick(8))); break;
                case 1: if (at < s.size()) s[at] = static_cast<char>(Pick(256)); break;
                case 2: s.insert(at, kTokens[Pick(std::size(kTokens))]); break;
                case 3: s.erase(at, Pick(64)); break;
                case 4: s.resize(at); break;
                case 5: {  // repeat a piece: deep or long nesting
                    std::string piece = s.substr(at, 1 + Pick(16));
                    for (size_t r = 0, times = Pick(200); r < times; ++r) s.insert(at, piece);
                    break;
                }
                default: {  // a piece of another input
                    const std::string& other = corpus[Pick(corpus.size())];
                    size_t from = Pick(other.size() + 1);
                    s.insert(at, other.substr(from, Pick(256)));
                }
            }
        }
        return s.size() > (1u << 20) ? s.substr(0, 1u << 20) : s;
    }

private:
    std::mt19937_64 rng_;
};

void Run(const std::string& input) {
    gCurrent = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(gCurrent.data()), gCurrent.size());
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    uint64_t seed = 1;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--crash-file" && i + 1 < argc) gCrashFile = argv[++i];
        else {
            std::vector<std::filesystem::path> files;
            if (std::filesystem::is_directory(a)) {
                for (auto& e : std::filesystem::directory_iterator(a)) files.push_back(e.path());
                std::sort(files.begin(), files.end());
            } else {
                files.push_back(a);
            }
            for (auto& f : files) {
                std::ifstream in(f, std::ios::binary);
                corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz: no seed inputs given\n");
        return 2;
    }
#ifdef RH_SANITIZED
    __sanitizer_set_death_callback(SaveCurrent);
#endif
    for (const std::string& input : corpus) Run(input);
    Mutator mutator(seed);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t runs = corpus.size();
    while (std::chrono::steady_clock::now() < end) {
        Run(mutator.Mutate(corpus[mutator.Pick(corpus.size())], corpus));
        ++runs;
    }
    std::printf("fuzz: %zu inputs (%zu seeds), no failure\n", runs, corpus.size());
    return 0;
}
