#pragma once

#include <QThreadPool>
#include <atomic>
#include <memory>

#include "fieldbinding.h"
#include "tnamedtabs.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabBar;

namespace trelvax {

class EquipmentPhotos;
class TBoundForm;
class TTrelvaxDM;
class Ui;

// "Photos && Videos": the machine's photos one tab each ("1" to the photo count), the buttons
// that get, delete and reduce them, the display lists (scale, pixel format, colour space, for
// JPEG pictures), the thumbnails of the photos the machine has (read on a worker thread, so a
// machine with many photos does not hold up the window), and the video and brochure addresses
// with buttons that open them.
class TMachPhotosTab : public TTab {
    Q_OBJECT
public:
    TMachPhotosTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);
    ~TMachPhotosTab() override;

    QTabBar* photoTabs() const { return m_tabs; }
    QLabel* picture() const { return m_picture; }
    TBoundForm* form() const { return m_form; }
    QComboBox* scaleList() const { return m_scale; }
    QComboBox* pixelFormatList() const { return m_pixel; }
    QComboBox* colourSpaceList() const { return m_colour; }
    QListWidget* thumbnails() const { return m_thumbs; }
    int shownPhoto() const;

    void tabShown() override;
    // Rebuilds the tab strip from the photo count (after the preferences).
    void refreshPhotoTabs();
    // Shows photo n of the current machine (0: the main photo).
    void showPhoto(int n);
    void getPhoto();
    void deletePhoto();
    void reducePhotos();
    // Lists the current machine's photos again and reads their thumbnails beside the window.
    void refreshThumbnails();

Q_SIGNALS:
    // A video or brochure address to show in the window's browser page.
    void openAddressRequested(const QString& address);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    EquipmentPhotos photos() const;
    void applyDisplayLists();
    void openAddress(const QString& field);
    void placeThumbnails(int generation, const QList<int>& photos);
    void setThumbnail(int generation, int n, const QImage& image);
    void selectThumbnail(int n);

    TTrelvaxDM& m_dm;
    Ui& m_ui;
    QTabBar* m_tabs;
    QScrollArea* m_scroll;
    QLabel* m_picture;
    QPushButton* m_get;
    QPushButton* m_delete;
    QPushButton* m_reduce;
    QComboBox* m_scale;
    QComboBox* m_pixel;
    QComboBox* m_colour;
    TBoundForm* m_form;
    QListWidget* m_thumbs;
    // Work for an earlier machine stops when this moves on; the pool is waited for on destruction.
    std::shared_ptr<std::atomic<int>> m_thumbGeneration = std::make_shared<std::atomic<int>>(0);
    QThreadPool m_thumbPool;
    QString m_shownPath;
    qint64 m_shownKey = -1;
};

}  // namespace trelvax
