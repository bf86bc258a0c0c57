// Runs a fuzz target without libFuzzer (any compiler): every file of the seed
// folders and files given, then a fixed number of mutations of them made by a
// seeded generator, so a run is the same every time and takes a few seconds.
//   fuzz_x SEEDS_FOLDER_OR_FILE… [--runs N]      (TAMZO_FUZZ_RUNS sets N too)
// An input that breaks a property or crashes stops the run; it is written to
// fuzz-crash-<target>.bin in the current folder first, so it can be replayed
// by giving that file alone.
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// xorshift64*: the same mutations on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

const unsigned char kInteresting[] = {0,   1,   0x7f, 0x80, 0xff, '\r', '\n', '=', '[', ']', '\\', '@', ' ',
                                      '$', '-', '.',  ',',  '(',  ')',  '\'', ';', '#', ':', '0',  '9'};

std::string mutate(const std::string& in, const std::vector<std::string>& corpus, Random& rnd)
{
    std::string s = in;
    const int steps = 1 + static_cast<int>(rnd.below(4));
    for (int i = 0; i < steps; ++i) {
        switch (rnd.below(8)) {
        case 0:  // flip a bit
            if (!s.empty()) s[rnd.below(s.size())] ^= static_cast<char>(1u << rnd.below(8));
            break;
        case 1:  // a random byte
            if (!s.empty()) s[rnd.below(s.size())] = static_cast<char>(rnd.next());
            break;
        case 2:  // an interesting byte
            if (!s.empty()) s[rnd.below(s.size())] = static_cast<char>(kInteresting[rnd.below(sizeof kInteresting)]);
            break;
        case 3:  // insert bytes
            s.insert(rnd.below(s.size() + 1), 1 + rnd.below(4),
                     static_cast<char>(kInteresting[rnd.below(sizeof kInteresting)]));
            break;
        case 4:  // erase a run
            if (!s.empty()) {
                const std::size_t at = rnd.below(s.size());
                s.erase(at, 1 + rnd.below(std::min<std::size_t>(16, s.size() - at)));
            }
            break;
        case 5:  // repeat a run
            if (!s.empty() && s.size() < 4096) {
                const std::size_t at = rnd.below(s.size());
                const std::string run = s.substr(at, 1 + rnd.below(32));
                s.insert(rnd.below(s.size() + 1), run);
            }
            break;
        case 6:  // splice with another seed
            if (!corpus.empty()) {
                const std::string& other = corpus[rnd.below(corpus.size())];
                s = s.substr(0, rnd.below(s.size() + 1)) + other.substr(rnd.below(other.size() + 1));
            }
            break;
        default:  // cut short
            if (!s.empty()) s.resize(rnd.below(s.size()));
            break;
        }
    }
    return s;
}

std::string current;
std::string crashFile;

void keepInput()
{
    if (FILE* f = std::fopen(crashFile.c_str(), "wb")) {
        std::fwrite(current.data(), 1, current.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "the input is kept in %s\n", crashFile.c_str());
    }
}

void onSignal(int sig)
{
    keepInput();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void run(const std::string& input)
{
    current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long runs = qEnvironmentVariableIsSet("TAMZO_FUZZ_RUNS") ? qEnvironmentVariableIntValue("TAMZO_FUZZ_RUNS") : 3000;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atol(argv[++i]);
            continue;
        }
        const QFileInfo where(QString::fromLocal8Bit(argv[i]));
        QStringList files;
        if (where.isDir()) {
            for (const QFileInfo& f : QDir(where.filePath()).entryInfoList(QDir::Files, QDir::Name))
                files << f.filePath();
        } else if (where.isFile()) {
            files << where.filePath();
        } else {
            std::fprintf(stderr, "no seed file or folder %s\n", argv[i]);
            return 2;
        }
        for (const QString& name : files) {
            QFile f(name);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
                return 2;
            }
            corpus.push_back(f.readAll().toStdString());
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "no seeds: give the seed folder\n");
        return 2;
    }
    crashFile = "fuzz-crash-" + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString() + ".bin";
    std::signal(SIGABRT, onSignal);
    std::signal(SIGSEGV, onSignal);
    std::signal(SIGFPE, onSignal);
    std::signal(SIGBUS, onSignal);

    run(std::string());
    for (const std::string& seed : corpus) run(seed);
    Random rnd{0x9E3779B97F4A7C15ULL};
    for (long i = 0; i < runs; ++i) run(mutate(corpus[static_cast<std::size_t>(i) % corpus.size()], corpus, rnd));
    std::printf("%zu seeds and %ld mutations: every property held\n", corpus.size(), runs);
    return 0;
}
