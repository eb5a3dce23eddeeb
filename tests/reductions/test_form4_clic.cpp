// The reduction dialog's controls and click handling: user clicks and settings made
// by code (the main window's presets) against FinestraCompressione, the "100%" box and
// the visibility of the compression frame and of "Ultra".
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

#include "ambiente_riduzioni.h"
#include "reductions/form4.h"

namespace {

// Adds nothing to the shared environment; it gives the tests here their own suite name. The tests
// read and write the global sistema directly, because the dialog takes no system as argument.
class Form4Clic : public AmbienteRiduzioni {};

// One step of a sequence: a user's click on a control, or a setting made by code.
struct Passo {
    // When this is set, esegui() takes the click and ignores codice, so a step carries one or the
    // other. A step with neither would call an empty std::function, which throws.
    const char* clic = nullptr;           // objectName to click with the mouse
    std::function<void(Form4&)> codice;   // or this, run on the dialog
};

// The empty braces leave codice unset, which makes this a pure mouse step.
Passo clic(const char* nome) { return {nome, {}}; }
Passo codice(std::function<void(Form4&)> f) { return {nullptr, std::move(f)}; }

// One row of the table in TabellaDeiClic: the steps run in order on a fresh dialog, and the five
// values after them are compared once, after the last step.
struct Caso {
    const char* nome;
    std::vector<Passo> passi;
    // The window size is a field of the global sistema, not of the dialog, so it outlives the
    // dialog and would carry over if loading did not clear it.
    int finestra;        // FinestraCompressione afterwards
    bool centoSpuntato;  // Check1 ticked
    bool centoAttivo;    // Check1 enabled
    bool frame2;         // Frame2 visible
    bool ultra;          // Option12 visible
};

// Returns void because the ASSERT macros need it. A failed assertion leaves this function alone:
// the caller goes on with the next step, and the test is still marked failed.
void esegui(Form4& f, const Passo& p)
{
    if (p.clic) {
        auto* b = f.findChild<QAbstractButton*>(QString::fromLatin1(p.clic));
        ASSERT_NE(b, nullptr) << p.clic;
        // findChild() also finds hidden controls, so without this check a sequence could press
        // something a user cannot reach, such as Option12 outside metodo 4. It holds only if the
        // dialog was shown before the step.
        ASSERT_TRUE(b->isVisible()) << p.clic << " is not visible to the user";
        QTest::mouseClick(b, Qt::LeftButton);
    } else {
        p.codice(f);
    }
}

}  // namespace

// Checks the dialog as loaded, before any click and without showing it, so what it finds are the
// defaults that the sequences of the next test start from.
TEST_F(Form4Clic, StatoDiProgetto)
{
    // Any value other than zero would do: it makes the clearing done by the load observable.
    sistema.FinestraCompressione = 33;
    Form4& f = Forms::get<Form4>();
    // The window's load clears the window size.
    EXPECT_EQ(sistema.FinestraCompressione, 0);
    EXPECT_EQ(f.windowTitle(), "Impostazione tipo di riduzione");

    // Pairs of objectName and caption. The names matter as much as the captions, because the tests
    // look the controls up with findChild() by these strings.
    const std::vector<std::pair<const char*, const char*>> testi = {
        {"Option1", "Garanzia 5 punti"}, {"Option2", "Garanzia 4 punti"}, {"Option3", "Garanzia 3 punti"},
        {"Option11", "Garanzia 2 punti"}, {"Option4", "metodo 1"}, {"Option5", "metodo 2"},
        {"Option6", "metodo 3"}, {"Option7", "metodo 4"}, {"Check1", "100%"}, {"Option8", "Minima"},
        {"Option9", "Media"}, {"Option10", "Massima"}, {"Option12", "Ultra"}, {"axButton1", "Avvia"},
        {"axButton2", "Annulla"}};
    for (const auto& [nome, testo] : testi) {
        auto* b = f.findChild<QAbstractButton*>(nome);
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), QString::fromUtf8(testo)) << nome;
    }
    EXPECT_EQ(f.Frame2->title(), "Compressione");
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_TRUE(f.Option4->isChecked());
    EXPECT_TRUE(f.Option9->isChecked());
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_TRUE(f.Check1->isEnabled());
    // isHidden() reads the control's own state. isVisible() would be false for each control here,
    // since the dialog itself is not shown, and would prove nothing.
    EXPECT_TRUE(f.Option1->isHidden());
    EXPECT_TRUE(f.Frame2->isHidden());
    EXPECT_TRUE(f.Option12->isHidden());
    EXPECT_FALSE(f.Frame1->isHidden());
    // The three getters must agree with the radio buttons checked above: Option2 reads as 4
    // points, Option4 as method 1 and Option9 as Media.
    EXPECT_EQ(f.garanzia(), 4);
    EXPECT_EQ(f.metodo(), 1);
    EXPECT_EQ(f.livello(), LivelloCompressione::Media);
}

