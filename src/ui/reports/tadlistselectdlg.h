#pragma once

#include <QDialog>

#include "advertiserchooser.h"

class QComboBox;

namespace trelvax {

class Ui;

// The advertiser of the ad listings and the listing feed: a drop-down of the publications. OK
// without a choice says so and keeps the dialog open.
class TAdListSelectDlg : public QDialog, public AdvertiserChooser {
    Q_OBJECT
public:
    // Messages go through `ui` when given, else through message boxes over the dialog.
    explicit TAdListSelectDlg(QWidget* parent = nullptr, Ui* ui = nullptr);
    ~TAdListSelectDlg() override;

    // Fills the list from the publications and shows the dialog.
    std::optional<Advertiser> choose(TTrelvaxDM& dm) override;

    void setPublications(const QList<Advertiser>& pubs);
    std::optional<Advertiser> current() const;

public Q_SLOTS:
    void accept() override;

private:
    QComboBox* m_pubs;
    QList<Advertiser> m_list;
    Ui* m_ui;
    Ui* m_ownUi = nullptr;
};

}  // namespace trelvax
