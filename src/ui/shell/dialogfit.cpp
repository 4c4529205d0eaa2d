/*
 * Installs one application-wide event filter. As each top-level dialog other than a message box is
 * shown, the filter widens it to fit its title, shrinks it to its screen's available area and
 * moves it so that its frame lies inside.
 */
#include "dialogfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

namespace trelvax {

void DialogFit::install() {
    // The static pointer makes a second install() do nothing, so the filter is never installed
    // twice.
    static DialogFit* fit = nullptr;
    if (fit) return;
    fit = new DialogFit(qApp);
    qApp->installEventFilter(fit);
}

bool DialogFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* dlg = qobject_cast<QDialog*>(watched);
    if (!dlg || !dlg->isWindow() || qobject_cast<QMessageBox*>(dlg)) return false;
    QScreen* screen = dlg->screen() ? dlg->screen() : QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QRect avail = screen->availableGeometry();
    // The title bar's text is drawn bold and a little larger; its buttons take the rest.
    QFont f = dlg->font();
    f.setBold(true);
    // Example: a title 200 px wide gives 200*11/10+140 = 360 px, so the dialog is widened to 360
    // px unless the screen's width minus 20 is smaller.
    const int titleWidth = QFontMetrics(f).horizontalAdvance(dlg->windowTitle()) * 11 / 10 + 140;
    QSize size = dlg->size();
    size.setWidth(std::max(size.width(), std::min(titleWidth, avail.width() - 20)));
    // Room for the window frame (title bar and borders) inside the screen.
    size = size.boundedTo(QSize(avail.width() - 20, avail.height() - 50));
    if (size != dlg->size()) dlg->resize(size);
    // The extra 40 px stands for the title bar, so the frame is checked against the screen rather
    // than just the client area.
    QRect frame(dlg->pos(), size + QSize(0, 40));
    if (!avail.contains(frame)) {
        frame.moveLeft(
            std::clamp(frame.left(), avail.left(), std::max(avail.left(), avail.right() - frame.width())));
        frame.moveTop(
            std::clamp(frame.top(), avail.top(), std::max(avail.top(), avail.bottom() - frame.height())));
        dlg->move(frame.topLeft());
    }
    // Always returns false, so the show event still reaches the dialog.
    return false;
}

}  // namespace trelvax
