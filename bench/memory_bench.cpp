// The program's large arrays (platform/largearray.h) against plain containers, at the sizes the
// start fills: a catalogue's bytes (2.5 MiB), the listing's text (5 MiB) and the sort's keys
// (1 MiB). Each array is filled whole, as the program fills them, again and again: made anew for
// every fill (as each listing read makes its own), and kept from one fill to the next. The whole
// run is then made again in a process with transparent huge pages switched off (see hugepages.h);
// the summary gives each kind of array against the plain one filled the same way.

#include "platform/largearray.h"

#include "hugepages.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace kivrel;

namespace {

constexpr std::size_t kKiB = 1024;
bool g_withoutHugePages = false;

void fill(char *data, std::size_t bytes, std::size_t round)
{
    std::memset(data, int('a' + round % 26), bytes);
    benchmark::DoNotOptimize(data);
    benchmark::ClobberMemory();
}

// Fills an array of the benchmark's size at each iteration: fillOne(bytes, round).
template <typename FillOne>
void eachIteration(benchmark::State &state, FillOne fillOne)
{
    const auto bytes = std::size_t(state.range(0)) * kKiB;
    std::size_t round = 0;
    for (auto _ : state)
        fillOne(bytes, round++);
}

void BM_NewLargeArray(benchmark::State &state)
{
    eachIteration(state, [](std::size_t bytes, std::size_t round) {
        LargeArray<char> array;
        array.resizeUninitialised(bytes);
        fill(array.data(), bytes, round);
    });
}

void BM_NewQByteArray(benchmark::State &state)
{
    eachIteration(state, [](std::size_t bytes, std::size_t round) {
        QByteArray array(qsizetype(bytes), Qt::Uninitialized);
        fill(array.data(), bytes, round);
    });
}

void BM_NewVector(benchmark::State &state)
{
    eachIteration(state, [](std::size_t bytes, std::size_t round) {
        std::vector<char> array(bytes);
        fill(array.data(), bytes, round);
    });
}

void BM_KeptLargeArray(benchmark::State &state)
{
    LargeArray<char> array;
    eachIteration(state, [&array](std::size_t bytes, std::size_t round) {
        array.clear();
        array.resizeUninitialised(bytes);
        fill(array.data(), bytes, round);
    });
}

void BM_KeptQByteArray(benchmark::State &state)
{
    QByteArray array;
    eachIteration(state, [&array](std::size_t bytes, std::size_t round) {
        array.resize(qsizetype(bytes));
        fill(array.data(), bytes, round);
    });
}

// The catalogue's bytes, the listing's text and the sort's keys, in KiB.
void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(2560)->Arg(5120)->Arg(1024);
}
constexpr int kRepetitions = 5;
BENCHMARK(BM_NewLargeArray)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_NewQByteArray)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_NewVector)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_KeptLargeArray)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_KeptQByteArray)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_seconds[run.run_name.function_name + "/" + run.run_name.args] =
                    run.real_accumulated_time / double(run.iterations);
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nSummary, %s (median of the repetitions, same run):\n",
                    g_withoutHugePages ? "without transparent huge pages" : "as the system gives memory");
        for (const char *size : {"2560", "5120", "1024"}) {
            ratio("new large array / new QByteArray", "BM_NewLargeArray", "BM_NewQByteArray", size);
            ratio("new large array / new std::vector", "BM_NewLargeArray", "BM_NewVector", size);
            ratio("kept large array / kept QByteArray", "BM_KeptLargeArray", "BM_KeptQByteArray", size);
            ratio("new large array / kept QByteArray", "BM_NewLargeArray", "BM_KeptQByteArray", size);
        }
    }

private:
    void ratio(const char *what, const std::string &subject, const std::string &baseline, const std::string &size)
    {
        const auto s = m_seconds.find(subject + "/" + size);
        const auto b = m_seconds.find(baseline + "/" + size);
        if (s == m_seconds.end() || b == m_seconds.end()) {
            std::printf("  %-40s %5s KiB: not measured\n", what, size.c_str());
            return;
        }
        std::printf("  %-40s %5s KiB: %7.3f ms / %7.3f ms = %6.2fx\n", what, size.c_str(), s->second * 1e3,
                    b->second * 1e3, s->second / b->second);
    }
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char **argv)
{
    g_withoutHugePages = bench::takeWithoutHugePages(argc, argv);
    std::vector<std::string> handedOn(argv + 1, argv + argc);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!g_withoutHugePages) {
        std::printf("\nThe same in a process without transparent huge pages:\n");
        const int code = bench::runSelfWithoutHugePages(handedOn);
        if (code != 0)
            std::printf("  the run without huge pages failed (%d)\n", code);
    }
    return 0;
}
