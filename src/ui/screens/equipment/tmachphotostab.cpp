/*
 * Builds the Photos tab. It has a tab bar with one tab per photo slot, a scroll area showing the
 * chosen photo, and buttons to get, delete and reduce photos. It also has display lists that
 * change how a JPEG is drawn, a form for the video and brochure addresses, and a thumbnail list.
 * Photo files are reached through an EquipmentPhotos value, built fresh each time from the home
 * folder and the current stock number. Thumbnails are read on a single-thread pool. Each refresh
 * bumps a shared generation counter, so results from an older refresh are dropped. The tab bar and
 * the thumbnail list follow each other's selection, and signal blockers stop the echo between
 * them.
 */
#include "tmachphotostab.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include "equipmentphotos.h"
#include "photothumbnails.h"
#include "reducephotos.h"
#include "tboundform.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
// Each thumbnail item keeps its zero-based photo number under this role.
constexpr int kThumbRole = Qt::UserRole + 1;

// What a thumbnail shows until it is read, or when its photo cannot be read.
QPixmap placeholder(const QString& text) {
    // 150×100 matches the thumbnail list's icon size.
    QPixmap p(150, 100);
    p.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&p);
    painter.setPen(QColor(0x70, 0x70, 0x70));
    painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
    painter.drawText(p.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    return p;
}
}  // namespace

TMachPhotosTab::TMachPhotosTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : TTab(parent), m_dm(dm), m_ui(dm.ui()) {
    setObjectName(u"PhotosTab"_qs);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"PhotosTabControl"_qs);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidgetResizable(false);
    m_picture = new QLabel(m_scroll);
    m_picture->setObjectName(u"PhotoImage"_qs);
    m_picture->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_picture);
    m_scroll->setMinimumSize(320, 240);

    m_get = new QPushButton(u"Get Photo"_qs, this);
    m_get->setObjectName(u"GetPhotoBtn"_qs);
    m_delete = new QPushButton(u"Delete Photo"_qs, this);
    m_delete->setObjectName(u"DelPhotoBtn"_qs);
    m_reduce = new QPushButton(u"Reduce Photos"_qs, this);
    m_reduce->setObjectName(u"RedPhotoBtn"_qs);
    connect(m_get, &QPushButton::clicked, this, &TMachPhotosTab::getPhoto);
    connect(m_delete, &QPushButton::clicked, this, &TMachPhotosTab::deletePhoto);
    connect(m_reduce, &QPushButton::clicked, this, &TMachPhotosTab::reducePhotos);

    auto* display = new QGroupBox(u"Display"_qs, this);
    auto* dl = new QFormLayout(display);
    auto list = [display](const char* name, const QStringList& items) {
        auto* c = new QComboBox(display);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    m_scale = list("ScaleList", {u"1:1"_qs, u"1:2"_qs, u"1:4"_qs, u"1:8"_qs});
    m_pixel = list("PixelFormatList", {u"24 bit"_qs, u"8 bit"_qs});
    m_colour = list("ColorSpaceList", {u"RGB"_qs, u"Grayscale"_qs});
    dl->addRow(u"Scale:"_qs, m_scale);
    dl->addRow(u"Pixel Format:"_qs, m_pixel);
    dl->addRow(u"Color space:"_qs, m_colour);
    // A change in any display list redraws the shown photo with the new settings.
    for (QComboBox* c : {m_scale, m_pixel, m_colour})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { applyDisplayLists(); });

    m_form = new TBoundForm(
        dm.MachTB(),
        {FieldSpec::text(u"YouTubeURL"_qs, u"Video URL:"_qs)
             .button(u"Open"_qs, [this](DataView&) { openAddress(u"YouTubeURL"_qs); }),
         FieldSpec::check(u"WideVideo"_qs, u"Wide Video:"_qs),
         FieldSpec::dropDown(u"BrochureURL"_qs, u"Brochure URL:"_qs, &dm.BurlSQL(), u"BrochureURL"_qs)
             .button(u"Open"_qs, [this](DataView&) { openAddress(u"BrochureURL"_qs); })},
        context, 1, this);
    if (QWidget* b = m_form->findChild<QWidget*>(u"YouTubeURLBtn"_qs)) b->setToolTip(u"Open the video"_qs);
    if (QWidget* b = m_form->findChild<QWidget*>(u"BrochureURLBtn"_qs))
        b->setToolTip(u"Open the brochure"_qs);

    m_thumbs = new QListWidget(this);
    m_thumbs->setObjectName(u"PhotoThumbnails"_qs);
    m_thumbs->setViewMode(QListView::IconMode);
    m_thumbs->setIconSize(QSize(150, 100));
    m_thumbs->setMovement(QListView::Static);
    m_thumbs->setResizeMode(QListView::Adjust);
    m_thumbs->setWrapping(true);
    m_thumbs->setUniformItemSizes(true);
    m_thumbs->setSpacing(4);
    m_thumbs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbs->setToolTip(u"The machine's photos; click one to show it"_qs);
    m_thumbs->setMinimumHeight(130);
    connect(m_thumbs, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item) return;
        const int n = item->data(kThumbRole).toInt();
        // The n < count guard skips a thumbnail whose number has no tab, for instance after the
        // photo count was lowered. Changing the tab triggers showPhoto through the tab bar's
        // signal.
        if (n != m_tabs->currentIndex() && n < m_tabs->count()) m_tabs->setCurrentIndex(n);
    });
    // With one thread, thumbnails are read one at a time in list order, and a new refresh queues
    // behind the old one.
    m_thumbPool.setMaxThreadCount(1);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(m_tabs);
    left->addWidget(m_scroll, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_get, m_delete, m_reduce}) buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(display);
    right->addWidget(m_form);
    right->addWidget(new QLabel(u"Photos:"_qs, this));
    right->addWidget(m_thumbs, 1);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(left, 3);
    lay->addLayout(right, 2);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int n) {
        // The photo loads only while the tab is visible, but the thumbnail selection is always
        // kept in step. An index of -1 clears the selection.
        if (n >= 0 && isVisible()) showPhoto(n);
        selectThumbnail(n);
    });
    // Another machine: back to its main photo.
    connect(&dm.MachTB(), &DataView::currentChanged, this, [this] {
        // While the tab is hidden nothing is reloaded. showEvent catches up by comparing
        // m_shownKey.
        if (isVisible()) tabShown();
    });
    refreshPhotoTabs();
}

