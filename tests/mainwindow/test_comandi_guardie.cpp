// The guards of the main window's commands: for each (command, state) the exact
// message, icon and title, and nothing else changed; or no refusal at all where the
// guard lets the command through.
#include "supporto_comandi.h"

namespace {

// Runs each main-window command in a prepared system state and checks how its guard reacts. Every
// row of the table at the end pairs a command and a state with the expected refusal, or with
// nullptr when the command must get through. The fixture builds the state in the global sistema
// and in the window's panels, and the single parameterised test then takes a snapshot, scripts the
// answer to the coming dialog and runs the command. The script has to be queued before the command
// starts, because the dialog is answered while the command is still running.
enum class Stato {
    Vuoto,               // no forecast
    QuattroNumeri,       // four numbers ticked: still no forecast
    Pronostico,          // seven numbers, not developed
    Sviluppato,          // seven numbers developed without conditions: the integral, "Ridotte:  0"
    Ridotto,             // developed, then one reduced column
    Accorpato,           // developed, panel 3 "Accorpate:  12" with twelve merged rows
    SoloAccorpate,       // no conditioned and no reduced columns, merged rows only
};

// Rows are filled by position, so a row that needs its own title must also spell out the icon
// before it. The defaults describe the plain refusal, a critical box titled "Attenzione". The name
// becomes part of the GoogleTest test name, so it must be unique in the table and use only
// letters, digits and underscores.
struct CasoGuardia {
    const char* nome;
    Comando comando;
    Stato stato;
    const char* testo;  // nullptr: no refusal
    ui::Icona icona = ui::Icona::Critica;
    const char* titolo = "Attenzione";
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of dumping the struct's bytes.
void PrintTo(const CasoGuardia& c, std::ostream* os) { *os << c.nome; }

// The same refusal is expected in two spellings that differ only in the final full stop. The
// comparison is exact, so a row must use the spelling of its own command.
const char* const SenzaPunto = "Impostare un pronostico";
const char* const ConPunto = "Impostare un pronostico.";
const char* const GuardiaB = "Nessuna colonna condizionata in memoria.";
const char* const GuardiaC = "Bisogna prima sviluppare un sistema.";
const char* const PrimaRidurre = "Bisogna prima ridurre il sistema condizionato.";

class Guardie : public ComandiTest, public ::testing::WithParamInterface<CasoGuardia> {
protected:
    // Numbers and development go through the window helpers, while reduced and merged rows are
    // written straight into sistema, so no reduction or merge job has to run to reach a state.
    void prepara(Stato s)
    {
        switch (s) {
            case Stato::Vuoto: break;
            case Stato::QuattroNumeri: scegli(1, 4); break;
            case Stato::Pronostico: scegli(1, 7); break;
            // These three states share the development of 7 numbers, which gives 21 columns; the
            // two blocks after the switch add what sets Ridotto and Accorpato apart.
            case Stato::Sviluppato:
            case Stato::Ridotto:
            case Stato::Accorpato:
                scegli(1, 7);
                sviluppa();
                break;
            case Stato::SoloAccorpate: break;
        }
        // Storage and panel 3 are set together so that they agree, as one column and "Ridotte:
        // 1".
        if (s == Stato::Ridotto) {
            const int16_t c[5] = {1, 2, 3, 4, 5};
            sistema.ColonneRidotte.aggiungi(c, 5);
            w->scriviPannello(3, "Ridotte:  1");
        }
        if (s == Stato::Accorpato || s == Stato::SoloAccorpate) {
            const int16_t r[6] = {1, 2, 3, 4, 5, 6};
            // The same row is added twelve times because only the count matters here; it has to
            // match the 12 written in the panel.
            for (int i = 0; i < 12; ++i) sistema.ColonneAccorpate.aggiungi(r, 6);
            w->scriviPannello(3, "Accorpate:  12");
        }
    }
};

}  // namespace

TEST_P(Guardie, MessaggioEsattoENullaCambia)
{
    const CasoGuardia& c = GetParam();
    prepara(c.stato);
    // Taken after prepara, so the changes made while building the state do not count as changes
    // made by the command.
    const Istantanea prima = istantanea();
    ui::Copione copione;
    // A command that gets through may open a window, which the script then closes. Nothing is
    // queued when the command has no destination or the destination is not present.
    const Destinazione d = voceComando(c.comando).destinazione;
    if (c.testo)
        copione.rispondi(ui::Risposta::Ok);
    else if (d != Destinazione::Nessuna && destinazionePresente(d))
        copione.modale([](QWidget& f) { f.close(); });

    EseguiComando(c.comando);

    if (c.testo) {
        // Fatal on purpose: the next line reads element 0, which must exist. Exactly one entry
        // also rules out a second window after the refusal.
        ASSERT_EQ(copione.mostrati().size(), 1u);
        const ui::Mostrato& m = copione.mostrati()[0];
        EXPECT_EQ(m.tipo, ui::Mostrato::Tipo::Messaggio);
        EXPECT_EQ(m.testo, QString::fromUtf8(c.testo));
        EXPECT_EQ(m.icona, c.icona);
        EXPECT_EQ(m.titolo, QString::fromUtf8(c.titolo));
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::Ok);
        // A refused command must leave the snapshot as it was, not merely show the right text.
        EXPECT_EQ(istantanea(), prima);
    } else {
        // An admitted command may list its own window here, or nothing at all, so only message
        // boxes are excluded. The snapshot is not compared in this branch.
        for (const ui::Mostrato& m : copione.mostrati()) EXPECT_NE(m.tipo, ui::Mostrato::Tipo::Messaggio);
    }
    // Holds for both branches: whether refused or admitted, the command leaves no Form5 loaded.
    EXPECT_FALSE(Forms::loaded<Form5>());
}

