#pragma once
// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput (libFuzzer's
// entry point). Built with clang and -DTAMZO_FUZZ=ON they are libFuzzer
// programs; otherwise driver.cpp runs them over their seed corpus and a fixed
// number of deterministic mutations of it, as a ctest case.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property of the parser that must hold for every input: a broken one stops
// the run like a crash, so the input is kept.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Text as the programs read it from a file (invalid UTF-8 becomes U+FFFD).
inline QString fuzzText(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