TMachPhotosTab::~TMachPhotosTab() {
    // Bumping the counter makes a running task stop at its next check. waitForDone then blocks
    // until the task, which holds this, has finished.
    m_thumbGeneration->fetch_add(1);
    m_thumbPool.waitForDone();
}

EquipmentPhotos TMachPhotosTab::photos() const {
    const DataView& mach = m_dm.MachTB();
    // With the view closed or empty, the stock number passed on is an empty string.
    const QString stock = mach.isOpen() && !mach.isEmpty() ? mach.asString(u"StockNo"_qs) : QString();
    return EquipmentPhotos(m_dm.home(), stock, PhotoOptions::read(m_dm.home()));
}

int TMachPhotosTab::shownPhoto() const {
    // currentIndex is -1 when the bar has no tabs; this is read as photo 0.
    return std::max(0, m_tabs->currentIndex());
}

void TMachPhotosTab::refreshPhotoTabs() {
    const int count = PhotoOptions::read(m_dm.home()).count;
    // Blocking the signals stops currentChanged from loading photos while tabs are added or
    // removed. For example, going from 5 tabs to a count of 3 removes tabs "5" and "4", and going
    // from 2 to 4 adds "3" and "4". The bar is hidden for fewer than two photos.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > count) m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < count) m_tabs->addTab(QString::number(m_tabs->count() + 1));
    m_tabs->setVisible(count >= 2);
}

void TMachPhotosTab::showEvent(QShowEvent* e) {
    TTab::showEvent(e);
    // Back on the tab after another machine was chosen in the listing.
    const DataView& mach = m_dm.MachTB();
    // The photo reloads on show only when the machine changed while the tab was hidden.
    if (mach.isOpen() && mach.currentKey() != m_shownKey) tabShown();
}

