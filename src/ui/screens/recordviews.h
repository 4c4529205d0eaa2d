#pragma once

#include <QString>

class QWidget;

namespace trelvax {

class DataView;
struct FormContext;

// "View Details" of the pages: the record views of a contact, a piece of equipment and an
// activity, opened on the field of the grid's current column. False when there is no row.
bool showContactDetails(DataView& contacts, const QString& column, const FormContext& context,
                        QWidget* parent);
bool showEquipmentDetails(DataView& equipment, const FormContext& context, QWidget* parent);
bool showActivityDetails(DataView& activities, const QString& column, const FormContext& context,
                         QWidget* parent);

}  // namespace trelvax
