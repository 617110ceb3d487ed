#include "app/UpdateCheck.h"

namespace app {

void StartUpdateCheck() {
    // Updates come from the distribution's package manager, which also replaces the program
    // file; the program itself neither asks a server nor downloads anything.
}

} // namespace app