// Runs each sequence on a new dialog and compares the window size, the state of the "100%" box and
// the visibility of Frame2 and Option12.
TEST_F(Form4Clic, TabellaDeiClic)
{
    // Builds one step that makes the choices in a fixed order: guarantee, method, level, then the
    // "100%" box. The box starts ticked, so for cento true there is nothing to set.
    auto sceltaCompleta = [](int g, int m, LivelloCompressione l, bool cento) {
        return codice([=](Form4& f) {
            f.ScegliGaranzia(g);
            f.ScegliMetodo(m);
            f.ScegliCompressione(l);
            if (!cento) f.ImpostaCento(false);
        });
    };
    // The window size follows changes, not the state at load. Media is selected from the start, so
    // unticking "100%" leaves 0, and so does a preset that chooses Media again. Going to Massima
    // gives 10 and back to Media gives 5. Choosing a method recomputes it from the selected level:
    // method 2 with Media gives 19, and back to method 1 gives 5. Methods 3 and 4 give 0 and lock
    // the box ticked. The size is set even while the frame is hidden, as "preset N-2 al 100%"
    // shows with 2.
    const std::vector<Caso> casi = {
        {"nessun clic", {}, 0, true, true, false, false},
        {"togli 100%", {clic("Check1")}, 0, false, true, true, false},
        {"togli e rimetti 100%", {clic("Check1"), clic("Check1")}, 0, true, true, false, false},
        {"metodo 1 Minima", {clic("Check1"), clic("Option8")}, 2, false, true, true, false},
        {"metodo 1 Massima", {clic("Check1"), clic("Option10")}, 10, false, true, true, false},
        {"metodo 1 Massima poi Media", {clic("Check1"), clic("Option10"), clic("Option9")}, 5, false, true, true, false},
        {"metodo 2 con Media", {clic("Option5")}, 19, true, true, false, false},
        {"metodo 2 Minima", {clic("Option5"), clic("Check1"), clic("Option8")}, 40, false, true, true, false},
        {"metodo 2 Massima", {clic("Option5"), clic("Check1"), clic("Option10")}, 2, false, true, true, false},
        {"metodo 2 poi metodo 1", {clic("Option5"), clic("Option4")}, 5, true, true, false, false},
        {"metodo 4", {clic("Option7")}, 0, true, false, true, true},
        // The box is ticked by metodo 4 (its handling hides the frame), then the frame shows.
        {"metodo 4 senza 100%", {clic("Check1"), clic("Option7")}, 0, true, false, true, true},
        {"metodo 4 livelli: nessuna finestra", {clic("Option7"), clic("Option8"), clic("Option10")}, 0, true, false, true,
         true},
        {"metodo 4 Ultra poi metodo 1", {clic("Option7"), clic("Option12"), clic("Option4")}, 0, true, true, false, false},
        {"metodo 4 Minima poi metodo 1", {clic("Option7"), clic("Option8"), clic("Option4")}, 2, true, true, false,
         false},
        {"metodo 3", {clic("Option6")}, 0, true, false, false, false},
        {"metodo 3 senza 100%", {clic("Check1"), clic("Option6")}, 0, true, false, false, false},
        {"metodo 3 poi metodo 1", {clic("Option6"), clic("Option4")}, 5, true, true, false, false},
        {"metodo 4 poi metodo 3", {clic("Option7"), clic("Option6")}, 0, true, false, false, false},
        {"metodo 4 poi metodo 2 senza 100%", {clic("Option7"), clic("Option5"), clic("Check1")}, 19, false, true, true,
         false},
        // Settings made by code run the same handling as clicks.
        {"codice: metodo 4", {codice([](Form4& f) { f.Option7->setChecked(true); })}, 0, true, false, true, true},
        {"codice: togli 100%", {codice([](Form4& f) { f.Check1->setChecked(false); })}, 0, false, true, true, false},
        {"preset N-1 al 100%", {codice([](Form4& f) { f.ScegliGaranzia(4); })}, 0, true, true, false, false},
        {"preset N-1 al 90%", {sceltaCompleta(4, 1, LivelloCompressione::Media, false)}, 0, false, true, true, false},
        {"preset N-1 al 60-90%", {sceltaCompleta(4, 1, LivelloCompressione::Massima, false)}, 10, false, true, true,
         false},
        {"preset N-2 al 100%", {sceltaCompleta(3, 1, LivelloCompressione::Minima, true)}, 2, true, true, false, false},
        {"preset N-3 al 90%", {sceltaCompleta(2, 1, LivelloCompressione::Media, false)}, 0, false, true, true, false},
        {"preset N-3 al 60-90%", {sceltaCompleta(2, 1, LivelloCompressione::Massima, false)}, 10, false, true, true,
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Form4& f = Forms::get<Form4>();
        // Needed by the visibility check in esegui(): a child of a window that is not shown is
        // never visible.
        f.show();
        for (const Passo& p : c.passi) esegui(f, p);
        EXPECT_EQ(sistema.FinestraCompressione, c.finestra);
        EXPECT_EQ(f.Check1->isChecked(), c.centoSpuntato);
        EXPECT_EQ(f.Check1->isEnabled(), c.centoAttivo);
        // Negated isHidden() asks whether the frame itself was hidden, whatever the state of the
        // windows around it.
        EXPECT_EQ(!f.Frame2->isHidden(), c.frame2);
        EXPECT_EQ(!f.Option12->isHidden(), c.ultra);
        // Exactly one option of each group stays selected.
        int garanzie = 0, metodi = 0, livelli = 0;
        // Each isChecked() adds 0 or 1, so a sum of 1 excludes both an empty group and two
        // selections at once. Option1 is counted although it starts hidden.
        for (QRadioButton* b : {f.Option1, f.Option2, f.Option3, f.Option11}) garanzie += b->isChecked();
        for (QRadioButton* b : {f.Option4, f.Option5, f.Option6, f.Option7}) metodi += b->isChecked();
        // Option12 counts too. After "metodo 4 Ultra poi metodo 1" it is hidden again, yet the
        // group must still have one selected level.
        for (QRadioButton* b : {f.Option8, f.Option9, f.Option10, f.Option12}) livelli += b->isChecked();
        EXPECT_EQ(garanzie, 1);
        EXPECT_EQ(metodi, 1);
        EXPECT_EQ(livelli, 1);
        // The next row must start from the defaults, so the dialog is unloaded and not just
        // hidden.
        Forms::unload<Form4>();
        // No event loop runs between rows, so deletions queued with deleteLater() would wait. This
        // delivers them for all objects before the next dialog is created.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The setters used by presets must work on a dialog that was not shown, and the getters must read
// back what they set.
TEST_F(Form4Clic, PresetImpostaLeOpzioni)
{
    Form4& f = Forms::get<Form4>();
    f.ScegliGaranzia(3);
    f.ScegliMetodo(1);
    f.ScegliCompressione(LivelloCompressione::Minima);
    EXPECT_TRUE(f.Option3->isChecked());
    EXPECT_EQ(f.garanzia(), 3);
    EXPECT_EQ(f.livello(), LivelloCompressione::Minima);
    f.ScegliGaranzia(2);
    EXPECT_TRUE(f.Option11->isChecked());
    EXPECT_EQ(f.garanzia(), 2);
    // Method 4 comes before Ultra because that level is offered with this method alone: in the
    // table above, Option12 is visible in the metodo 4 rows and in no other.
    f.ScegliMetodo(4);
    f.ScegliCompressione(LivelloCompressione::Ultra);
    EXPECT_EQ(f.metodo(), 4);
    EXPECT_EQ(f.livello(), LivelloCompressione::Ultra);
    f.ScegliMetodo(3);
    EXPECT_EQ(f.metodo(), 3);
    // Values outside the choices select nothing new.
    f.ScegliGaranzia(5);
    f.ScegliMetodo(0);
    // 5 has a radio button, Option1, but it is hidden and the call leaves the guarantee at 2.
    // Method 0 has no button, and method 3 stays.
    EXPECT_EQ(f.garanzia(), 2);
    EXPECT_EQ(f.metodo(), 3);
}

// Leaves the dialog in three ways (its button, closing the window, the button during a modal
// showing) and then checks once that none of them left a mark.
TEST_F(Form4Clic, AnnullaEChiusuraScaricano)
{
    sistemaIntegrale(7);
    // Kept for the comparison at the end, since the count must survive all three exits.
    const int32_t prima = sistema.NumCondizionate;
    {
        Form4& f = Forms::get<Form4>();
        f.show();
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
        // After the click f may refer to a destroyed dialog, so the check asks Forms and does not
        // touch f.
        EXPECT_FALSE(Forms::loaded<Form4>());
    }
    {
        Form4& f = Forms::get<Form4>();
        f.show();
        f.close();
        EXPECT_FALSE(Forms::loaded<Form4>());
    }
    {
        // Shown modally: "Annulla" ends the modal showing.
        ui::Copione copione;
        // The reaction must be queued before MostraForm4(), which does not return while the dialog
        // is open.
        copione.modale([](QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>("axButton2"), Qt::LeftButton); });
        MostraForm4();
        EXPECT_FALSE(Forms::loaded<Form4>());
    }
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(sistema.NumCondizionate, prima);
    // Cancelling must not write to the main window's panels either, nor unload Form9, which the
    // next line counts.
    EXPECT_TRUE(principale_.scritture.empty());
    EXPECT_EQ(form9Scaricata, 0);
}
