#pragma once

#include "tnamedtabs.h"

class QLabel;

namespace trelvax {

class TBoundForm;
class TTrelvaxDM;
struct FormContext;

// The contact's ten user-defined fields, labelled by the settings' user captions; a field whose
// caption is empty is hidden with its label. Each field's picker appends a value of its list.
class TContactUserFields : public TTab {
    Q_OBJECT
public:
    TContactUserFields(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    void setCaption(int field, const QString& caption);  // field 1..10
    QLabel* label(int field) const;
    QWidget* edit(int field) const;  // the field's editor with its picker button
    TBoundForm* form() const { return m_form; }

private:
    TBoundForm* m_form;
};

}  // namespace trelvax
