#pragma once
// A session asked for on the command line: the port and rate chosen in the main window and,
// with --open, the port started once the window shows, as if "启 动" had been pressed.
namespace app {

struct CommandLine;
class TForm1;

// Call after the window is shown; the start runs from the event loop.
void StartSession(TForm1& window, const CommandLine& line);

} // namespace app
