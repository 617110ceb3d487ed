#include "app/WindowSet.h"

#include "app/About.h"

namespace app {

WindowSet::WindowSet(TForm1::Options mainOptions)
    : m_form1(std::make_unique<TForm1>(std::move(mainOptions))), m_form5(std::make_unique<TForm5>()) {
    m_form1->SetAboutWindow(m_form5.get());
}

WindowSet::~WindowSet() = default;

} // namespace app
