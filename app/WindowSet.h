#pragma once
// The program's windows, each created once at start-up in a fixed order and destroyed in the
// reverse order when the program ends. Only the main window is shown at start; the others
// are shown modeless from the main window and hidden again when closed.
#include "app/Main.h"

#include <memory>

namespace datalog {
class TForm4;
}
namespace commands {
class TForm9;
}
namespace generators {
class TForm6;
class TForm8;
} // namespace generators
namespace plot {
class PlotWindow;
}
namespace tools {
class TForm2;
class TForm7;
} // namespace tools

namespace app {

class TForm5;
using commands::TForm9;
using datalog::TForm4;
using generators::TForm6;
using generators::TForm8;
using tools::TForm2;
using tools::TForm7;

class WindowSet {
public:
    explicit WindowSet(TForm1::Options mainOptions = {});
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    TForm1& Form1() { return *m_form1; }
    TForm4& Form4() { return *m_form4; }
    TForm5& Form5() { return *m_form5; }
    TForm2& Form2() { return *m_form2; }
    TForm6& Form6() { return *m_form6; }
    TForm7& Form7() { return *m_form7; }
    TForm8& Form8() { return *m_form8; }
    TForm9& Form9() { return *m_form9; }
    plot::PlotWindow& Plot() { return *m_plot; }

private:
    // In creation order. The main window comes first: the others reach it (its port, its log
    // connection) through core::MainWindowAccess, and it is destroyed last.
    std::unique_ptr<TForm1> m_form1;          // 1: main window
    std::unique_ptr<TForm4> m_form4;          // 2: data management (borrows the log connection)
    std::unique_ptr<TForm5> m_form5;          // 3: About
    std::unique_ptr<TForm2> m_form2;          // 4: length-unit converter
    std::unique_ptr<TForm6> m_form6;          // 5: sine generator
    std::unique_ptr<TForm7> m_form7;          // 6: character encoding (reads the encoding keys again)
    std::unique_ptr<TForm8> m_form8;          // 7: cosine generator
    std::unique_ptr<TForm9> m_form9;          // 8: command window (restores its table, may start row timers)
    std::unique_ptr<plot::PlotWindow> m_plot; // 9: live plot of received numbers
};

} // namespace app
