#pragma once
// Another program holding a port: a Python process that opens the path and takes the lock
// serial programs on Linux take, until this object goes.
#include "tests/support/ChildProcess.h"

#include <QString>

namespace testsupport {

class PortHolder {
public:
    explicit PortHolder(const QString& path); // waits until the lock is taken

    bool holding() const { return m_holding; }

private:
    ChildProcess m_process;
    bool m_holding = false;
};

} // namespace testsupport
