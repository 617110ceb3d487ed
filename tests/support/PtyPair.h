#pragma once
// A pseudo-terminal pair standing in for the cable and the device: the program opens the
// slave path, the test plays the device on the master.
#include "core/UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <chrono>

namespace testsupport {

class PtyPair {
public:
    PtyPair(); // raw mode on the slave side so bytes pass unchanged; throws on failure
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const QString& slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master.get(); }

    // Writes all bytes to the master (the device sends).
    void deviceWrite(const QByteArray& bytes);
    // Reads from the master until count bytes arrived or the timeout passed.
    QByteArray deviceRead(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Reads whatever arrives until the line was quiet for quietFor.
    QByteArray deviceReadUntilQuiet(std::chrono::milliseconds quietFor = std::chrono::milliseconds(200));
    // Closes the master (the device goes away: the slave side hangs up).
    void closeMaster();

private:
    core::UniqueFd m_master;
    core::UniqueFd m_slaveKeepAlive; // keeps the pair alive until the program opens the slave
    QString m_slavePath;
};

} // namespace testsupport
