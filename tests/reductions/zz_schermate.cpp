/*
 * Writes two small matrix files, shows three forms in turn and saves a picture of each under /tmp;
 * the pictures are its only result, as nothing is asserted.
 */
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>
#include "ambiente_riduzioni.h"
#include "common/forms.h"
#include "reductions/form19.h"
#include "reductions/form26.h"
#include "reductions/form28.h"
#include "support/cartella_temporanea.h"
#include "support/file_prova.h"
TEST(Schermate, Salva)
{
    CartellaTemporanea c;
    // The folder must exist before the files are written into it.
    QDir().mkpath(CartellaMatrici());
    scriviFile(QDir(CartellaMatrici()).filePath("a.qvm"), "10\r\n14\r\n4\r\n\"1 2 3 4 5\"\r\n");
    scriviFile(QDir(CartellaMatrici()).filePath("b.qvm"), "7\r\n3\r\n3\r\n\"1 2 3 4 5\"\r\n");
    auto& a = Forms::get<Form19>(); a.show(); a.grab().save("/tmp/form19.png");
    auto& b = Forms::get<Form26>(); b.show(); b.grab().save("/tmp/form26.png");
    auto& d = Forms::get<Form28>(); d.Combo1->setCurrentIndex(0); d.show(); d.grab().save("/tmp/form28.png");
    Forms::unloadAll();
}
