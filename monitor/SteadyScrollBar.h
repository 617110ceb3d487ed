#pragma once
// The monitor pane's vertical scroll bar, which a batch of entries changes in one step.
#include <QRect>
#include <QScrollBar>

namespace monitor {

// Range and value move with every batch, but once the pane is full the handle stays at the
// bottom at its smallest size: while held, the bar takes the changes without painting, and
// on release it is painted again only when it looks different.
class SteadyScrollBar : public QScrollBar {
public:
    SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

    void Hold();
    void Release();

protected:
    void sliderChange(SliderChange change) override;

private:
    struct Look {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };

    Look CurrentLook() const;

    bool m_held = false;
    Look m_before;
};

// Holds a scroll bar's repaints for the lifetime of the scope (a bar of another kind is left
// alone).
class ScrollBarHold {
public:
    explicit ScrollBarHold(QScrollBar* bar);
    ~ScrollBarHold();
    ScrollBarHold(const ScrollBarHold&) = delete;
    ScrollBarHold& operator=(const ScrollBarHold&) = delete;

private:
    SteadyScrollBar* m_bar;
};

} // namespace monitor
