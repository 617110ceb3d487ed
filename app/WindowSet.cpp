#include "app/WindowSet.h"

#include "app/About.h"

namespace app {

WindowSet::WindowSet(TForm1::Options mainOptions) {
    // Creation order: each window's creation handler may rely on the ones before it.
    m_form1 = std::make_unique<TForm1>(std::move(mainOptions));
    m_form5 = std::make_unique<TForm5>();
    m_form1->SetAboutWindow(m_form5.get());
}

// The unique_ptr members go in reverse order: the main window, whose log connection and port
// the others borrow, goes last.
WindowSet::~WindowSet() = default;

} // namespace app
