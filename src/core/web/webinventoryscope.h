#pragma once

#include <QList>

#include "dataview.h"

namespace trelvax {

// Restricts an equipment view to the web inventory ("WebGen" true) for a scope, in the view's
// current order, and gives back the user's filter and the cursor's row afterwards.
class WebInventoryScope {
public:
    explicit WebInventoryScope(DataView& machines);
    ~WebInventoryScope();
    WebInventoryScope(const WebInventoryScope&) = delete;
    WebInventoryScope& operator=(const WebInventoryScope&) = delete;

private:
    DataView& m_view;
    QList<Criterion> m_criteria;
    bool m_filtered;
    qint64 m_key;
};

}  // namespace trelvax
