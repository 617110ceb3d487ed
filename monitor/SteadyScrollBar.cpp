/*
 * Picks up a held scroll bar's range and value changes without passing them to the base
 * sliderChange. Hold saves the handle rectangle and end flags, and Release repaints only if they
 * differ. ScrollBarHold ties Hold and Release to a scope.
 */
#include "monitor/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace monitor {

void SteadyScrollBar::Hold() {
    // A second Hold before Release keeps the first saved look.
    if (!m_held)
        m_before = CurrentLook();
    m_held = true;
}

void SteadyScrollBar::Release() {
    m_held = false;
    if (CurrentLook() != m_before)
        update();
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    if (m_held && (change == SliderRangeChange || change == SliderValueChange))
        return;
    QScrollBar::sliderChange(change);
}

SteadyScrollBar::Look SteadyScrollBar::CurrentLook() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

ScrollBarHold::ScrollBarHold(QScrollBar* bar) : m_bar(dynamic_cast<SteadyScrollBar*>(bar)) {
    if (m_bar)
        m_bar->Hold();
}

ScrollBarHold::~ScrollBarHold() {
    if (m_bar)
        m_bar->Release();
}

} // namespace monitor
