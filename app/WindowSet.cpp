#include "app/WindowSet.h"

#include "app/About.h"
#include "commands/CommandWindow.h"
#include "datalog/TForm4.h"
#include "generators/GeneratorWindow.h"
#include "plot/PlotWindow.h"
#include "tools/EncodingWindow.h"
#include "tools/LengthWindow.h"

namespace app {

WindowSet::WindowSet(TForm1::Options mainOptions) {
    // Creation order: each window's creation handler may rely on the ones before it.
    m_form1 = std::make_unique<TForm1>(std::move(mainOptions));
    TForm1& main = *m_form1;

    m_form4 = std::make_unique<TForm4>(main);
    main.AttachWindow(SecondaryWindow::DataManagement, *m_form4,
                      [form4 = m_form4.get()] { form4->Present(); });

    m_form5 = std::make_unique<TForm5>();
    main.SetAboutWindow(m_form5.get());

    m_form2 = std::make_unique<TForm2>();
    main.AttachWindow(SecondaryWindow::LengthConverter, *m_form2);

    m_form6 = std::make_unique<TForm6>(main);
    main.AttachWindow(SecondaryWindow::SineGenerator, *m_form6);

    m_form7 = std::make_unique<TForm7>(main);
    main.AttachWindow(SecondaryWindow::Encoding, *m_form7);

    m_form8 = std::make_unique<TForm8>(main);
    main.AttachWindow(SecondaryWindow::CosineGenerator, *m_form8);

    m_form9 = std::make_unique<TForm9>(main);
    main.AttachWindow(SecondaryWindow::Commands, *m_form9);

    m_plot = std::make_unique<plot::PlotWindow>();
    main.AttachWindow(SecondaryWindow::Plot, *m_plot);
    main.SetReceivedFrameListener([plotWindow = m_plot.get()](const QString& frameText, bool hexMode) {
        plotWindow->AddFrame(frameText, hexMode);
    });

    // The program ends without the other windows' close handlers (they would ask their own
    // questions), so what those handlers write is written here, in creation order.
    main.SetOtherWindowsSave([this] {
        m_form4->SaveState();
        m_form9->SaveState();
    });
}

// The unique_ptr members go in reverse order: the main window, whose log connection and port
// the others borrow, goes last; it stops feeding the plot, which goes first.
WindowSet::~WindowSet() {
    m_form1->SetReceivedFrameListener({});
}

} // namespace app
