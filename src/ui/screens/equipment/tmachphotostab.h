#pragma once

#include <QPointer>

#include "fieldbinding.h"
#include "tnamedtabs.h"

class QComboBox;
class QLabel;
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
// JPEG pictures), and the video and brochure addresses with buttons that open them.
class TMachPhotosTab : public TTab {
    Q_OBJECT
public:
    TMachPhotosTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    QTabBar* photoTabs() const { return m_tabs; }
    QLabel* picture() const { return m_picture; }
    TBoundForm* form() const { return m_form; }
    QComboBox* scaleList() const { return m_scale; }
    QComboBox* pixelFormatList() const { return m_pixel; }
    QComboBox* colourSpaceList() const { return m_colour; }
    int shownPhoto() const;

    void tabShown() override;
    // Rebuilds the tab strip from the photo count (after the preferences).
    void refreshPhotoTabs();
    // Shows photo n of the current machine (0: the main photo).
    void showPhoto(int n);
    void getPhoto();
    void deletePhoto();
    void reducePhotos();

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
    QString m_shownPath;
    qint64 m_shownKey = -1;
};

}  // namespace trelvax
