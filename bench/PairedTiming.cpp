/*
 * Times a piece of work and its floor in alternation and reports the ratio of their medians;
 * reportPairedRatio prints the line and returns the verdict.
 */
#include "PairedTiming.h"

#include "BenchSupport.h"

#include <cstdio>
#include <vector>

namespace bench {

namespace {

double microsecondsOf(const std::function<void()> &work)
{
    const auto start = SteadyClock::now();
    work();
    return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
}

} // namespace

PairedMedians interleavedMedians(int samples, const std::function<void()> &floor, const std::function<void()> &work,
                                 const std::function<void()> &prepare)
{
    std::vector<double> workUs;
    std::vector<double> floorUs;
    workUs.reserve(samples);
    floorUs.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        if (prepare)
            prepare();
        // Even samples time the floor first and odd ones the work first, so neither side always
        // follows the other; prepare runs before both and stays outside either timing.
        if (i % 2 == 0) {
            floorUs.push_back(microsecondsOf(floor));
            workUs.push_back(microsecondsOf(work));
        } else {
            workUs.push_back(microsecondsOf(work));
            floorUs.push_back(microsecondsOf(floor));
        }
    }
    // Each median comes from its own vector of samples, and it is the upper middle value when the
    // count is even.
    return {median(workUs), median(floorUs)};
}

bool reportPairedRatio(const char *name, const PairedMedians &medians, double budget)
{
    const bool met = medians.ratio() <= budget;
    std::printf("%s: median %.1f us, floor %.1f us: %.2fx (budget %.1fx): %s\n", name, medians.workUs,
                medians.floorUs, medians.ratio(), budget, met ? "met" : "NOT MET");
    return met;
}

} // namespace bench