void TMachPhotosTab::tabShown() {
    // -1 stands for no machine, which happens when the view is closed.
    m_shownKey = m_dm.MachTB().isOpen() ? m_dm.MachTB().currentKey() : -1;
    refreshPhotoTabs();
    {
        // Tab 0 is set silently and shown directly below, so the photo loads exactly once, even
        // before the tab counts as visible.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    showPhoto(0);
    refreshThumbnails();
}

void TMachPhotosTab::refreshThumbnails() {
    // fetch_add returns the old value, so adding 1 gives this refresh's own number. The store is
    // captured by value, which makes the task work on a snapshot of the current machine.
    const int generation = m_thumbGeneration->fetch_add(1) + 1;
    auto current = m_thumbGeneration;
    const EquipmentPhotos store = photos();
    m_thumbPool.start([this, store, generation, current] {
        QList<PhotoThumbnail> list = listPhotoThumbnails(store);
        QList<int> numbers;
        for (const PhotoThumbnail& t : std::as_const(list)) numbers.append(t.n);
        // The numbers are queued before any image is read, so the placeholder items exist before
        // their icons arrive. Queued calls to this object run in order.
        QMetaObject::invokeMethod(
            this, [this, generation, numbers] { placeThumbnails(generation, numbers); },
            Qt::QueuedConnection);
        for (const PhotoThumbnail& t : std::as_const(list)) {
            // Once a newer refresh has started, this task stops before reading any further
            // thumbnails.
            if (current->load() != generation) return;
            const QImage image = readThumbnail(t);
            QMetaObject::invokeMethod(
                this, [this, generation, n = t.n, image] { setThumbnail(generation, n, image); },
                Qt::QueuedConnection);
        }
    });
}

void TMachPhotosTab::placeThumbnails(int generation, const QList<int>& photos) {
    // A result from an older refresh is dropped.
    if (generation != m_thumbGeneration->load()) return;
    const QSignalBlocker block(m_thumbs);
    m_thumbs->clear();
    const QIcon waiting(placeholder(u"Reading\u2026"_qs));
    for (int n : photos) {
        auto* item = new QListWidgetItem(waiting, QString::number(n + 1), m_thumbs);
        item->setData(kThumbRole, n);
        item->setToolTip(u"Photo %1"_qs.arg(n + 1));
    }
    // After a rebuild, the thumbnail of the photo on screen is selected again.
    selectThumbnail(shownPhoto());
}

void TMachPhotosTab::setThumbnail(int generation, int n, const QImage& image) {
    if (generation != m_thumbGeneration->load()) return;
    for (int i = 0; i < m_thumbs->count(); ++i) {
        QListWidgetItem* item = m_thumbs->item(i);
        if (item->data(kThumbRole).toInt() != n) continue;
        // A thumbnail that could not be read shows the error placeholder.
        item->setIcon(image.isNull() ? QIcon(placeholder(u"This photo cannot be read"_qs))
                                     : QIcon(QPixmap::fromImage(image)));
        return;
    }
}

void TMachPhotosTab::selectThumbnail(int n) {
    const QSignalBlocker block(m_thumbs);
    // The selection is cleared first, so a photo with no thumbnail leaves nothing selected.
    m_thumbs->setCurrentItem(nullptr);
    for (int i = 0; i < m_thumbs->count(); ++i)
        if (m_thumbs->item(i)->data(kThumbRole).toInt() == n) {
            m_thumbs->setCurrentRow(i);
            m_thumbs->scrollToItem(m_thumbs->item(i));
            return;
        }
}

void TMachPhotosTab::showPhoto(int n) {
    m_shownPath = photos().photoPath(n);
    applyDisplayLists();
}

void TMachPhotosTab::applyDisplayLists() {
    // The scale list's index picks the divisor: 1:1, 1:2, 1:4 and 1:8 give 1, 2, 4 and 8. The
    // clamp turns an index of -1 into 1. The photo is fitted to the viewport less a 4-pixel
    // margin. Index 1 of the pixel list means 8 bit, and index 1 of the colour list means
    // grayscale.
    static const int scales[] = {1, 2, 4, 8};
    const QSize fit = m_scroll->viewport()->size() - QSize(4, 4);
    const ShownPhoto shown = loadShownPhoto(m_shownPath, scales[std::clamp(m_scale->currentIndex(), 0, 3)],
                                            m_pixel->currentIndex() == 1, m_colour->currentIndex() == 1, fit);
    // A missing file or one that is no picture leaves the frame empty.
    m_picture->setPixmap(shown.image.isNull() ? QPixmap() : QPixmap::fromImage(shown.image));
    // The scroll area does not resize its widget, so the label is sized to the image, or to 1×1
    // when it is empty.
    m_picture->resize(shown.image.isNull() ? QSize(1, 1) : shown.image.size());
    // The display lists work only while a JPEG is shown.
    for (QComboBox* c : {m_scale, m_pixel, m_colour}) c->setEnabled(shown.jpeg);
}

void TMachPhotosTab::resizeEvent(QResizeEvent* e) {
    TTab::resizeEvent(e);
    // A resize refits the picture only when a photo path is set.
    if (!m_shownPath.isEmpty()) applyDisplayLists();
}

void TMachPhotosTab::getPhoto() {
    DataView& mach = m_dm.MachTB();
    if (mach.isEmpty() || !mach.checkBrowseMode()) return;
    const int n = shownPhoto();
    // The picture and thumbnails reload only when getPhoto returns a positive count.
    if (trelvax::getPhoto(photos(), n, m_ui) > 0) {
        showPhoto(n);
        refreshThumbnails();
    }
}

void TMachPhotosTab::deletePhoto() {
    if (m_dm.MachTB().isEmpty()) return;
    // The picture stays on screen until another tab is chosen.
    photos().deletePhoto(shownPhoto(), m_ui);
    refreshThumbnails();
}

void TMachPhotosTab::reducePhotos() {
    DataView& mach = m_dm.MachTB();
    if (mach.isEmpty() || !mach.checkBrowseMode()) return;
    // Thumbnails are refreshed even when the reduction fails. The status line is written only on
    // success, for example "12 thumbnails and 12 reduced copies made."
    const ReducePhotosResult r = trelvax::reducePhotos(m_dm.home(), mach.asString(u"StockNo"_qs), m_ui);
    refreshThumbnails();
    if (r.ok)
        m_ui.status(r.photos == 0
                        ? u"No photos to reduce."_qs
                        : u"%1 thumbnails and %2 reduced copies made."_qs.arg(r.thumbnails).arg(r.reduced));
}

void TMachPhotosTab::openAddress(const QString& field) {
    const QString address = m_dm.MachTB().asString(field).trimmed();
    if (address.isEmpty()) {
        // The message is chosen by field name; any field other than YouTubeURL gets the brochure
        // message.
        m_ui.appMessage(field == u"YouTubeURL" ? u"This machine has no video address."_qs
                                               : u"This machine has no brochure address."_qs,
                        MsgKind::Information);
        return;
    }
    // The trimmed address is handed on through the signal; this tab does not open it itself.
    Q_EMIT openAddressRequested(address);
}

}  // namespace trelvax
