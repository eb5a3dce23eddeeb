// The clean-up of every road to the end: the windows Form2 to Form25 in the order of
// their numbers, each only when it is loaded, then the archive.
#include <exception>

#include "archive/form12.h"
#include "archive/form13.h"
#include "archive/form15.h"
#include "archive/form16.h"
#include "archive/form25.h"
#include "checking/form18.h"
#include "checking/form6.h"
#include "checking/form8.h"
#include "checking/form9.h"
#include "common/archivio.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/form5.h"
#include "common/forms.h"
#include "conditions/form10.h"
#include "conditions/form3.h"
#include "mainwindow/avvio.h"
#include "mainwindow/form11.h"
#include "mainwindow/form24.h"
#include "mainwindow/form7.h"
#include "printing/form20.h"
#include "printing/form21.h"
#include "printing/form22.h"
#include "reductions/form19.h"
#include "reductions/form4.h"
#include "shares/form23.h"

namespace {

struct FinestraDaChiudere {
    const char* nome;
    bool (*caricata)();
    void (*scarica)();
};

template <class T>
constexpr FinestraDaChiudere finestra(const char* nome)
{
    return {nome, &Forms::loaded<T>, &Forms::unload<T>};
}

// One line per window, in number order; the subsystem that adds a window adds its line.
const FinestraDaChiudere DaChiudere[] = {
    finestra<Form2>("Form2"),
    finestra<Form3>("Form3"),
    finestra<Form4>("Form4"),
    finestra<Form5>("Form5"),
    finestra<Form6>("Form6"),
    finestra<Form7>("Form7"),
    finestra<Form8>("Form8"),
    finestra<Form9>("Form9"),
    finestra<Form10>("Form10"),
    finestra<Form11>("Form11"),
    finestra<Form12>("Form12"),
    finestra<Form13>("Form13"),
    finestra<Form15>("Form15"),
    finestra<Form16>("Form16"),
    finestra<Form17>("Form17"),
    finestra<Form18>("Form18"),
    finestra<Form19>("Form19"),
    finestra<Form20>("Form20"),
    finestra<Form21>("Form21"),
    finestra<Form22>("Form22"),
    finestra<Form23>("Form23"),
    finestra<Form24>("Form24"),
    finestra<Form25>("Form25"),
};

}  // namespace

QStringList FinestreChiusura()
{
    QStringList nomi;
    for (const auto& f : DaChiudere) nomi << QString::fromLatin1(f.nome);
    return nomi;
}

void ChiudiApplicazione()
{
    for (const auto& f : DaChiudere) {
        try {
            if (f.caricata()) f.scarica();
        } catch (...) {
        }
    }
    try {
        chiudiArchivio();
    } catch (...) {
    }
}
