// The conditions commands: CONDIZIONI opening the editor, the fourteen checkable
// condition items, and "Sviluppo ridotto" switching the conditions off.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "conditions/form3.h"
#include "supporto_comandi.h"

namespace {

class ComandiCondizioni : public ComandiTest {
protected:
    Form3& editor() { return Forms::get<Form3>(); }
    bool segno(const char* nome) { return voce(nome)->isChecked(); }
    // A click of the item as the menu delivers it (the mark flips first).
    void clic(const char* nome) { voce(nome)->trigger(); }
};

}  // namespace

TEST_F(ComandiCondizioni, CondizioniApreLEditorESegnaIlSistema)
{
    scegli(1, 7);
    sistema.SistemaSalvato = true;
    sistema.SviluppoNonAggiornato = false;
    ui::Copione copione;
    bool visto = false;
    copione.modale([&visto](QWidget& f) {
        visto = f.objectName() == "Form3" && f.isVisible();
        // Closed without changing anything: the flags stay as set.
    });
    QTest::mouseClick(w->axButton[2], Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_TRUE(sistema.SviluppoNonAggiornato);
    EXPECT_TRUE(copione.messaggi().isEmpty());
}

TEST_F(ComandiCondizioni, SenzaPronosticoNullaCambiaNeppureIlSegno)
{
    scegli(1, 4);
    // A mark already on (flag and box with it) stays on.
    sistema.CondizioneAttiva[6] = true;
    editor().chkAttivo[5]->setChecked(true);
    servizi::chiama(servizi::AggiornaMenuCondizioni);
    for (const char* n : {"MnuSomma", "MnuDistanza", "MnuRecupero"}) {
        const bool prima = segno(n);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        clic(n);
        EXPECT_EQ(copione.messaggi(), QStringList{"Impostare un pronostico."}) << n;
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
        EXPECT_EQ(segno(n), prima) << n;
    }
    EXPECT_TRUE(sistema.CondizioneAttiva[6]);
    EXPECT_FALSE(sistema.CondizioneAttiva[8]);
    EXPECT_FALSE(sistema.CondizioneAttiva[14]);
    EXPECT_TRUE(editor().chkAttivo[5]->isChecked());
    EXPECT_FALSE(editor().chkAttivo[7]->isChecked());
}

TEST_F(ComandiCondizioni, DueClicRipristinanoSegnoFlagECasella)
{
    scegli(1, 7);
    sistema.SistemaSalvato = true;
    sistema.SviluppoNonAggiornato = false;
    // k -> item, box
    const struct {
        int flag;
        const char* voce;
        int casella;
    } casi[] = {{1, "MnuNumeriFissi", 0}, {6, "MnuSomma", 5}, {12, "MnuSequelePD", 11}, {14, "MnuRecupero", 13}};
    for (const auto& c : casi) {
        clic(c.voce);
        EXPECT_TRUE(segno(c.voce)) << c.voce;
        EXPECT_TRUE(sistema.CondizioneAttiva[static_cast<size_t>(c.flag)]) << c.voce;
        EXPECT_TRUE(editor().chkAttivo[static_cast<size_t>(c.casella)]->isChecked()) << c.voce;
        clic(c.voce);
        EXPECT_FALSE(segno(c.voce)) << c.voce;
        EXPECT_FALSE(sistema.CondizioneAttiva[static_cast<size_t>(c.flag)]) << c.voce;
        EXPECT_FALSE(editor().chkAttivo[static_cast<size_t>(c.casella)]->isChecked()) << c.voce;
    }
    // "Recupero" is box 13 (page RECUPERO), never box 14.
    clic("MnuRecupero");
    EXPECT_TRUE(editor().chkAttivo[13]->isChecked());
    EXPECT_FALSE(editor().chkAttivo[14]->isChecked());
    EXPECT_FALSE(sistema.CondizioneAttiva[15]);
    // The items change neither saved state nor development state.
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_FALSE(sistema.SviluppoNonAggiornato);
}

TEST_F(ComandiCondizioni, DecideIlSegnoNonIlFlag)
{
    scegli(1, 7);
    // The mark is on while the flag is off: the click switches the kind off.
    voce("MnuGruppi")->setChecked(true);
    editor().chkAttivo[8]->setChecked(true);
    clic("MnuGruppi");
    EXPECT_FALSE(segno("MnuGruppi"));
    EXPECT_FALSE(sistema.CondizioneAttiva[9]);
    EXPECT_FALSE(editor().chkAttivo[8]->isChecked());
}

TEST_F(ComandiCondizioni, PuntiSuSestineSegueSoloIlFlag13)
{
    scegli(1, 7);
    clic("MnuPuntiSuSestine");
    EXPECT_FALSE(segno("MnuPuntiSuSestine"));
    EXPECT_FALSE(sistema.CondizioneAttiva[13]);
    sistema.CondizioneAttiva[13] = true;
    servizi::chiama(servizi::AggiornaMenuCondizioni);
    EXPECT_TRUE(segno("MnuPuntiSuSestine"));
    clic("MnuPuntiSuSestine");
    EXPECT_TRUE(segno("MnuPuntiSuSestine"));
    EXPECT_TRUE(sistema.CondizioneAttiva[13]);
    EXPECT_FALSE(editor().chkAttivo[12]->isChecked());
}

TEST_F(ComandiCondizioni, AggiornaMenuCondizioniNonEsegueIGestori)
{
    // No forecast: a handler would refuse with a message (the test would fail on it).
    for (int k = 1; k <= 14; ++k) sistema.CondizioneAttiva[static_cast<size_t>(k)] = k % 2 == 0;
    servizi::chiama(servizi::AggiornaMenuCondizioni);
    for (const VoceMenuCondizione& v : TabellaMenuCondizioni())
        EXPECT_EQ(segno(v.nome), v.flag % 2 == 0) << v.nome;
}

TEST_F(ComandiCondizioni, SviluppoRidottoChiedeSoloConFlag1a14)
{
    scegli(1, 7);
    // Only flag 15: no question, the flag stays.
    sistema.CondizioneAttiva[15] = true;
    // The dialog opens; "Annulla" closes it.
    auto annulla = [](QWidget& f) { f.findChild<QPushButton*>(QStringLiteral("axButton2"))->click(); };
    {
        ui::Copione copione;
        copione.modale(annulla);
        EseguiComando(Comando::SviluppoRidotto);
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Form19"));
    }
    EXPECT_TRUE(sistema.CondizioneAttiva[15]);

    // Flags among 1..14: the question; No changes nothing.
    clic("MnuSomma");
    clic("MnuRecupero");
    Form3* prima = &editor();
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::No);
        EseguiComando(Comando::SviluppoRidotto);
        ASSERT_EQ(copione.mostrati().size(), 1u);
        const ui::Mostrato& m = copione.mostrati()[0];
        EXPECT_EQ(m.testo, "Ci sono delle condizioni attive, per effettuare lo sviluppo ridotto verranno disattive.\r"
                           "Proseguire?");
        EXPECT_EQ(m.icona, ui::Icona::Domanda);
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::SiNo);
        EXPECT_EQ(m.titolo, "Attenzione");
    }
    EXPECT_TRUE(sistema.CondizioneAttiva[6]);
    EXPECT_TRUE(segno("MnuSomma"));
    EXPECT_EQ(Forms::instance<Form3>(), prima);

    // Yes: every flag goes, the editor is loaded afresh with the forecast's defaults.
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Si).modale(annulla);
        EseguiComando(Comando::SviluppoRidotto);
    }
    // Switched off also when the dialog is then closed with "Annulla".
    for (bool f : sistema.CondizioneAttiva) EXPECT_FALSE(f);
    EXPECT_FALSE(segno("MnuSomma"));
    EXPECT_FALSE(segno("MnuRecupero"));
    ASSERT_TRUE(Forms::loaded<Form3>());
    EXPECT_NE(Forms::instance<Form3>(), prima);
    EXPECT_FALSE(editor().chkAttivo[5]->isChecked());
    EXPECT_EQ(editor().txtSomma[0]->text(), "15");
    EXPECT_EQ(editor().txtSomma[1]->text(), "25");
}
