// The main of every Qt test executable: the users' locale (support/locale_utenti.h), Qt
// offscreen, a fresh application folder
// for the whole run (so nothing touches the build's own archive), the ui test mode
// (an unscripted message box fails the test instead of blocking), the program's look
// of flat buttons and its keys, and after every test every window unloaded and the archive closed.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/archivio.h"
#include "common/forms.h"
#include "common/pulsanti_piatti.h"
#include "common/tastiera.h"
#include "common/ui.h"
#include "support/locale_utenti.h"

namespace {

class PuliziaDopoOgniTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Forms::unloadAll();
        chiudiArchivio();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (!locale_utenti::imposta()) return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANTEL_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    installaStilePulsantiPiatti();
    installaTastiera();
    ::testing::InitGoogleTest(&argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { ADD_FAILURE() << problema.toStdString(); });
    ::testing::UnitTest::GetInstance()->listeners().Append(new PuliziaDopoOgniTest);
    return RUN_ALL_TESTS();
}
