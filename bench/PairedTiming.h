#pragma once

#include <functional>

namespace bench {

// Medians of a piece of work and of its floor, timed in alternation: a disk's
// commit time drifts many-fold with its state, so the two sides take turns,
// each going first every other time.
struct PairedMedians
{
    double workUs = 0;
    double floorUs = 0;
    double ratio() const { return workUs / floorUs; }
};

// `prepare`, when given, runs untimed before each sample of the work.
PairedMedians interleavedMedians(int samples, const std::function<void()> &floor, const std::function<void()> &work,
                                 const std::function<void()> &prepare = {});

// Prints "<name>: median W us, floor F us: R.RRx (budget B.Bx): met"; true when met.
bool reportPairedRatio(const char *name, const PairedMedians &medians, double budget);

} // namespace bench
