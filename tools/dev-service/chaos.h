#pragma once

#include <QString>

#include <chrono>
#include <random>

// Faults a real network makes, for soak runs: a share of the requests meets one of them, the
// same ones on every run with the same seed.
enum class Fault {
    None,
    DropBefore,  // answered, then the kept-alive connection closes unannounced
    DropAfter,   // request read, connection closed, no answer
    CutShort,    // half the announced body, then closed
    ServerError, // 503 with an "error" text
    Slow,        // answered after the slow delay
    Malformed,   // 200 with JSON cut off inside the document
    Nested,      // 200 with a document nested 100,000 deep
};

class Chaos {
public:
    Chaos(double fraction, quint32 seed, std::chrono::milliseconds slow);

    bool enabled() const { return fraction_ > 0; }
    // The fault for the next request, and its number (from 1) for the log.
    Fault draw();
    quint64 drawn() const { return drawn_; }
    std::chrono::milliseconds slow() const { return slow_; }

    static QString name(Fault fault);

private:
    double fraction_;
    std::chrono::milliseconds slow_;
    std::mt19937 generator_;
    quint64 drawn_ = 0;
};
