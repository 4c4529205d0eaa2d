/*
 * Builds the Preferences dialog from the PrefsModel item table. Each item becomes a control on a
 * tab or sub-tab, inside a group box placed in a grid, and each edit goes back to the model
 * through setValue. The constructor loads the model from the settings file and user store, and
 * accept() has the model confirm the values into them. While m_loading is set, signals fired as
 * controls are filled are ignored. A few extra fields edit the NextNums row directly, and done()
 * posts or cancels that row.
 */
#include "tdlgprefs.h"
#include "storedcolour.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalogue.h"
#include "inifile.h"
#include "stores.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {

// Converts the stored integer with fromStored, paints it as the button background and puts the
// upper-case hex name in the tooltip so the exact value can be read.
void paintPanel(QPushButton* b, int bgr) {
    const QColor c = fromStored(bgr);
    b->setStyleSheet(
        u"QPushButton { background-color: %1; border: 1px solid #777; min-width: 60px; min-height: 18px; }"_qs
            .arg(c.name()));
    b->setToolTip(c.name(QColor::HexRgb).toUpper());
}

// Calls a function on double-click (memo fields open a larger editor).
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(std::function<void()> fn, QObject* parent) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Returning true consumes the double-click, so the watched widget never receives it.
        if (e->type() == QEvent::MouseButtonDblClick) {
            m_fn();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};

// Runs a function when the widget takes the focus.
class FocusFilter : public QObject {
public:
    FocusFilter(std::function<void()> fn, QObject* parent) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Always returns false: the focus-in still reaches the widget, and the function only runs
        // alongside it.
        if (e->type() == QEvent::FocusIn) m_fn();
        return false;
    }

private:
    std::function<void()> m_fn;
};

// Item table strings are char pointers that may be null; null gives an empty QString, and anything
// else is read as Latin-1.
QString str(const char* s) {
    return s ? QString::fromLatin1(s) : QString();
}
}  // namespace

