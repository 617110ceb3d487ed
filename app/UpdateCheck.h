#pragma once

namespace app {

// Starts the check for a newer release without waiting for it. On Linux the program is
// updated by the package manager, so there is nothing to ask and this returns at once.
void StartUpdateCheck();

} // namespace app
