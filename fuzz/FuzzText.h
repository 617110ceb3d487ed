#pragma once
// What both fuzz targets share: the layout of a fuzz input, texts made from it, the form a
// stored value reads back in, and the check that stops the run.
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzing {

// An input is one byte of choices, the value's length in two bytes (little-endian), the
// value's bytes, then the file. The value's bytes are taken as UTF-8, as GBK, or as UTF-32LE
// code points (a surrogate becomes U+FFFD: no file holds half a pair), after the choice byte's
// high bits; its low bits choose where to write. A short input is all file.
struct Input {
    unsigned choice = 0;
    QString value;
    QByteArrayView file;
};
Input SplitInput(const std::uint8_t* data, std::size_t size);

// What reading gives back of a stored value: each line break a blank, at most 2047 characters.
QString AsReadBack(const QString& written);

[[noreturn]] void Fail(const char* invariant, const QString& detail);

inline void Check(bool held, const char* invariant, const QString& detail = {}) {
    if (!held)
        Fail(invariant, detail);
}

} // namespace fuzzing
