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
        if (m_before) m_before();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_before;
};

}  // namespace trelvax
