// The settings-file reader and writer on arbitrary bytes, in memory: reading never fails, a
// file written again reads the same, and a value written reads back exactly while every other
// key keeps its value.
#include "core/ProfileText.h"
#include "crc/FileEncoding.h"
#include "fuzz/FuzzText.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace {

using Probe = std::pair<QString, QString>; // section, key

// The keys the file itself names, and a few it may lack.
std::vector<Probe> ProbesOf(QByteArrayView bytes) {
    // Four fixed probes come first, whether or not the file holds them. At most 20 more come from
    // the file's key lines, since a line is added only while fewer than 24 probes exist.
    std::vector<Probe> probes{
        {"Setting", "ADAAREFTDPNAG"}, {"Cmdt", "ADASDAFER1"}, {"Cmdt", "ADASDFFER17"}, {"New", "K"}};
    QString section;
    for (const QString& line : crc::DecodeFileText(bytes).split(u'\n')) {
        const QString text = line.trimmed();
        if (text.startsWith(u'[')) {
            // A section line sets the section for every key line after it.
            section = text.mid(1, text.indexOf(u']') - 1).trimmed();
        } else if (const qsizetype equals = text.indexOf(u'='); equals > 0 && probes.size() < 24) {
            probes.emplace_back(section, text.left(equals).trimmed());
        }
    }
    return probes;
}

// Both section and key are compared without case, so "cmdt" and "adasdffer17" below name the same
// entries as "Cmdt" and "ADASDFFER17".
bool Same(const Probe& a, const Probe& b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) == 0 &&
           a.second.compare(b.second, Qt::CaseInsensitive) == 0;
}

const QString kSections[] = {"Setting", "Cmdt", "cmdt", "New"};
const QString kKeys[] = {"ADAAREFTDPNAG", "ADASDAFER1", "adasdffer17", "K"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Input input = fuzzing::SplitInput(data, size);
    // Bits 0–1 of the choice pick the section and bits 2–3 pick the key. For example, choice 6
    // writes "cmdt" / "ADASDAFER1".
    const Probe written{kSections[input.choice % 4], kKeys[input.choice / 4 % 4]};
    const QString& value = input.value;
    const QByteArrayView file = input.file;

    core::ProfileText text(file);
    const std::vector<Probe> probes = ProbesOf(file);
    std::vector<std::optional<QString>> before;
    for (const Probe& probe : probes)
        before.push_back(text.Value(probe.first, probe.second));

    // Reparses the serialised bytes before any change, so each probe must read exactly as it did
    // from the original file.
    const core::ProfileText again(text.FileBytes());
    for (std::size_t i = 0; i < probes.size(); ++i)
        fuzzing::Check(again.Value(probes[i].first, probes[i].second) == before[i],
                       "a file written again reads the same", probes[i].first + u'/' + probes[i].second);

    text.SetValue(written.first, written.second, value);
    const core::ProfileText after(text.FileBytes());
    // The expected value is the written one in read-back form, with line breaks blanked and length
    // capped.
    fuzzing::Check(after.Value(written.first, written.second) == fuzzing::AsReadBack(value),
                   "a written value reads back exactly", value);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        // Probes naming the written key, in any case, are skipped, since their value has just been
        // changed.
        if (!Same(probes[i], written))
            fuzzing::Check(after.Value(probes[i].first, probes[i].second) == before[i],
                           "other keys keep their values", probes[i].first + u'/' + probes[i].second);
    }
    return 0;
}
