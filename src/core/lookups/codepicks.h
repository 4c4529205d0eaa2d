#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

namespace trelvax {

class DataView;

// The category, subcategory and code picks of equipment, wanteds and templates.

// While a subcategory is picked the subcategory list shows the subcategories of the record's
// category only (its link to the current category is set aside); end() brings the list back as
// it was, whether or not a choice was made.
class SubcategoryRange {
public:
    void begin(DataView& subcats, const QString& category);
    void end();
    bool active() const { return m_view != nullptr; }

private:
    DataView* m_view = nullptr;
    DataView* m_master = nullptr;
    QList<QPair<QString, QString>> m_links;
    QString m_filter;
    QVariantMap m_filterParams;
};

// A chosen subcategory row fills the record's code and category.
void copySubcategoryPick(DataView& target, const DataView& subcat);
// A chosen code (a subcategory row by code) fills the record's category and subcategory.
void copyCodePick(DataView& target, const DataView& subcat);

}  // namespace trelvax
