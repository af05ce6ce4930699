#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

// Milliseconds since this process started, from the kernel's start time of the process.
inline double millisecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const auto fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22: starttime
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Resident memory of this process in MiB.
inline double residentMebibytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Heap in use by malloc in KiB: grows with a leak, where resident memory also grows as the
// allocator settles.
inline double heapInUseKibibytes() {
    return double(mallinfo2().uordblks) / 1024.0;
}

// Proportional memory of this process in MiB: the sum of its Pss lines.
inline double proportionalMebibytes() {
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    double kib = 0;
    for (const QByteArray &line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            kib += line.mid(4).trimmed().split(' ').first().toDouble();
    return kib / 1024.0;
}

// One line the driver script reads back: the time to the frame measured, and memory then;
// with `earlierMs`, the time to the window's first frame of all, when that is another one.
inline void reportFigures(const char *what, double ms, double earlierMs = -1) {
    std::printf("%s first_frame_ms=%.1f rss_mib=%.1f pss_mib=%.1f", what, ms, residentMebibytes(),
                proportionalMebibytes());
    if (earlierMs >= 0)
        std::printf(" window_shown_ms=%.1f", earlierMs);
    std::printf("\n");
    std::fflush(stdout);
}
