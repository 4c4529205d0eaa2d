#include "equipmentfields.h"

#include <QAbstractButton>
#include <QApplication>
#include <memory>

#include "codepicks.h"
#include "equipmentrules.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"

namespace trelvax {

PickerSpec categoryPicker(TTrelvaxDM& dm) {
    PickerSpec p;
    p.caption = u"Equipment Categories"_qs;
    p.source = &dm.CatsTB();
    p.valueField = u"Category"_qs;
    p.columns = {{u"Category"_qs, u"Category"_qs}};
    p.append = false;
    p.typing = false;
    p.post = false;
    return p;
}

PickerSpec subcategoryPicker(TTrelvaxDM& dm) {
    PickerSpec p;
    p.caption = u"Subcategories"_qs;
    p.source = &dm.SubCatsTB();
    p.valueField = u"SubCategory"_qs;
    p.columns = {
        {u"SubCategory"_qs, u"Subcategory"_qs}, {u"MCode"_qs, u"Code"_qs}, {u"Category"_qs, u"Category"_qs}};
    p.append = false;
    p.typing = false;
    p.post = false;
    auto range = std::make_shared<SubcategoryRange>();
    p.prepare = [range](DataView& target, DataView& source) {
        range->begin(source, target.asString(u"Category"_qs));
    };
    p.copy = [](DataView& target, DataView& source) { copySubcategoryPick(target, source); };
    p.finish = [range](DataView&) { range->end(); };
    return p;
}

PickerSpec codePicker(TTrelvaxDM& dm) {
    PickerSpec p;
    p.caption = u"Equipment Codes"_qs;
    p.source = &dm.SCMCodeTB();
    p.valueField = u"MCode"_qs;
    p.columns = {
        {u"MCode"_qs, u"MCode"_qs}, {u"Category"_qs, u"Category"_qs}, {u"SubCategory"_qs, u"Subcategory"_qs}};
    p.append = false;
    p.typing = false;
    p.post = false;
    p.copy = [](DataView& target, DataView& source) { copyCodePick(target, source); };
    return p;
}

QStringList statusTexts() {
    return {u"Inventory"_qs,     u"Pending Sale"_qs, u"Sold"_qs,        u"Available"_qs,
            u"Brokerage"_qs,     u"Dealer"_qs,       u"Consignment"_qs, u"Joint Venture"_qs,
            u"Scrap/Removed"_qs, u"New"_qs,          u"Hold"_qs};
}

QStringList statusCodes() {
    return {u"I"_qs, u"P"_qs, u"S"_qs, u"A"_qs, u"B"_qs, u"D"_qs,
            u"C"_qs, u"J"_qs, u"R"_qs, u"N"_qs, u"H"_qs};
}

void attachSpecMoveButtons(TTrelvaxDM& dm, TDataGrid* grid, QAbstractButton* up, QAbstractButton* down) {
    for (QAbstractButton* b : {up, down}) {
        // Clicking must leave the focus (and the selected line) in the grid.
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);
        QObject::connect(b, &QAbstractButton::clicked, grid, [&dm, grid, up = b == up] {
            DataView* v = grid->view();
            if (!v) return;
            grid->finishEditing(true);
            grid->setUpdatesEnabled(false);
            moveSpec(dm.database(), *v, up);
            grid->setUpdatesEnabled(true);
        });
    }
    QObject::connect(qApp, &QApplication::focusChanged, grid, [grid, up, down](QWidget*, QWidget* now) {
        const bool in = now && (now == grid || grid->isAncestorOf(now));
        up->setEnabled(in);
        down->setEnabled(in);
    });
}

}  // namespace trelvax
