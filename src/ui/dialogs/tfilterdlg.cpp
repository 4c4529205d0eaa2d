/*
 * Edits a set of per-field filter criteria held by a FilterEditor, which owns the criteria, the
 * field order, the summary and the final check. The widgets on the right show one criterion at a
 * time: the one for the field current in the list. Moving in the list calls showCriterion, which
 * loads the widgets while m_loading is set. Any change the user makes calls storeCriterion, which
 * reads every widget back into the editor. Fields that carry a criterion are shown bold, and OK
 * closes only when the editor reports no problem.
 */
#include "tfilterdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui.h"

namespace trelvax {

namespace {
// String and Memo are the only types counted as text, and only text fields get the "Case
// Sensitive" box (see showCriterion).
bool isText(FieldType t) {
    return t == FieldType::String || t == FieldType::Memo;
}
}  // namespace

// The editor is built in the initializer list, so fillFields and selectField at the end of the
// constructor can already query it.
TFilterDlg::TFilterDlg(const QString& caption, const QList<FilterField>& fields,
                       const FilterCriteria& criteria, const QString& defaultField, Ui& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_editor(std::make_unique<FilterEditor>(fields, criteria)) {
    setObjectName(u"FilterDlg"_qs);
    setWindowTitle(caption);

    // Left: the fields and their order.
    auto* left = new QVBoxLayout;
    auto* fieldsLabel = new QLabel(u"&Fields:"_qs, this);
    m_fields = new QListWidget(this);
    m_fields->setObjectName(u"FilterFields"_qs);
    fieldsLabel->setBuddy(m_fields);
    left->addWidget(fieldsLabel);
    left->addWidget(m_fields, 1);
    auto* order = new QGroupBox(u"Field Order"_qs, this);
    auto* orderLay = new QHBoxLayout(order);
    m_natural = new QRadioButton(u"Nat&ural"_qs, order);
    m_alphabetical = new QRadioButton(u"Alp&habetical"_qs, order);
    m_natural->setChecked(true);
    orderLay->addWidget(m_natural);
    orderLay->addWidget(m_alphabetical);
    left->addWidget(order);

    // Right: the selected field's criterion.
    auto* right = new QVBoxLayout;
    m_fieldTitle = new QLabel(this);
    m_fieldTitle->setObjectName(u"FilterFieldTitle"_qs);
    QFont bold = m_fieldTitle->font();
    bold.setBold(true);
    m_fieldTitle->setFont(bold);
    right->addWidget(m_fieldTitle);

    auto* valueBox = new QGroupBox(u"Match a value"_qs, this);
    auto* valueLay = new QVBoxLayout(valueBox);
    m_exact = new QRadioButton(u"&Exact Match"_qs, valueBox);
    m_atStart = new QRadioButton(u"&Partial Match at Beginning"_qs, valueBox);
    m_anywhere = new QRadioButton(u"Partial Match Any&where"_qs, valueBox);
    valueLay->addWidget(m_exact);
    valueLay->addWidget(m_atStart);
    // At End is created hidden and placed after Anywhere. showCriterion makes it visible only when
    // the loaded criterion already uses AtEnd, so a new criterion cannot pick it.
    m_atEnd = new QRadioButton(u"Partial Match at End"_qs, valueBox);
    m_atEnd->hide();
    valueLay->addWidget(m_anywhere);
    valueLay->addWidget(m_atEnd);
    auto* valueForm = new QFormLayout;
    m_value = new QLineEdit(valueBox);
    m_value->setObjectName(u"FilterValue"_qs);
    m_value->setToolTip(
        u"Join alternatives with \"or\" and parts that must all match with \"and\"; \"null\" finds an "
        "empty field and \"%\" any run of characters. Text in double quotes is taken as it stands."_qs);
    valueForm->addRow(u"&Value:"_qs, m_value);
    valueLay->addLayout(valueForm);
    right->addWidget(valueBox);

    auto* rangeBox = new QGroupBox(u"Match a range"_qs, this);
    auto* rangeLay = new QVBoxLayout(rangeBox);
    m_range = new QRadioButton(u"&Range"_qs, rangeBox);
    rangeLay->addWidget(m_range);
    auto* rangeForm = new QFormLayout;
    m_minimum = new QLineEdit(rangeBox);
    m_minimum->setObjectName(u"FilterMinimum"_qs);
    m_maximum = new QLineEdit(rangeBox);
    m_maximum->setObjectName(u"FilterMaximum"_qs);
    rangeForm->addRow(u"&Starting Range:"_qs, m_minimum);
    rangeForm->addRow(u"En&ding Range:"_qs, m_maximum);
    rangeLay->addLayout(rangeForm);
    right->addWidget(rangeBox);

    m_caseSensitive = new QCheckBox(u"Case Sensi&tive"_qs, this);
    m_nonMatching = new QCheckBox(u"N&on-matching records"_qs, this);
    right->addWidget(m_caseSensitive);
    right->addWidget(m_nonMatching);
    right->addStretch(1);

    // The five match buttons sit in two different group boxes. Only this group makes them
    // exclusive; without it, Range could stay checked together with a value button.
    auto* types = new QButtonGroup(this);
    for (QRadioButton* b : {m_exact, m_atStart, m_anywhere, m_atEnd, m_range}) types->addButton(b);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(u"FilterSummary"_qs);
    m_summary->setFrameShape(QFrame::StyledPanel);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* summary = buttons->addButton(u"View Su&mmary"_qs, QDialogButtonBox::ActionRole);
    summary->setObjectName(u"FilterSummaryBtn"_qs);
    QPushButton* fresh = buttons->addButton(u"&New Search"_qs, QDialogButtonBox::ResetRole);
    fresh->setObjectName(u"FilterNewSearchBtn"_qs);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addWidget(m_summary);
    lay->addWidget(buttons);

    setTabOrder(m_fields, m_natural);
    setTabOrder(m_natural, m_alphabetical);
    setTabOrder(m_alphabetical, m_exact);
    setTabOrder(m_exact, m_atStart);
    setTabOrder(m_atStart, m_anywhere);
    setTabOrder(m_anywhere, m_value);
    setTabOrder(m_value, m_range);
    setTabOrder(m_range, m_minimum);
    setTabOrder(m_minimum, m_maximum);
    setTabOrder(m_maximum, m_caseSensitive);
    setTabOrder(m_caseSensitive, m_nonMatching);

    connect(buttons, &QDialogButtonBox::accepted, this, &TFilterDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFilterDlg::reject);
    connect(summary, &QPushButton::clicked, this, &TFilterDlg::toggleSummary);
    connect(fresh, &QPushButton::clicked, this, &TFilterDlg::newSearch);
    // toggled fires whether Alphabetical is checked or unchecked, so switching order either way
    // rebuilds the list. The current field is read before fillFields clears the list, and is
    // selected again afterwards.
    connect(m_alphabetical, &QRadioButton::toggled, this, [this] {
        const QString keep = currentField();
        fillFields();
        selectField(keep);
    });
    connect(m_fields, &QListWidget::currentRowChanged, this, &TFilterDlg::showCriterion);
    // A switch of match type fires toggled on two buttons, so storeCriterion may run twice. Each
    // run reads every button, so the last run stores the final state.
    for (QRadioButton* b : {m_exact, m_atStart, m_anywhere, m_atEnd, m_range})
        connect(b, &QRadioButton::toggled, this, &TFilterDlg::storeCriterion);
    for (QCheckBox* b : {m_caseSensitive, m_nonMatching})
        connect(b, &QCheckBox::toggled, this, &TFilterDlg::storeCriterion);
    // Typing a value or a bound chooses that kind of match.
    connect(m_value, &QLineEdit::textEdited, this, [this] {
        if (m_range->isChecked()) m_atStart->setChecked(true);
        storeCriterion();
    });
    // Typing either bound checks Range, so the bounds are what storeCriterion keeps.
    for (QLineEdit* e : {m_minimum, m_maximum})
        connect(e, &QLineEdit::textEdited, this, [this] {
            m_range->setChecked(true);
            storeCriterion();
        });

    fillFields();
    // An empty default falls back to the first field given. A name not in the list ends on row 0
    // through selectField. With no fields, nothing is selected.
    selectField(defaultField.isEmpty() && !fields.isEmpty() ? fields.first().name : defaultField);
    resize(620, 460);
}

TFilterDlg::~TFilterDlg() = default;

FilterCriteria TFilterDlg::criteria() const {
    return m_editor->criteria();
}

// The list shows labels, but each item carries the field name in Qt::UserRole. With no current row
// the result is empty, which storeCriterion treats as nothing to store.
QString TFilterDlg::currentField() const {
    const QListWidgetItem* item = m_fields->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Names are compared without case. If no item matches, the first row is made current; an empty
// list stays without a current row.
void TFilterDlg::selectField(const QString& name) {
    for (int i = 0; i < m_fields->count(); ++i)
        if (m_fields->item(i)->data(Qt::UserRole).toString().compare(name, Qt::CaseInsensitive) == 0) {
            m_fields->setCurrentRow(i);
            return;
        }
    if (m_fields->count() > 0) m_fields->setCurrentRow(0);
}

void TFilterDlg::fillFields() {
    // Signals are blocked so that clearing and refilling does not call showCriterion once per row.
    // It is called once, explicitly, at the end.
    const QSignalBlocker block(m_fields);
    m_fields->clear();
    for (const FilterField& f : m_editor->orderedFields(m_alphabetical->isChecked())) {
        auto* item = new QListWidgetItem(f.label, m_fields);
        item->setData(Qt::UserRole, f.name);
        QFont font = item->font();
        // Bold marks a field for which the editor already holds a criterion.
        font.setBold(m_editor->hasCriterion(f.name));
        item->setFont(font);
    }
    showCriterion();
}

void TFilterDlg::showCriterion() {
    const QString name = currentField();
    const FilterField* f = m_editor->field(name);
    const FilterCriterion c = m_editor->criterion(name);
    // m_loading stays set while the widgets are filled, so the toggled signals they fire do not
    // run storeCriterion and overwrite the stored criterion with a half-loaded one.
    m_loading = true;
    m_fieldTitle->setText(f ? f->label : QString());
    // A Range criterion shows an empty value box. The bounds are loaded whatever the match type.
    m_value->setText(c.matchType == FilterCriterion::Range ? QString() : c.value);
    m_minimum->setText(c.minimum);
    m_maximum->setText(c.maximum);
    switch (c.matchType) {
        case FilterCriterion::Exact:
            m_exact->setChecked(true);
            break;
        case FilterCriterion::Anywhere:
            m_anywhere->setChecked(true);
            break;
        case FilterCriterion::AtEnd:
            m_atEnd->setChecked(true);
            break;
        case FilterCriterion::Range:
            m_range->setChecked(true);
            break;
        // Any other match type, AtStart included, shows as "Partial Match at Beginning".
        default:
            m_atStart->setChecked(true);
            break;
    }
    m_atEnd->setVisible(c.matchType == FilterCriterion::AtEnd);
    m_caseSensitive->setChecked(c.caseSensitive);
    // The box is enabled only for text fields, or when no field is current. storeCriterion stores
    // false while it is disabled, so a numeric field never keeps case sensitivity even if the box
    // was left checked.
    m_caseSensitive->setEnabled(!f || isText(f->type));
    m_nonMatching->setChecked(c.nonMatching);
    m_loading = false;
    // With no current field the match widgets and "Non-matching" are disabled.
    const bool any = f != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{m_value, m_minimum, m_maximum, m_exact, m_atStart,
                                                      m_anywhere, m_atEnd, m_range, m_nonMatching})
        w->setEnabled(any);
}

void TFilterDlg::storeCriterion() {
    // Ignores the signals fired while showCriterion is loading, and any change made when no field
    // is current.
    if (m_loading || currentField().isEmpty()) return;
    // Starts from the editor's criterion for this field, so members the widgets do not set are
    // kept when it goes back through setCriterion.
    FilterCriterion c = m_editor->criterion(currentField());
    if (m_exact->isChecked())
        c.matchType = FilterCriterion::Exact;
    else if (m_anywhere->isChecked())
        c.matchType = FilterCriterion::Anywhere;
    else if (m_atEnd->isChecked())
        c.matchType = FilterCriterion::AtEnd;
    else if (m_range->isChecked())
        c.matchType = FilterCriterion::Range;
    else
        c.matchType = FilterCriterion::AtStart;
    // Only the members of the chosen kind are kept. For example, switching from Range with bounds
    // 10 and 20 to Exact stores the value text with empty minimum and maximum; going back to Range
    // empties the value.
    c.value = c.matchType == FilterCriterion::Range ? QString() : m_value->text();
    c.minimum = c.matchType == FilterCriterion::Range ? m_minimum->text() : QString();
    c.maximum = c.matchType == FilterCriterion::Range ? m_maximum->text() : QString();
    c.caseSensitive = m_caseSensitive->isEnabled() && m_caseSensitive->isChecked();
    c.nonMatching = m_nonMatching->isChecked();
    m_editor->setCriterion(c);
    // Only the current item can have changed, so only its bold state is refreshed, as hasCriterion
    // now decides.
    if (QListWidgetItem* item = m_fields->currentItem()) {
        QFont font = item->font();
        font.setBold(m_editor->hasCriterion(currentField()));
        item->setFont(font);
    }
    // The summary is kept up to date live only while it is shown.
    if (m_summary->isVisible()) updateSummary();
}

// Clears every criterion, then rebuilds the list so all bold marks go away, keeping the same field
// selected.
void TFilterDlg::newSearch() {
    m_editor->clear();
    const QString keep = currentField();
    fillFields();
    selectField(keep);
    if (m_summary->isVisible()) updateSummary();
}

void TFilterDlg::updateSummary() {
    const QStringList lines = m_editor->summary();
    // An empty summary from the editor means there are no criteria, and the label says so.
    m_summary->setText(lines.isEmpty() ? u"No criteria: every record is shown."_qs : lines.join(u'\n'));
}

// The text is refreshed before the visibility is flipped, so opening the summary never shows stale
// lines.
void TFilterDlg::toggleSummary() {
    updateSummary();
    m_summary->setVisible(!m_summary->isVisible());
}

// When the editor reports a problem, the message is shown and the dialog stays open with every
// criterion as entered.
void TFilterDlg::accept() {
    const QString problem = m_editor->problem();
    if (!problem.isEmpty()) {
        m_ui.appMessage(problem, MsgKind::Error);
        return;
    }
    QDialog::accept();
}

}  // namespace trelvax
