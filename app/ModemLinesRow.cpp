/*
 * Builds a row of modem-line controls and keeps it in step with a comm::TComm port. The DTR and
 * RTS checkboxes write the port's control settings, and the four lamp labels are restyled from the
 * port's modem-line bits. The constructor wires both directions and installs handlers on the
 * port's OnModemLinesChange and OnBreakSent events; the lamps and the break button change
 * otherwise only through PortStateChanged. A break runs in steps: SendBreak records the requested
 * length and disables the button, PortStateChanged may mark it cut short, and BreakSent reports
 * the outcome and clears the record.
 */
#include "app/ModemLinesRow.h"

#include "comm/SerialComm.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <array>

namespace app {
namespace {

// One lamp's fixed data. kLamps is indexed in the order of the Lamp enum, because a kLamps index
// is cast straight to Lamp.
struct LampDescription {
    const char* objectName;
    QString caption;
    std::uint32_t bit; // MS_ bit of the line
};

// The order must match Lamp {Cts, Dsr, Ring, Carrier} and the four-slot m_lamps and m_states
// arrays.
const std::array<LampDescription, 4> kLamps{{
    {"LampCts", QStringLiteral("CTS"), comm::MS_CTS_ON},
    {"LampDsr", QStringLiteral("DSR"), comm::MS_DSR_ON},
    {"LampRi", QStringLiteral("RI"), comm::MS_RING_ON},
    {"LampDcd", QStringLiteral("DCD"), comm::MS_RLSD_ON},
}};

constexpr int kLampSize = 12;
// Upper bound of the break-length spin box, in milliseconds; the lower bound is 1.
constexpr int kLongestBreakMs = 10000;

// Unavailable leaves the switch, so the dashed ring after it is also what any other value would
// get.
QString LampStyle(ModemLinesRow::LampState state) {
    // Lit, dark, or a hollow grey ring: an unreadable line must not look like a line that is off.
    switch (state) {
    case ModemLinesRow::LampState::On:
        return QStringLiteral("background:#20c020; border:1px solid #106010; border-radius:6px;");
    case ModemLinesRow::LampState::Off:
        return QStringLiteral("background:#304030; border:1px solid #101810; border-radius:6px;");
    case ModemLinesRow::LampState::Unavailable:
        break;
    }
    return QStringLiteral("background:transparent; border:1px dashed #a0a0a0; border-radius:6px;");
}

// The tooltip is the translated template with the caption substituted for %1.
QCheckBox* MakeToggle(const char* objectName, const QString& caption, bool on, QWidget* parent) {
    auto* toggle = new QCheckBox(caption, parent);
    toggle->setObjectName(QLatin1String(objectName));
    toggle->setChecked(on);
    toggle->setToolTip(QCoreApplication::translate("app::ModemLinesRow", "勾选时%1为有效电平").arg(caption));
    return toggle;
}

} // namespace

ModemLinesRow::ModemLinesRow(comm::TComm& port, std::function<void(const QString&)> tell, QWidget* parent)
    : QWidget(parent), m_port(port), m_tell(std::move(tell)) {
    setObjectName(QStringLiteral("ModemLinesRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    // Any control mode other than the disable value shows as checked; toggling then replaces it
    // with the plain enable or disable value.
    m_dtr = MakeToggle("CheckBoxDtr", QStringLiteral("DTR"),
                       port.DtrControl() != comm::TDtrControl::DtrDisable, this);
    m_rts = MakeToggle("CheckBoxRts", QStringLiteral("RTS"),
                       port.RtsControl() != comm::TRtsControl::RtsDisable, this);
    // setChecked ran before this connect, so building the row writes nothing back to the port.
    connect(m_dtr, &QCheckBox::toggled, this, [this](bool on) {
        m_port.SetDtrControl(on ? comm::TDtrControl::DtrEnable : comm::TDtrControl::DtrDisable);
    });
    connect(m_rts, &QCheckBox::toggled, this, [this](bool on) {
        m_port.SetRtsControl(on ? comm::TRtsControl::RtsEnable : comm::TRtsControl::RtsDisable);
    });
    row->addWidget(m_dtr);
    row->addWidget(m_rts);
    row->addSpacing(12);

    // Each lamp starts unavailable, until PortStateChanged or a line-change event reads the port.
    for (std::size_t index = 0; index < kLamps.size(); ++index) {
        auto* lamp = new QLabel(this);
        lamp->setObjectName(QLatin1String(kLamps[index].objectName));
        lamp->setFixedSize(kLampSize, kLampSize);
        lamp->setAccessibleName(kLamps[index].caption);
        auto* caption = new QLabel(kLamps[index].caption, this);
        // The buddy link ties each caption to its lamp label.
        caption->setBuddy(lamp);
        row->addWidget(lamp);
        row->addWidget(caption);
        m_lamps[index] = lamp;
        ShowLamp(static_cast<Lamp>(index), LampState::Unavailable);
    }
    row->addSpacing(12);

    m_breakLength = new QSpinBox(this);
    m_breakLength->setObjectName(QStringLiteral("SpinBreakLength"));
    m_breakLength->setRange(1, kLongestBreakMs);
    m_breakLength->setValue(kDefaultBreakMs);
    m_breakLength->setSuffix(QCoreApplication::translate("app::ModemLinesRow", " 毫秒"));
    m_breakLength->setAccessibleName(QCoreApplication::translate("app::ModemLinesRow", "Break时长"));
    m_break = new QPushButton(QCoreApplication::translate("app::ModemLinesRow", "发送Break"), this);
    m_break->setObjectName(QStringLiteral("ButtonBreak"));
    m_break->setToolTip(
        QCoreApplication::translate("app::ModemLinesRow", "将发送线保持在间隔(Break)状态，时长由左侧设定"));
    // Only PortStateChanged(true) or BreakSent can enable the button.
    m_break->setEnabled(false);
    connect(m_break, &QPushButton::clicked, this, [this] { ui::Guarded([this] { SendBreak(); }); });
    row->addWidget(m_breakLength);
    row->addWidget(m_break);
    row->addStretch();

    // The component delivers its events on this thread; it may have stopped since a line
    // changed, so the lamps show what it answers now.
    port.OnModemLinesChange = [this](comm::TComm*, std::uint32_t) {
        // The bits passed with the event are ignored; ModemLines is read again and may be empty,
        // which turns every lamp unavailable.
        ui::Guarded([this] { ShowLines(m_port.ModemLines()); });
    };
    port.OnBreakSent = [this](comm::TComm*, bool sent) { ui::Guarded([this, sent] { BreakSent(sent); }); };
}

void ModemLinesRow::PortStateChanged(bool running) {
    // A break still pending when the port stops is flagged, so BreakSent reports it as aborted
    // rather than as sent.
    if (!running && m_breakUnderWayMs)
        m_breakCutShort = true; // stopping ends the break at once
    ShowLines(running ? m_port.ModemLines() : std::nullopt);
    // A running port still keeps the button disabled while its own break is under way.
    m_break->setEnabled(running && !m_port.BreakUnderWay());
}

ModemLinesRow::LampState ModemLinesRow::State(Lamp lamp) const {
    return m_states[static_cast<int>(lamp)];
}

void ModemLinesRow::ShowLines(std::optional<std::uint32_t> modemLines) {
    for (std::size_t index = 0; index < kLamps.size(); ++index) {
        // For example, bits with CTS set and DSR clear give Cts On and Dsr Off; an empty optional
        // gives all four lamps Unavailable.
        const LampState state = !modemLines                              ? LampState::Unavailable
                                : (*modemLines & kLamps[index].bit) != 0 ? LampState::On
                                                                         : LampState::Off;
        ShowLamp(static_cast<Lamp>(index), state);
    }
}

// Keeps m_states, the style, the tooltip and the accessible description in step, so State answers
// without reading the widget.
void ModemLinesRow::ShowLamp(Lamp lamp, LampState state) {
    const int index = static_cast<int>(lamp);
    m_states[index] = state;
    QLabel* label = m_lamps[index];
    label->setStyleSheet(LampStyle(state));
    const QString& caption = kLamps[static_cast<std::size_t>(index)].caption;
    switch (state) {
    case LampState::On:
        label->setToolTip(QCoreApplication::translate("app::ModemLinesRow", "%1：有效").arg(caption));
        break;
    case LampState::Off:
        label->setToolTip(QCoreApplication::translate("app::ModemLinesRow", "%1：无效").arg(caption));
        break;
    case LampState::Unavailable:
        label->setToolTip(kLampUnavailableTip);
        break;
    }
    label->setAccessibleDescription(label->toolTip());
}

void ModemLinesRow::SendBreak() {
    const int lengthMs = m_breakLength->value();
    // On failure only a message is shown; the pending-break record stays untouched and the button
    // stays enabled.
    if (!m_port.SendBreak(std::chrono::milliseconds(lengthMs))) {
        m_tell(QCoreApplication::translate("app::ModemLinesRow",
                                           "发送Break失败：串口未打开或上一个Break尚未结束"));
        return;
    }
    m_breakUnderWayMs = lengthMs;
    m_breakCutShort = false;
    m_break->setEnabled(false); // until the component tells the break is over
}

void ModemLinesRow::BreakSent(bool sent) {
    // The button comes back only if the port is still connected and no break is under way.
    m_break->setEnabled(m_port.Connected() && !m_port.BreakUnderWay());
    // Failure wins over cut short; value_or(0) covers an event that arrives with no recorded
    // length.
    if (!sent)
        m_tell(QCoreApplication::translate("app::ModemLinesRow", "发送Break失败：设备不支持"));
    else if (m_breakCutShort)
        m_tell(QCoreApplication::translate("app::ModemLinesRow", "Break已中止：串口已停止"));
    else
        m_tell(QCoreApplication::translate("app::ModemLinesRow", "已发送Break：%1 毫秒")
                   .arg(m_breakUnderWayMs.value_or(0)));
    // Cleared so the next break starts with no recorded length and no cut-short flag.
    m_breakUnderWayMs.reset();
    m_breakCutShort = false;
}

} // namespace app
