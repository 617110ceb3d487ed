#pragma once
// The program's windows, each created once at start-up in a fixed order and destroyed in the
// reverse order when the program ends. Only the main window is shown at start; the others
// are shown modeless from the main window and hidden again when closed.
#include "app/Main.h"

#include <memory>

namespace app {

class TForm5;

class WindowSet {
public:
    explicit WindowSet(TForm1::Options mainOptions = {});
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    TForm1& Form1() { return *m_form1; }
    TForm5& Form5() { return *m_form5; }

private:
    // In creation order. The main window comes first: the others reach it (its port, its log
    // connection) through core::MainWindowAccess. Each further window takes two lines in the
    // constructor, e.g. m_form4 = std::make_unique<TForm4>(*m_form1); then
    // m_form1->AttachWindow(SecondaryWindow::DataManagement, *m_form4);
    std::unique_ptr<TForm1> m_form1; // main window
    // 2: TForm4, data management
    std::unique_ptr<TForm5> m_form5; // 3: About
    // 4: TForm2, length-unit converter
    // 5: TForm6, sine generator
    // 6: TForm7, character encoding
    // 7: TForm8, cosine generator
    // 8: TForm9, command window
};

} // namespace app