// The rows also fix which guard answers first: N2 and Preset4al90 run with no forecast at all and
// still expect the message about conditioned columns, not the one about the forecast. The lambda
// on the last line turns nome into the test suffix, as in
// "Tabella/Guardie.MessaggioEsattoENullaCambia/N1".
INSTANTIATE_TEST_SUITE_P(
    Tabella, Guardie,
    ::testing::Values(
        // Guard A, both spellings.
        CasoGuardia{"StampaTabulato", Comando::StampaTabulato, Stato::Vuoto, SenzaPunto},
        CasoGuardia{"StampaSchedine", Comando::StampaSchedine, Stato::Vuoto, SenzaPunto},
        CasoGuardia{"STAMPA", Comando::STAMPA, Stato::QuattroNumeri, SenzaPunto},
        CasoGuardia{"CONDIZIONI", Comando::ApriCondizioni, Stato::QuattroNumeri, ConPunto},
        CasoGuardia{"SviluppoRidotto", Comando::SviluppoRidotto, Stato::Vuoto, ConPunto},
        CasoGuardia{"VoceCondizione", Comando::MnuSomma, Stato::Vuoto, ConPunto},
        CasoGuardia{"Recupero", Comando::MnuRecupero, Stato::QuattroNumeri, ConPunto},
        // Guard B.
        CasoGuardia{"RIDUZIONE", Comando::RIDUZIONE, Stato::Pronostico, GuardiaB},
        CasoGuardia{"RiduzioneOrtogonale", Comando::RiduzioneOrtogonale, Stato::Pronostico, GuardiaB},
        CasoGuardia{"N1", Comando::RiduciN1, Stato::Pronostico, GuardiaB},
        CasoGuardia{"N2", Comando::RiduciN2, Stato::Vuoto, GuardiaB},
        CasoGuardia{"N3", Comando::RiduciN3, Stato::Pronostico, GuardiaB},
        CasoGuardia{"Preset5al100", Comando::Garanzia5al100, Stato::Pronostico, GuardiaB},
        CasoGuardia{"Preset4al90", Comando::Garanzia4al90, Stato::Vuoto, GuardiaB},
        CasoGuardia{"Preset3al60", Comando::Garanzia3al60, Stato::Pronostico, GuardiaB},
        // Guard C and the "1/5" information.
        CasoGuardia{"PercentualiSenzaSviluppo", Comando::PercentualiVincita, Stato::Pronostico, GuardiaC},
        CasoGuardia{"QuoteSenzaSistema", Comando::DividiQuote, Stato::Pronostico, GuardiaC},
        CasoGuardia{"PercentualiSenzaRidotte", Comando::PercentualiVincita, Stato::Sviluppato,
                    "Il sistema non ha colonne ridotte, pertanto la garanzia minima sarà di 1/5.",
                    ui::Icona::Informazione},
        // A preset and a completion item on "Ridotte:  0" and on "Accorpate:  12".
        CasoGuardia{"PresetSuRidotteZero", Comando::Garanzia4al60, Stato::Sviluppato, nullptr},
        CasoGuardia{"PresetSuAccorpate", Comando::Garanzia4al60, Stato::Accorpato, nullptr},
        CasoGuardia{"CompletamentoSuRidotteZero", Comando::Garantisci4, Stato::Sviluppato, PrimaRidurre},
        CasoGuardia{"CompletamentoSuAccorpate", Comando::Garantisci5, Stato::Accorpato, PrimaRidurre},
        CasoGuardia{"CompletamentoSenzaSistema", Comando::Garantisci3, Stato::Vuoto, PrimaRidurre},
        CasoGuardia{"CompletamentoSuRidotto", Comando::Garantisci3, Stato::Ridotto, nullptr},
        // The share window opens on merged rows alone.
        CasoGuardia{"QuoteSoloAccorpate", Comando::DividiQuote, Stato::SoloAccorpate, nullptr},
        // Merging.
        CasoGuardia{"AccorpaConRidotte", Comando::Accorpa, Stato::Ridotto,
                    "Impossibile accorpare il sistema.\rL'accorpamento può essere efficace soltanto su colonne "
                    "condizionate."},
        CasoGuardia{"AccorpaGiaAccorpato", Comando::Accorpa, Stato::Accorpato,
                    "Il sistema in memoria è già stato accorpato!", ui::Icona::Informazione},
        CasoGuardia{"AccorpaIntegrale", Comando::Accorpa, Stato::Sviluppato,
                    "L'accorpamento del sistema genera 1 colonna composta da tutti i numeri in pronostico.\r"
                    "L'operazione pertanto sarà interrotta.",
                    ui::Icona::Informazione},
        CasoGuardia{"AccorpaSistemaVuoto", Comando::Accorpa, Stato::Vuoto,
                    "L'accorpamento del sistema genera 1 colonna composta da tutti i numeri in pronostico.\r"
                    "L'operazione pertanto sarà interrotta.",
                    ui::Icona::Informazione},
        CasoGuardia{"DisaccorpaNonAccorpato", Comando::Disaccorpa, Stato::Sviluppato,
                    "Il sistema in memoria non è un sistema accorpato!", ui::Icona::Informazione, "DISACCORPA"}),
    [](const ::testing::TestParamInfo<CasoGuardia>& i) { return std::string(i.param.nome); });
