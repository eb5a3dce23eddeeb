/*
 * Builds a small fixed-size dialog in which one draw is typed, checks it and passes it to the
 * archive. The text boxes are the only state: showing the window writes today's date into them,
 * and the OK button reads them back. Numbers are checked before the date, and the archive is
 * called after both have passed. A rejected entry returns early, while success and an archive
 * error both run on to the closing call.
 */
#include "archive/form25.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "common/archivio.h"
#include "common/filtro_cifre.h"
#include "common/principale.h"
#include "common/twips.h"
#include "common/ui.h"

namespace {

// Makes one entry box for either a number or a date part. The limit of two characters keeps digit
// input within 0..99, so the later conversions cannot overflow. The parent widget owns the box and
// deletes it.
QLineEdit* casella(QWidget* genitore, const QString& nome, const QRect& r, const QString& testo = QString())
{
    auto* t = new QLineEdit(testo, genitore);
    t->setObjectName(nome);
    t->setMaxLength(2);
    t->setAlignment(Qt::AlignCenter);
    t->setGeometry(r);
    soloCifre(t, Backspace::Scartato);
    return t;
}

}  // namespace

Form25::Form25() : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("Nuova colonna"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(tw(5400), tw(3000));

    QFont grande = font();
    grande.setPointSize(14);
    grande.setBold(true);
    for (int i = 0; i < 5; ++i) {
        // Boxes are 780 wide at steps of 990, which leaves gaps of 210; the fifth runs from 4260
        // to 5040, inside the window's 5400.
        QLineEdit* t = casella(this, QStringLiteral("Numeri_%1").arg(i), twRect(300 + i * 990, 240, 780, 540));
        t->setFont(grande);
        Numeri[static_cast<size_t>(i)] = t;
    }
    auto* etichetta = new QLabel(QStringLiteral("Data estrazione"), this);
    etichetta->setObjectName(QStringLiteral("Label1"));
    etichetta->setGeometry(twRect(300, 1140, 1800, 330));
    // The "00" in the three date boxes is replaced by Form_Activate when the window is shown.
    txtDay = casella(this, QStringLiteral("txtDay"), twRect(2160, 1080, 480, 360), QStringLiteral("00"));
    auto* barra1 = new QLabel(QStringLiteral("/"), this);
    barra1->setGeometry(twRect(2700, 1110, 150, 330));
    txtMonth = casella(this, QStringLiteral("txtMonth"), twRect(2880, 1080, 480, 360), QStringLiteral("00"));
    auto* barra2 = new QLabel(QStringLiteral("/"), this);
    barra2->setGeometry(twRect(3420, 1110, 150, 330));
    txtYear = casella(this, QStringLiteral("txtYear"), twRect(3600, 1080, 480, 360), QStringLiteral("00"));

    axButton1 = new QPushButton(QStringLiteral("OK"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setGeometry(twRect(600, 1980, 1800, 540));
    axButton2 = new QPushButton(QStringLiteral("Annulla"), this);
    axButton2->setObjectName(QStringLiteral("axButton2"));
    axButton2->setGeometry(twRect(3000, 1980, 1800, 540));

    // Relies on setFixedSize above, since half the window's own size is subtracted from the
    // screen's centre. Without a primary screen the window is left where the system puts it.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    connect(axButton1, &QPushButton::clicked, this, &Form25::SalvaNuovaEstrazione);
    connect(axButton2, &QPushButton::clicked, this, &QDialog::close);
}

// Hooks the date refill to showing, so the date is that of the showing and not that of
// construction.
void Form25::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

void Form25::Form_Activate()
{
    const QDate oggi = QDate::currentDate();
    txtDay->setText(QString::number(oggi.day()));
    txtMonth->setText(QString::number(oggi.month()));
    // The padding matters: 2005 gives 5, written as "05", and SalvaNuovaEstrazione refuses a year
    // that is not two characters long.
    txtYear->setText(QString::number(oggi.year() % 100).rightJustified(2, u'0'));
    Numeri[0]->setFocus();
}

void Form25::SalvaNuovaEstrazione()
{
    // Shows the message and nothing more; the caller must return by itself to keep the window
    // open.
    const auto errore = [](const QString& testo) {
        ui::msgBox(testo, ui::Pulsanti::Ok, ui::Icona::Critica, QStringLiteral("Attenzione"));
    };
    // 1. Five numbers 1..55, none twice (a draw has five different numbers).
    std::array<int16_t, 5> n{};
    for (size_t i = 0; i < 5; ++i) {
        const QString t = Numeri[i]->text();
        const int v = t.isEmpty() ? 0 : t.toInt();
        const auto fine = n.begin() + static_cast<std::ptrdiff_t>(i);
        // An empty box counts as 0 and fails the range test. The search covers the i numbers
        // already accepted, not the zeros still filling the array: with 7, 12, 7 the third is
        // sought in {7, 12} and refused. The range test comes first, so the narrowing cast sees
        // 1..55 only.
        if (v < 1 || v > 55 || std::find(n.begin(), fine, static_cast<int16_t>(v)) != fine) {
            errore(QStringLiteral("Errore nell'inserimento dei numeri, verificare."));
            return;
        }
        n[i] = static_cast<int16_t>(v);
    }
    // 2. The day, day/month/two-digit year; the year is of this century (a draw
    //    typed by hand is a recent one), and a day after today has had no draw yet.
    const QString anno = txtYear->text();
    QString giorno;
    // Without the length test a year typed as "5" would be joined to "20" and give "205".
    bool valida = anno.size() == 2;
    if (valida) {
        try {
            giorno = convertiData(txtDay->text() + u'/' + txtMonth->text() + u'/' + QStringLiteral("20") + anno);
        } catch (const ErroreArchivio&) {
            valida = false;
        }
    }
    // A failed conversion leaves giorno empty, so valida is tested first and the text is not
    // parsed. Today itself is accepted.
    if (!valida || QDate::fromString(giorno, Qt::ISODate) > QDate::currentDate()) {
        errore(QStringLiteral("Errore nell'inserimento della data, verificare."));
        return;
    }
    // 3.-6. Sorted, with the derived fields and the next id.
    try {
        // Both calls stand inside the try, so an ErroreArchivio from building the draw is reported
        // like one from storing it.
        aggiungiEstrazione(Estrazione::nuova(giorno, n));
    } catch (const ErroreArchivio& e) {
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + e.descrizione(), ui::Pulsanti::Ok,
                   ui::Icona::Critica, QStringLiteral("Errore"));
    }
    close();
}
