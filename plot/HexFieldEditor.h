#pragma once
// Where each curve's value sits in a HEX frame: one set of controls edits the curve chosen in
// its list (offset, width, byte order, sign, shown or not).
#include "plot/PlotValues.h"

#include <QGroupBox>
#include <array>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace plot {

inline constexpr int kLargestHexOffset = 1023; // a frame is at most one 1 024-byte chunk

class HexFieldEditor final : public QGroupBox {
    Q_OBJECT
public:
    explicit HexFieldEditor(QWidget* parent = nullptr);

    const HexField& Field(int curve) const { return m_fields[curve]; }
    bool Shown(int curve) const { return m_shown[curve]; }
    // Sets a curve's field as the controls would (the editor shows that curve).
    void SetField(int curve, const HexField& field, bool shown);
    // Bytes a frame must hold for the furthest shown field.
    int BytesNeeded() const;

signals:
    // A curve's field changed: its earlier points were read another way.
    void fieldChanged(int curve);

private:
    void ShowCurve(int curve);
    void TakeControls();

    std::array<HexField, kMaxCurves> m_fields{};
    std::array<bool, kMaxCurves> m_shown{true}; // the first curve reads the first byte
    bool m_showing = false;                     // the controls are being filled, not edited
    QComboBox* m_curve = nullptr;
    QCheckBox* m_shownBox = nullptr;
    QSpinBox* m_offset = nullptr;
    QComboBox* m_width = nullptr;
    QComboBox* m_order = nullptr;
    QCheckBox* m_signed = nullptr;
};

} // namespace plot
