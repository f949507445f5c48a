#pragma once

// The defaults of the benchmark programs that set our code beside a
// baseline: each benchmark runs five times and the runs of all of them are
// shuffled together (random interleaving), so load that comes and goes on a
// shared machine falls on both sides alike; the console shows each one's
// mean, median, deviation and variation. Flags given on the command line
// come after these and win, e.g. --benchmark_repetitions=1,
// --benchmark_enable_random_interleaving=false or
// --benchmark_display_aggregates_only=false.

#include <benchmark/benchmark.h>

#include <vector>

namespace morlan::bench {

// benchmark::Initialize with the defaults above ahead of the program's own
// arguments.
inline void initializeInterleaved(int argc, char** argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    static std::vector<char*> args;
    args = {argv[0], interleave, repetitions, aggregates};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    benchmark::ReportUnrecognizedArguments(count, args.data());
}

} // namespace morlan::bench