TdlgPrefs::TdlgPrefs(TTrelvaxDM& dm, const PrefsContext& context, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_context(context) {
    setObjectName(u"TdlgPrefs"_qs);
    setWindowTitle(u"Preferences"_qs);
    // When the caller passes no index names, they come from the Customer and Machine table
    // definitions, with the primary index listed as PrimaryKey; the IndexName combo boxes offer
    // these names.
    if (m_context.contactIndexes.isEmpty())
        for (const IndexDef& ix : findTable(u"Customer")->indexes)
            m_context.contactIndexes << (ix.isPrimary() ? u"PrimaryKey"_qs : ix.name);
    if (m_context.equipmentIndexes.isEmpty())
        for (const IndexDef& ix : findTable(u"Machine")->indexes)
            m_context.equipmentIndexes << (ix.isPrimary() ? u"PrimaryKey"_qs : ix.name);

    // m_loading stays set until every control is built and filled, so the change signals fired
    // while initial values are set reach neither the model nor the NextNums row.
    m_loading = true;
    m_model.load(settingsFile(m_dm.home()), userStore(), m_context);

    auto* lay = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PrefsPages"_qs);
    // One tab per top-level page; pageWidget adds the scroll area and grid, or the sub-tabs, when
    // the first item for that page arrives.
    for (const QString& p : PrefsModel::pages()) {
        auto* w = new QWidget(m_pages);
        w->setObjectName(p);
        m_pages->addTab(w, p);
        m_pageWidgets.insert(p, w);
    }
    // Controls in the table's order, grouped per page and group box.
    QHash<QString, QGroupBox*> groups;
    // Counts the boxes placed so far on each page: box n goes to row n / columns and column n %
    // columns, so on a two-column page the fifth box (n = 4) lands in row 2, column 0.
    QHash<QString, int> groupCount;
    for (const PrefItem& item : PrefsModel::items()) {
        // Constant items have no control.
        if (item.kind == PrefItem::Constant) continue;
        const QString page = str(item.page);
        QWidget* pw = pageWidget(page);
        QWidget* ctrl = nullptr;
        // A check list gets a box of its own, titled with the item label, that no other item
        // shares; it always uses the two-column placement.
        if (item.kind == PrefItem::CheckList) {
            ctrl = makeCheckList(item, pw);
            auto* grid = static_cast<QGridLayout*>(pw->layout());
            const int n = groupCount[page]++;
            auto* box = new QGroupBox(str(item.label), pw);
            auto* bl = new QVBoxLayout(box);
            bl->addWidget(ctrl);
            grid->addWidget(box, n / 2, n % 2);
            continue;
        }
        // Items with the same page and group share one box; the key joins both, so equal group
        // names on different pages stay apart.
        const QString groupKey = page + u'/' + str(item.group);
        QGroupBox* box = groups.value(groupKey);
        if (!box) {
            box = new QGroupBox(str(item.group), pw);
            box->setObjectName(str(item.group));
            new QFormLayout(box);
            auto* grid = static_cast<QGridLayout*>(pw->layout());
            const int n = groupCount[page]++;
            // These two pages lay their boxes out three wide; every other page uses two columns.
            const int cols = page == u"Website/Website" || page == u"Tooling and Accessories" ? 3 : 2;
            grid->addWidget(box, n / cols, n % cols, Qt::AlignTop);
            groups.insert(groupKey, box);
        }
        ctrl = makeControl(item, box);
        auto* form = static_cast<QFormLayout*>(box->layout());
        // Yes/No items without options are check boxes that carry their own label, so they fill
        // the row alone; Flag items always do, with or without radio options; every other kind
        // gets the item label beside it.
        if (item.kind == PrefItem::YesNo && !item.options) {
            form->addRow(ctrl);
        } else if (item.kind == PrefItem::Flag) {
            form->addRow(ctrl);
        } else {
            form->addRow(str(item.label), ctrl);
        }
    }
    // The extra boxes are added after the table's items, so they sit below them in each page's
    // grid.
    buildExtras();
    // Only the inner page widgets hold a QGridLayout; the tabs themselves hold box layouts and
    // fail the cast. The stretch row after the last used row pushes the boxes to the top.
    for (QWidget* pw : std::as_const(m_pageWidgets))
        if (auto* grid = qobject_cast<QGridLayout*>(pw->layout())) grid->setRowStretch(grid->rowCount(), 1);
    lay->addWidget(m_pages, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(u"OKBtn"_qs);
    box->button(QDialogButtonBox::Cancel)->setObjectName(u"CancelBtn"_qs);
    lay->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &TdlgPrefs::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TdlgPrefs::reject);

    // The tooling pages belong to a separate program and show only when it is installed.
    m_pages->setTabVisible(m_pages->indexOf(m_pageWidgets.value(u"Tooling and Accessories"_qs)),
                           QFile::exists(u"tooling.exe"_qs));
    // Switching to either of these pages always brings up its first sub-tab.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int) {
        for (const QString& p : {u"Word Templates"_qs, u"Website"_qs})
            if (m_pages->currentWidget() == m_pageWidgets.value(p) && m_subTabs.value(p))
                m_subTabs.value(p)->setCurrentIndex(0);
    });
    // Loading ends before updateDependents runs, so enabled states and mirrored check boxes start
    // from the loaded model.
    m_loading = false;
    updateDependents();
    // Lists as wide as a sensible entry, not as their longest one, so every page fits its window.
    for (QComboBox* c : findChildren<QComboBox*>()) {
        // Each combo box asks for room for 16 characters plus an icon rather than for its widest
        // entry.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(16);
    }
    resize(1060, 680);
}

TdlgPrefs::~TdlgPrefs() = default;

// Returns the widget that holds a page's group boxes and creates it on first use. A plain page
// name gets one scroll area inside its tab, with the grid on an inner widget registered as name +
// "#inner". A "top/sub" name gets a sub-tab inside a QTabWidget on the top page, registered under
// the full name. Later calls return the same widget, which is why callers can cast its layout to
// QGridLayout.
QWidget* TdlgPrefs::pageWidget(const QString& page) {
    // "Website/Layout and Style": a sub-page of a page.
    const qsizetype slash = page.indexOf(u'/');
    const QString top = slash < 0 ? page : page.left(slash);
    QWidget* tw = m_pageWidgets.value(top);
    if (slash < 0) {
        // A layout on the tab marks the page as already built; the grid lives on the inner widget,
        // not on the tab.
        if (!tw->layout()) {
            auto* outer = new QVBoxLayout(tw);
            auto* scroll = new QScrollArea(tw);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* inner = new QWidget(scroll);
            new QGridLayout(inner);
            scroll->setWidget(inner);
            outer->addWidget(scroll);
            m_pageWidgets.insert(top + u"#inner"_qs, inner);
        }
        return m_pageWidgets.value(top + u"#inner"_qs);
    }
    // Sub-pages built earlier are found under their full name.
    if (QWidget* sub = m_pageWidgets.value(page)) return sub;
    QTabWidget* tabs = m_subTabs.value(top);
    if (!tabs) {
        auto* outer = new QVBoxLayout(tw);
        tabs = new QTabWidget(tw);
        tabs->setObjectName(top + u"Tabs"_qs);
        outer->addWidget(tabs);
        m_subTabs.insert(top, tabs);
    }
    auto* scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    new QGridLayout(inner);
    scroll->setWidget(inner);
    // The caption is the text after the slash, e.g. "Layout and Style" from "Website/Layout and
    // Style".
    tabs->addTab(scroll, page.mid(slash + 1));
    m_pageWidgets.insert(page, inner);
    return inner;
}

