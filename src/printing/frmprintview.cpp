/*
 * Hosts the preview control across a maximised window; closing, by the close box or through the
 * control's chiudiFinestra, passes through closeEvent to the control's cleanup.
 */
#include "printing/frmprintview.h"

#include <QCloseEvent>

#include "common/principale.h"
#include "common/twips.h"

frmPrintView::frmPrintView() : QWidget(principale().finestra(), Qt::Window | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmPrintView"));
    setWindowTitle(QStringLiteral("Anteprima di stampa su tabulato"));
    resize(tw(4020), tw(2430));
    PrinterPreview1 = new PrinterPreview(this);
    PrinterPreview1->chiudiFinestra = [this] { close(); };
    setWindowState(Qt::WindowMaximized);
}

void frmPrintView::Unload()
{
    PrinterPreview1->usercontrol_terminate();
}

void frmPrintView::resizeEvent(QResizeEvent*)
{
    if (isMinimized()) return;
    PrinterPreview1->setGeometry(0, 0, width(), height());
}

void frmPrintView::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Only the window Forms holds is unloaded through it; another instance terminates its own
    // control and leaves the held one alone.
    if (Forms::instance<frmPrintView>() == this)
        Forms::unload<frmPrintView>();
    else
        Unload();
}
