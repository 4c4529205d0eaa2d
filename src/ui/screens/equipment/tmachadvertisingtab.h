#pragma once

#include "fieldbinding.h"
#include "tnamedtabs.h"

class QLabel;

namespace trelvax {

class TBoundForm;
class TDataGrid;
class TTrelvaxDM;

// "Advertising": the ad line with its "Refresh" button and length counter (red above 80
// characters), built and saved by itself when it is empty, and the publications the machine is advertised
// in.
class TMachAdvertisingTab : public TTab {
    Q_OBJECT
public:
    TMachAdvertisingTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    TBoundForm* form() const { return m_form; }
    TDataGrid* grid() const { return m_grid; }
    QLabel* counter() const { return m_counter; }
    void tabShown() override;
    // Builds the ad line in the dealer's layout (the "Refresh" button).
    void refreshAdLine();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildWhenEmpty();
    void count();

    TTrelvaxDM& m_dm;
    TBoundForm* m_form;
    TDataGrid* m_grid;
    QLabel* m_counter;
    bool m_building = false;  // posting the built line moves the cursor's signals
};

}  // namespace trelvax
