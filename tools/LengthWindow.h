#pragma once
// "长度单位换算": converts a length between mil, inch and millimetre. Each row's button
// converts that row's value into the other two rows.
#include "tools/LengthUnits.h"

#include <QWidget>
#include <array>

class QLineEdit;

namespace tools {

class TForm2 final : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    void Button1Click(); // from mil
    void Button2Click(); // from inch
    void Button3Click(); // from millimetre

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Convert(LengthUnit from);

    std::array<QLineEdit*, 3> m_fields{}; // Edit1 mil, Edit2 inch, Edit3 millimetre
    bool m_centred = false;
};

} // namespace tools
