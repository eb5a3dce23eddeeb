// The colours and fonts a window gives its own controls stop at its controls: a message
// box or an input box opened over any window of the program looks exactly as one
// opened over the main window.
#include <QImage>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "common/form17.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/ui.h"
#include "mainwindow/form24.h"
#include "mainwindow/frmsplash.h"
#include "printing/form20.h"
#include "shares/form23.h"
#include "supporto_comandi.h"

namespace {

class AspettoMessaggi : public ComandiTest {
protected:
    struct Aspetto {
        QImage messaggio, input;
        QWidget* genitoreMessaggio = nullptr;
        QWidget* genitoreInput = nullptr;
    };

    // A message box and an input box opened while `finestra` is the active window,
    // each grabbed as the program builds it.
    static Aspetto aspettoSopra(QWidget& finestra)
    {
        Aspetto a;
        const auto attiva = [&finestra] {
            finestra.show();
            finestra.activateWindow();
            return QTest::qWaitForWindowActive(&finestra);
        };
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok, [&a](QWidget& box) {
             a.messaggio = box.grab().toImage();
             a.genitoreMessaggio = box.parentWidget();
         }).scrivi("x", [&a](QWidget& box) {
            a.input = box.grab().toImage();
            a.genitoreInput = box.parentWidget();
        });
        EXPECT_TRUE(attiva());
        ui::msgBox(QStringLiteral("Operazione completata."), ui::Pulsanti::Ok, ui::Icona::Informazione,
                   QStringLiteral("Attenzione"));
        EXPECT_TRUE(attiva());
        ui::inputBox(QStringLiteral("Inserire il nominativo"), QStringLiteral("aggiungi quota"));
        return a;
    }
};

// Every window of the program that sets a style sheet of its own.
TEST_F(AspettoMessaggi, OgniFinestraConUnFoglioDiStileLasciaIBoxComeSono)
{
    scegli(1, 7);
    sviluppa();
    const Aspetto principale = aspettoSopra(*w);
    ASSERT_EQ(principale.genitoreMessaggio, w);
    ASSERT_EQ(principale.genitoreInput, w);
    ASSERT_FALSE(principale.messaggio.isNull());

    struct Caso {
        const char* nome;
        std::function<QWidget&()> apri;
        std::function<void()> chiudi;
    };
    const std::vector<Caso> casi = {
        {"Form2", [] () -> QWidget& { return Forms::get<Form2>(); }, [] { Forms::unload<Form2>(); }},
        {"Form17", [] () -> QWidget& { return Forms::get<Form17>(); }, [] { Forms::unload<Form17>(); }},
        {"Form20", [] () -> QWidget& { return Forms::get<Form20>(); }, [] { Forms::unload<Form20>(); }},
        {"Form23", [] () -> QWidget& { return Forms::get<Form23>(); }, [] { Forms::unload<Form23>(); }},
        {"Form24", [] () -> QWidget& { return Forms::get<Form24>(); }, [] { Forms::unload<Form24>(); }},
        {"frmSplash", [] () -> QWidget& { return Forms::get<frmSplash>(); }, [] { Forms::unload<frmSplash>(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget& finestra = c.apri();
        ASSERT_FALSE(finestra.styleSheet().isEmpty());
        const Aspetto sopra = aspettoSopra(finestra);
        EXPECT_EQ(sopra.genitoreMessaggio, &finestra);
        EXPECT_EQ(sopra.genitoreInput, &finestra);
        EXPECT_TRUE(sopra.messaggio == principale.messaggio);
        EXPECT_TRUE(sopra.input == principale.input);
        c.chiudi();
    }
}

}  // namespace
