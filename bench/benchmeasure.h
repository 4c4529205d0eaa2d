#pragma once

#include <QByteArray>
#include <QFile>
#include <ctime>

// Figures the benchmarks print beside the wall clock.
namespace bench {

// Peak resident memory since the last reset, in MB (-1 where /proc cannot tell).
inline double peakMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

inline void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Processor time of the process in ms: on a shared machine the wall clock also counts other work.
inline double cpuMs() {
    return std::clock() * 1000.0 / CLOCKS_PER_SEC;
}

}  // namespace bench
