#pragma once

#include <QComboBox>
#include <functional>

namespace trelvax {

// A drop-down that fills its list again each time it opens, so that values typed into other
// records show.
class TDropDown : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void setBeforePopup(std::function<void()> fn) { m_before = std::move(fn); }
    void showPopup() override {
        if (m_locked) return;
        if (m_before) m_before();
        QComboBox::showPopup();
    }
    // A locked list shows its text without its button and does not open.
    void setLocked(bool on) {
        if (m_locked == on) return;
        m_locked = on;
        setStyleSheet(on ? QStringLiteral("QComboBox::drop-down { width: 0px; border: none; } "
                                          "QComboBox::down-arrow { image: none; width: 0px; height: 0px; }")
                         : QString());
    }
    bool locked() const { return m_locked; }

private:
    std::function<void()> m_before;
    bool m_locked = false;
};

}  // namespace trelvax