// Creates the editor for one table item, fills it from the model value under the item's control
// name and connects its change signal to setValue under that name. The result is named after the
// control and registered in m_controls so updateDependents and the choosers can find it.
// Check-list and constant items give null.
QWidget* TdlgPrefs::makeControl(const PrefItem& item, QWidget* parent) {
    const QString name = str(item.control);
    const QVariant v = m_model.value(name);
    QWidget* w = nullptr;
    switch (item.kind) {
        case PrefItem::YesNo:
        case PrefItem::Flag:
        case PrefItem::Integer:
            if (item.options) {
                // Radio buttons: the index of the chosen one, or Yes for the first of a Yes/No pair.
                auto* holder = new QWidget(parent);
                auto* hl = new QHBoxLayout(holder);
                hl->setContentsMargins(0, 0, 0, 0);
                auto* group = new QButtonGroup(holder);
                const QStringList opts = str(item.options).split(u'|');
                // A Yes/No pair maps true to button 0 and false to button 1; other kinds check the
                // button whose index equals the stored integer, so 2 checks the third option, and
                // a value outside the range checks none.
                const int current = item.kind == PrefItem::YesNo ? (v.toBool() ? 0 : 1) : v.toInt();
                for (int i = 0; i < opts.size(); ++i) {
                    auto* rb = new QRadioButton(opts[i], holder);
                    rb->setObjectName(name + QString::number(i));
                    rb->setChecked(i == current);
                    group->addButton(rb, i);
                    hl->addWidget(rb);
                }
                hl->addStretch(1);
                const bool yesNo = item.kind == PrefItem::YesNo;
                // The button id is its index, so a Yes/No item stores id == 0 as a boolean and the
                // other kinds store the index itself.
                connect(group, &QButtonGroup::idClicked, this, [this, name, yesNo](int id) {
                    setValue(name, yesNo ? QVariant(id == 0) : QVariant(id));
                });
                w = holder;
            } else if (item.kind == PrefItem::Integer) {
                auto* sb = new QSpinBox(parent);
                sb->setRange(item.min, item.max);
                sb->setValue(v.toInt());
                connect(sb, &QSpinBox::valueChanged, this, [this, name](int n) { setValue(name, n); });
                w = sb;
            } else {
                auto* cb = new QCheckBox(str(item.label), parent);
                cb->setChecked(v.toBool());
                connect(cb, &QCheckBox::toggled, this, [this, name](bool on) { setValue(name, on); });
                w = cb;
            }
            break;
        case PrefItem::IntegerText: {
            auto* sb = new QSpinBox(parent);
            sb->setRange(item.min, item.max);
            sb->setValue(v.toInt());
            connect(sb, &QSpinBox::valueChanged, this, [this, name](int n) { setValue(name, n); });
            if (name == u"WebPhotosEdit" || name == u"QuotePhotosEdit") {
                // The photos shown cannot exceed the photos kept.
                sb->installEventFilter(new FocusFilter(
                    [this, sb] {
                        // The limit is read on each focus-in, so it follows the photo quantity as
                        // edited elsewhere in the dialog; clamping keeps it within 1 to 99, so a
                        // quantity of 0 allows 1 and 150 allows 99.
                        sb->setMaximum(std::clamp(m_model.value(u"PhotoQtyEdit"_qs).toInt(), 1, 99));
                    },
                    sb));
            }
            w = sb;
            break;
        }
        case PrefItem::NumberText: {
            auto* sb = new QDoubleSpinBox(parent);
            sb->setRange(item.min, item.max);
            sb->setSingleStep(item.step);
            sb->setDecimals(2);
            sb->setValue(v.toDouble());
            connect(sb, &QDoubleSpinBox::valueChanged, this, [this, name](double d) { setValue(name, d); });
            w = sb;
            break;
        }
        case PrefItem::Colour: {
            auto* b = new QPushButton(parent);
            paintPanel(b, v.toInt());
            connect(b, &QPushButton::clicked, this, [this, name] { chooseColour(name); });
            w = b;
            break;
        }
        case PrefItem::Font: {
            auto* c = new QComboBox(parent);
            // Editable, so any font can be typed; the stored name is shown as the edit text even
            // when it is not one of the listed fonts.
            c->setEditable(true);
            c->addItems({u"Arial"_qs, u"Verdana"_qs, u"Tahoma"_qs, u"Helvetica"_qs, u"Trebuchet MS"_qs,
                         u"Times New Roman"_qs, u"Georgia"_qs, u"Courier New"_qs});
            c->setEditText(v.toString());
            connect(c, &QComboBox::currentTextChanged, this,
                    [this, name](const QString& t) { setValue(name, t); });
            w = c;
            break;
        }
        case PrefItem::IndexName: {
            auto* c = new QComboBox(parent);
            const bool contacts = str(item.options) == u"Customer";
            // The options string picks the list: "Customer" means contact indexes. For a broadcast
            // selection, the contact index combo stays empty and disabled, so the stored value is
            // left untouched.
            if (contacts && m_context.broadcastSelection) {
                c->setEnabled(false);
            } else {
                c->addItems(contacts ? m_context.contactIndexes : m_context.equipmentIndexes);
                // The match ignores case; a stored name that is not listed leaves the first entry
                // showing while the model keeps the stored name until the user picks one.
                const int i = c->findText(v.toString(), Qt::MatchFixedString);
                if (i >= 0) c->setCurrentIndex(i);
            }
            connect(c, &QComboBox::currentTextChanged, this,
                    [this, name](const QString& t) { setValue(name, t); });
            w = c;
            break;
        }
        case PrefItem::Multiline: {
            auto* e = new QPlainTextEdit(parent);
            e->setPlainText(v.toString());
            e->setMaximumHeight(90);
            connect(e, &QPlainTextEdit::textChanged, this,
                    [this, name, e] { setValue(name, e->toPlainText()); });
            w = e;
            break;
        }
        case PrefItem::Folder: {
            auto* holder = new QWidget(parent);
            auto* hl = new QHBoxLayout(holder);
            hl->setContentsMargins(0, 0, 0, 0);
            // The line edit holds the value; chooseFolder writes the chosen directory into it, and
            // its textChanged then reaches setValue.
            auto* e = new QLineEdit(v.toString(), holder);
            e->setObjectName(name + u"Text"_qs);
            auto* b = new QPushButton(u"Select"_qs, holder);
            b->setObjectName(name + u"Select"_qs);
            hl->addWidget(e, 1);
            hl->addWidget(b);
            connect(e, &QLineEdit::textChanged, this, [this, name](const QString& t) { setValue(name, t); });
            connect(b, &QPushButton::clicked, this, [this, name] { chooseFolder(name); });
            w = holder;
            break;
        }
        case PrefItem::String:
        case PrefItem::WholeText: {
            auto* e = new QLineEdit(v.toString(), parent);
            // A positive max caps the text length; zero or less keeps the line edit's default
            // limit.
            if (item.max > 0) e->setMaxLength(item.max);
            connect(e, &QLineEdit::textChanged, this, [this, name](const QString& t) { setValue(name, t); });
            w = e;
            break;
        }
        case PrefItem::CheckList:
        case PrefItem::Constant:
            break;
    }
    // No widget is made for check-list and constant kinds, so nothing is registered for them here.
    if (w) {
        w->setObjectName(name);
        m_controls.insert(name, w);
    }
    return w;
}

