// The recording core: files and index, states, scale, stamp.
#include <QFile>
#include <QFileInfo>
#include <QPicture>

#include <gtest/gtest.h>

#include "common/pagine_anteprima.h"
#include "printing/printerpreview.h"
#include "printing/printer_port.h"
#include "support/cartella_temporanea.h"

TEST(Registratore, Fumo)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    PortaTemporanea porta(std::make_shared<PortaImmagini>(300));
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    p.ScaleMode(0, 0, 3000, 4000);
    p.FontName("verdana");
    p.FontSize(12);
    p.PrintOut(100, 100, "Ciao");
    p.NewPage();
    p.PrintOut(100, 100, "Due");
    p.EndDoc();
    EXPECT_EQ(p.Pages(), 2);
    EXPECT_TRUE(p.getPage(1));
}
