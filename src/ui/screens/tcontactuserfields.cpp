#include "tcontactuserfields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "dataview.h"

namespace trelvax {

TContactUserFields::TContactUserFields(DataView& contacts, QWidget* parent) : QWidget(parent), m_view(&contacts) {
    setObjectName(u"UserDefinedTab"_qs);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 10; ++i) {
        const QString field = u"User"_qs + QString::number(i + 1);
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(field + u"Label"_qs);
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(field + u"Edit"_qs);
        m_edits[i]->setMaxLength(60);
        m_labels[i]->setBuddy(m_edits[i]);
        grid->addWidget(m_labels[i], i % 5, (i / 5) * 2);
        grid->addWidget(m_edits[i], i % 5, (i / 5) * 2 + 1);
        connect(m_edits[i], &QLineEdit::textEdited, this, [this, field](const QString& text) {
            if (m_view && !m_view->isEmpty()) m_view->setValue(field, text);
        });
        setCaption(i + 1, {});
    }
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    connect(&contacts, &DataView::currentChanged, this, &TContactUserFields::load);
    connect(&contacts, &DataView::reset, this, &TContactUserFields::load);
    connect(&contacts, &DataView::stateChanged, this, &TContactUserFields::load);
    load();
}

void TContactUserFields::setCaption(int field, const QString& caption) {
    if (field < 1 || field > 10) return;
    m_labels[field - 1]->setText(caption);
    m_labels[field - 1]->setVisible(!caption.isEmpty());
    m_edits[field - 1]->setVisible(!caption.isEmpty());
}

void TContactUserFields::load() {
    for (int i = 0; i < 10; ++i) {
        const QString text = m_view && m_view->isOpen() ? m_view->asString(u"User"_qs + QString::number(i + 1)) : QString();
        if (m_edits[i]->text() != text) m_edits[i]->setText(text);
    }
}

}  // namespace trelvax
