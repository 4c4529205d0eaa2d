/*
 * Supplies the company form, the dialog that edits it and the lookup specs used by contact
 * screens. companyFields lists the field-and-caption pairs that editCompanyRecord shows in a
 * TRecordViewDlg, after putting the companies view into a new or current record. companyLookup
 * matches companies by CompID, copies the name and address fields into the target and uses
 * editCompanyRecord for its New and Edit buttons. usedCodeFields builds a form of four picker
 * fields over the SIC, equipment-used, manufacturer and product tables, each picker limited to
 * 250.
 */
#include "contactfields.h"

#include "dataview.h"
#include "trecordviewdlg.h"
#include "trelvaxdm.h"

namespace trelvax {

QList<LookupColumn> companyFields() {
    return {{u"CompanyName"_qs, u"Company"_qs},
            {u"Address1"_qs, u"Address 1"_qs},
            {u"Address2"_qs, u"2"_qs},
            {u"Address3"_qs, u"3"_qs},
            {u"City"_qs, u"City"_qs},
            {u"State"_qs, u"State"_qs},
            {u"Zip"_qs, u"Zip"_qs},
            {u"Phone"_qs, u"Phone"_qs},
            {u"Fax"_qs, u"Fax"_qs},
            {u"Email"_qs, u"Email"_qs},
            {u"CompanyCategory"_qs, u"Category"_qs}};
}

bool editCompanyRecord(TTrelvaxDM& dm, DataView& companies, bool isNew, QWidget* parent) {
    // The view must be brought to browse mode first; if that fails nothing is opened.
    if (!companies.checkBrowseMode()) return false;
    if (isNew) {
        // A new company gets its record inserted before the dialog opens.
        if (!companies.insert()) return false;
    } else if (companies.isEmpty()) {
        return false;
    }
    TRecordViewDlg dlg(companies, isNew ? u"New Company"_qs : u"Edit Company"_qs, companyFields(),
                       FormContext{&dm.ui(), &dm}, parent);
    dlg.setObjectName(u"CompanyDlg"_qs);
    dlg.focusField(u"CompanyName"_qs);
    // The result is true only when the dialog is accepted.
    return dlg.exec() == QDialog::Accepted;
}

LookupSpec companyLookup(TTrelvaxDM& dm) {
    LookupSpec l;
    l.caption = u"Lookup"_qs;
    l.source = &dm.CompsTB();
    l.match = u"CompID"_qs;
    l.shownSourceField = u"CompanyName"_qs;
    l.columns = {{u"CompanyName"_qs, u"Company Name"_qs}, {u"CompanyCategory"_qs, u"Category"_qs}};
    for (const char* f : {"CompanyName", "Address1", "Address2", "Address3", "City", "State", "Zip"})
        l.copies.append({QString::fromLatin1(f), QString::fromLatin1(f)});
    l.newCaption = u"&New Company"_qs;
    l.editCaption = u"&Edit Company"_qs;
    // The callback keeps a pointer to dm, so the data module must outlive the lookup spec.
    TTrelvaxDM* module = &dm;
    l.editRecord = [module](DataView& companies, bool isNew, QWidget* parent) {
        return editCompanyRecord(*module, companies, isNew, parent);
    };
    return l;
}

FormSpec usedCodeFields(TTrelvaxDM& dm) {
    // Shared builder for the four pickers below; each one is given a limit of 250.
    auto picker = [](const QString& caption, DataView* source, const QString& value,
                     const QList<LookupColumn>& columns) {
        PickerSpec p;
        p.caption = caption;
        p.source = source;
        p.valueField = value;
        p.columns = columns;
        p.limit = 250;
        return p;
    };
    return {
        FieldSpec::pickerOf(u"CustomerSICs"_qs, u"SICs:"_qs,
                            picker(u"SIC Codes"_qs, &dm.SICTB(), u"SICCode"_qs,
                                   {{u"SICCode"_qs, u"Code"_qs}, {u"SICDescription"_qs, u"Description"_qs}})),
        FieldSpec::pickerOf(u"CustomerMachUsed"_qs, u"Equipment:"_qs,
                            picker(u"Equipment Used Codes"_qs, &dm.MusedTB(), u"MUCode"_qs,
                                   {{u"MUCode"_qs, u"Code"_qs}, {u"MUDescription"_qs, u"Description"_qs}})),
        FieldSpec::pickerOf(u"CustomerMfgUsed"_qs, u"Manufacturers:"_qs,
                            picker(u"Manufacturers"_qs, &dm.ManfTB(), u"Manufacturer"_qs,
                                   {{u"Manufacturer"_qs, u"Manufacturer"_qs}})),
        FieldSpec::pickerOf(
            u"Products"_qs, u"Products:"_qs,
            picker(u"Products"_qs, &dm.ProductsTB(), u"Products"_qs, {{u"Products"_qs, u"Products"_qs}})),
    };
}

}  // namespace trelvax