// One checkable row per caption the model gives for this control, checked as the model reports.
// The handler is connected after the rows are filled, so the initial states are not written back.
// Toggles go straight to setChecked and skip setValue and updateDependents.
QWidget* TdlgPrefs::makeCheckList(const PrefItem& item, QWidget* parent) {
    const QString name = str(item.control);
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setMinimumHeight(220);
    for (const QString& caption : PrefsModel::checkListCaptions(name)) {
        auto* it = new QListWidgetItem(caption, list);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(m_model.checked(name, caption) ? Qt::Checked : Qt::Unchecked);
    }
    connect(list, &QListWidget::itemChanged, this, [this, name](QListWidgetItem* it) {
        m_model.setChecked(name, it->text(), it->checkState() == Qt::Checked);
    });
    m_controls.insert(name, list);
    return list;
}

// Builds a control bound to one field of the NextNums row rather than to the model: a plain-text
// memo or a spin box from 0 to the largest int. An empty table shows empty text or 0, and the
// first edit appends a row. Edits stay in the data view until done() posts or cancels them.
QWidget* TdlgPrefs::makeNextNumField(const QString& name, const QString& field, bool memo,
                                     const QString& editorTitle, QWidget* parent) {
    DataView& nn = m_dm.NextNumTB();
    QWidget* w = nullptr;
    if (memo) {
        auto* e = new QPlainTextEdit(parent);
        // Stored with CR LF line ends: the broadcast e-mail turns each CR into a line break.
        auto shown = [](QString t) { return t.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n'); };
        // CR LF pairs become LF before lone CRs do, so "a\r\nb" shows as two lines, not three.
        e->setPlainText(nn.isEmpty() ? QString() : shown(nn.asString(field)));
        e->setMaximumHeight(110);
        e->setToolTip(u"Double click for a larger editor"_qs);
        connect(e, &QPlainTextEdit::textChanged, this, [this, e, field, shown] {
            DataView& v = m_dm.NextNumTB();
            // Ignored while loading, so filling the control at construction does not put the row
            // into edit or insert mode.
            if (m_loading) return;
            // With no row yet, one is appended once; an insert already under way is reused.
            if (v.isEmpty() && !v.isInserting()) v.append();
            // Both sides are compared after normalising line ends, so a difference in line ends
            // alone does not modify the row; the text is written back with CR LF.
            if (shown(v.asString(field)) != e->toPlainText())
                v.setValue(field, e->toPlainText().replace(u'\n', u"\r\n"_qs));
        });
        // The filter goes on the viewport because that is where a text edit's mouse events arrive.
        e->viewport()->installEventFilter(
            new DoubleClickFilter([this, e, editorTitle] { openMemoEditor(e, editorTitle); }, e));
        w = e;
    } else {
        auto* sb = new QSpinBox(parent);
        sb->setRange(0, std::numeric_limits<int>::max());
        sb->setValue(nn.isEmpty() ? 0 : nn.asInt(field));
        connect(sb, &QSpinBox::valueChanged, this, [this, field](int n) {
            DataView& v = m_dm.NextNumTB();
            if (m_loading) return;
            if (v.isEmpty() && !v.isInserting()) v.append();
            v.setValue(field, n);
        });
        w = sb;
    }
    w->setObjectName(name);
    m_controls.insert(name, w);
    return w;
}

// Adds the controls that the item table does not describe, after the table's boxes: NextNums
// numbers and memos, broadcast e-mail paragraphs, read-only address copies and the next stock
// number. NextNums is opened first because makeNextNumField reads from it.
void TdlgPrefs::buildExtras() {
    DataView& nn = m_dm.NextNumTB();
    if (!nn.isOpen()) nn.open();
    // Invoice && P.O.: the next numbers and default memos of the NextNums row.
    QWidget* inv = pageWidget(u"Invoice && P.O."_qs);
    auto* numbers = new QGroupBox(u"Next Numbers"_qs, inv);
    auto* nf = new QFormLayout(numbers);
    nf->addRow(u"Next Invoice Number:"_qs,
               makeNextNumField(u"InvoiceNumEdit"_qs, u"Invoice"_qs, false, {}, numbers));
    nf->addRow(u"Next Purchase Order Number:"_qs,
               makeNextNumField(u"PONumEdit"_qs, u"PONumber"_qs, false, {}, numbers));
    nf->addRow(u"Next Shipping Request Number:"_qs,
               makeNextNumField(u"SRNumberEdit"_qs, u"SRNumber"_qs, false, {}, numbers));
    auto* memos = new QGroupBox(u"Default Memos"_qs, inv);
    auto* mf = new QFormLayout(memos);
    mf->addRow(u"Default Invoice Memo:"_qs, makeNextNumField(u"InvoiceMemoRichEdit"_qs, u"InvoiceMemo"_qs,
                                                             true, u"Invoice Default Memo"_qs, memos));
    mf->addRow(u"Default PO Memo:"_qs,
               makeNextNumField(u"POMemoRichEdit"_qs, u"POMemo"_qs, true, u"PO Default Memo"_qs, memos));
    // Both boxes share a new row below everything already in the grid.
    auto* ig = static_cast<QGridLayout*>(inv->layout());
    const int row = ig->rowCount();
    ig->addWidget(numbers, row, 0, Qt::AlignTop);
    ig->addWidget(memos, row, 1, Qt::AlignTop);

    // Broadcast Email: the header and footer paragraphs, and the stored address (shown only).
    QWidget* be = pageWidget(u"Broadcast Email"_qs);
    auto* paras = new QGroupBox(u"Paragraphs"_qs, be);
    auto* pf = new QFormLayout(paras);
    pf->addRow(u"Header Paragraph:"_qs,
               makeNextNumField(u"EmailHeaderMemo"_qs, u"BroadcastEmailHeader"_qs, true,
                                u"Broadcast Email Header Paragraph"_qs, paras));
    pf->addRow(u"Footer Paragraph:"_qs,
               makeNextNumField(u"EmailFooterMemo"_qs, u"BroadcastEmailFooter"_qs, true,
                                u"Broadcast Email Footer Paragraph"_qs, paras));
    auto* bg = static_cast<QGridLayout*>(be->layout());
    // Spans both columns of a new row.
    bg->addWidget(paras, bg->rowCount(), 0, 1, 2);
    // The same eight read-only address fields appear on two pages, filled from the model's website
    // address values and never written back; names join the page prefix and the suffix, e.g.
    // EditEComp and EditTComp.
    for (const auto& [pageName, prefix] :
         {std::pair{u"Broadcast Email"_qs, u"EditE"_qs}, {u"Tooling and Accessories"_qs, u"EditT"_qs}}) {
        QWidget* pw = pageWidget(pageName);
        auto* addr = new QGroupBox(u"Address (as on the Website page)"_qs, pw);
        auto* af = new QFormLayout(addr);
        for (const auto& [suffix, control, label] : {std::tuple{u"Comp"_qs, u"editComp"_qs, u"Company:"_qs},
                                                     {u"Street"_qs, u"editStreet"_qs, u"Street:"_qs},
                                                     {u"City"_qs, u"editCity"_qs, u"City:"_qs},
                                                     {u"State"_qs, u"editState"_qs, u"State:"_qs},
                                                     {u"Zip"_qs, u"editZip"_qs, u"Zip:"_qs},
                                                     {u"Phone"_qs, u"editPhone"_qs, u"Phone:"_qs},
                                                     {u"Fax"_qs, u"editFax"_qs, u"Fax:"_qs},
                                                     {u"Email"_qs, u"editEmail"_qs, u"Email:"_qs}}) {
            auto* e = new QLineEdit(m_model.value(control).toString(), addr);
            e->setObjectName(prefix + suffix);
            e->setReadOnly(true);
            af->addRow(label, e);
        }
        auto* g = static_cast<QGridLayout*>(pw->layout());
        g->addWidget(addr, g->rowCount(), 0, Qt::AlignTop);
    }

    // Miscellaneous: the next stock number, used when stock numbers are drawn automatically.
    QWidget* misc = pageWidget(u"Miscellaneous"_qs);
    // Added only when the table built a Stock Numbers box on that page; otherwise no next stock
    // number control exists and updateDependents skips it.
    if (auto* box = misc->findChild<QGroupBox*>(u"Stock Numbers"_qs)) {
        static_cast<QFormLayout*>(box->layout())
            ->addRow(u"Next Stock Number:"_qs,
                     makeNextNumField(u"StockNoEdit"_qs, u"StockNo"_qs, false, {}, box));
    }
}

// Single write path for table controls: ignored while loading. The form mail and shopping cart
// switches go through their own model setters, every other value is stored by control name, and
// dependents are refreshed after each change.
void TdlgPrefs::setValue(const QString& control, const QVariant& v) {
    if (m_loading) return;
    if (control == u"UseFormMailCB")
        m_model.setFormMail(v.toBool());
    else if (control == u"UseShoppingCartCB")
        m_model.setShoppingCart(v.toBool());
    else
        m_model.setValue(control, v);
    updateDependents();
}

void TdlgPrefs::updateDependents() {
    auto check = [this](const QString& name, bool on) {
        // Signals are blocked so this change made by code does not call setValue again.
        if (auto* cb = qobject_cast<QCheckBox*>(control(name)); cb && cb->isChecked() != on) {
            const QSignalBlocker block(cb);
            cb->setChecked(on);
        }
    };
    // Both boxes are re-read from the model after their setters run, so they show whatever the
    // model holds.
    check(u"UseFormMailCB"_qs, m_model.value(u"UseFormMailCB"_qs).toBool());
    check(u"UseShoppingCartCB"_qs, m_model.value(u"UseShoppingCartCB"_qs).toBool());
    if (QWidget* w = control(u"FormMailURLEdit"_qs)) w->setEnabled(m_model.formMailUrlEnabled());
    if (QWidget* w = control(u"WarrantyURLEdit"_qs)) w->setEnabled(m_model.warrantyUrlEnabled());
    if (QWidget* w = control(u"WebDirEdit"_qs)) w->setEnabled(m_model.webDriveEnabled());
    if (QWidget* w = control(u"StockNoEdit"_qs)) w->setEnabled(m_model.value(u"StockNoAutoCB"_qs).toBool());
}

void TdlgPrefs::chooseColour(const QString& name) {
    const QColor now = fromStored(m_model.value(name).toInt());
    const QColor c = QColorDialog::getColor(now, this);
    // An invalid colour means the colour dialog was cancelled, so nothing changes.
    if (!c.isValid()) return;
    // The model gets the stored integer first; the button is repainted separately because its
    // colour is not updated by setValue.
    setValue(name, toStored(c));
    if (auto* b = qobject_cast<QPushButton*>(control(name))) paintPanel(b, toStored(c));
}

void TdlgPrefs::chooseFolder(const QString& name) {
    const QString dir =
        QFileDialog::getExistingDirectory(this, u"Select the directory"_qs, m_model.value(name).toString());
    // Cancelling the directory dialog returns an empty string and leaves the value as it was.
    if (dir.isEmpty()) return;
    // Setting the text fires the line edit's textChanged, which stores the folder through
    // setValue.
    if (auto* e = control(name)->findChild<QLineEdit*>()) e->setText(dir);
}

// Edits a memo in a larger modal copy. On OK the small editor's text is replaced and its
// textChanged handler writes the NextNums field; Cancel discards the copy.
void TdlgPrefs::openMemoEditor(QWidget* memo, const QString& title) {
    auto* edit = static_cast<QPlainTextEdit*>(memo);
    QDialog dlg(this);
    dlg.setWindowTitle(title);
    dlg.setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(&dlg);
    auto* big = new QPlainTextEdit(edit->toPlainText(), &dlg);
    lay->addWidget(big);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    lay->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.resize(600, 400);
    if (dlg.exec() == QDialog::Accepted) edit->setPlainText(big->toPlainText());
}

void TdlgPrefs::showPage(const QString& caption) {
    if (QWidget* w = m_pageWidgets.value(caption)) m_pages->setCurrentWidget(w);
}

// The model checks the values and writes them to freshly opened settings and user stores; a
// non-empty error is shown and the dialog stays open with every edit kept.
void TdlgPrefs::accept() {
    IniFile file = settingsFile(m_dm.home());
    IniFile user = userStore();
    const QString error = m_model.confirm(file, user);
    if (!error.isEmpty()) {
        m_dm.ui().appMessage(error, MsgKind::Error);
        return;
    }
    QDialog::accept();
}

void TdlgPrefs::done(int r) {
    // However the dialog closes, a changed NextNums row is saved.
    DataView& nn = m_dm.NextNumTB();
    // A modified row is posted; an edit that changed nothing is cancelled.
    if (nn.isEditing()) {
        if (nn.modified())
            nn.post();
        else
            nn.cancel();
    }
    // The view is closed only once it has left editing; if the post leaves the row in edit mode,
    // the view stays open.
    if (!nn.isEditing()) nn.close();
    QDialog::done(r);
}

}  // namespace trelvax
