// The call-logging stand-in that the reports' tests draw on.
#include <gtest/gtest.h>

#include "printing/anteprima_registro.h"

// Runs a scripted sequence of print calls against AnteprimaRegistro and compares its log, page by
// page, with the state its getters report. A call can be logged yet leave the state alone:
// FontSize(12) comes before StartDoc, so FontSize() still answers 0 at the end.
TEST(AnteprimaRegistro, RegistraLeChiamateConLaLoroPagina)
{
    AnteprimaRegistro p;
    p.FontSize(12);  // before StartDoc: logged, not stored
    p.Orientation(1);
    EXPECT_TRUE(p.StartDoc());
    EXPECT_TRUE(p.ScaleMode(0, 0, 3000, 4000));
    EXPECT_TRUE(p.FontName("verdana"));
    p.FontBold(true);
    p.PrintOut(1200, 3900, " Pagina  1");
    // The omitted optional argument is logged as an empty field between two commas, and the 255
    // after it is what backColor() returns below.
    p.PrintOut(10, 20, "x", std::nullopt, 255);
    p.DrawText(1, 2, 3, 4, "t", 274, 0);
    p.DrawLine(0, 0, 10, 10, 65280);
    p.DrawRect(true, 1, 2, 3, 4);
    p.NewPage();
    p.DrawCircle(false, 5, 6, 7, 1, 2);
    p.EndDoc();
    p.ShowReport();
    EXPECT_EQ(p.chiamate(), QStringList({"FontSize(12)", "Orientation(1)", "StartDoc", "ScaleMode(0, 0, 3000, 4000)",
                                         "FontName(\"verdana\")", "FontBold(true)", "PrintOut(1200, 3900, \" Pagina  1\")",
                                         "PrintOut(10, 20, \"x\", , 255)", "DrawText(1, 2, 3, 4, \"t\", 274, 0)",
                                         "DrawLine(0, 0, 10, 10, 65280)", "DrawRect(true, 1, 2, 3, 4)", "NewPage",
                                         "DrawCircle(false, 5, 6, 7, 1, 2)", "EndDoc", "ShowReport"}));
    // Page 2 starts after NewPage, which is not in its list, while the closing EndDoc and
    // ShowReport are.
    EXPECT_EQ(p.chiamateDiPagina(2), QStringList({"DrawCircle(false, 5, 6, 7, 1, 2)", "EndDoc", "ShowReport"}));
    EXPECT_EQ(p.testi(), QStringList({" Pagina  1", "x", "t"}));
    EXPECT_EQ(p.FontSize(), 0);
    EXPECT_EQ(p.FontName(), "verdana");
    EXPECT_TRUE(p.FontBold());
    EXPECT_EQ(p.backColor(), 255u);
    // The last shape drawn leaves its colour behind: 1 from DrawCircle replaces DrawLine's 65280.
    EXPECT_EQ(p.LineColor(), 1u);
    EXPECT_EQ(p.Pages(), 2);
    EXPECT_EQ(p.Page(), 1);  // ShowReport shows page 1
    EXPECT_EQ(p.ScaleWidth(), 3000);
}

TEST(AnteprimaRegistro, StatiMisureEPagineDifferite)
{
    AnteprimaRegistro p;
    EXPECT_EQ(p.TextWidth("AB"), 0);
    p.stampantePresente = false;
    EXPECT_FALSE(p.StartDoc());
    p.stampantePresente = true;
    ASSERT_TRUE(p.StartDoc());
    // A second StartDoc on an open document is refused, as are a scale of zero width and a font
    // name of 32 characters.
    EXPECT_FALSE(p.StartDoc());
    EXPECT_FALSE(p.ScaleMode(0, 0, 0, 4000));
    EXPECT_FALSE(p.FontName(QString(32, 'a')));
    p.larghezzaMedia = 7;
    // Capitals are measured wider than larghezzaMedia: "ab" takes 2 x 7 = 14, "AB" 20.
    EXPECT_EQ(p.TextWidth("AB"), 20);
    EXPECT_EQ(p.TextWidth("ab"), 14);
    EXPECT_EQ(p.TextHeight(), 100);
    std::vector<int32_t> pagine;
    // The callback gets k from 1 while the recorder is already on that deferred page, so k = 1 and
    // 2 draw on pages 2 and 3 after the current one.
    p.PagineDifferite(2, [&](int32_t k) {
        pagine.push_back(p.Page());
        p.PrintOut(0, 0, QString::number(k));
    });
    p.EndDoc();
    EXPECT_EQ(pagine, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(p.Pages(), 3);
    EXPECT_EQ(p.chiamateDiPagina(3), QStringList({"PrintOut(0, 0, \"2\")", "EndDoc"}));
    // After EndDoc the size is no longer stored, just as before StartDoc.
    p.FontSize(9);
    EXPECT_EQ(p.FontSize(), 0);
}
