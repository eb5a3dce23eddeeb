// The help texts of the fifteen pages: page (tab index), label index, text.
#pragma once

namespace form3_testi {

// One row ties a page to its help label and text. Form3::costruisci walks the rows to build the
// tabs, so a row is needed for each page, not just for each text.
struct TestoAiuto {
    // Counted from 0. The same number picks the page widget, the tab caption and the kind in
    // costruisci, and the text in Form3::pagina.
    int scheda;
    // Index into Form3's Label1 and the number in the label's object name. It differs from scheda
    // in four rows: tab 8 has label 12, 12 has 8, 13 has 14 and 14 has 13. Two rows with the same
    // number would overwrite one pointer.
    int etichetta;
    // Decoded with QString::fromUtf8, so the source must stay in UTF-8 or the accented letters
    // come out wrong.
    const char* testo;
};

// Row i must have scheda i. Tabs are appended in row order, while pagina finds the text by using
// the tab index as the row number; a moved row would put a page at the wrong tab and give it
// another page's help. Since the array is inline, the files that include it share one object.
inline constexpr TestoAiuto TestiAiuto[15] = {
    {0, 0, "Questa scheda serve per impostare i numeri che saranno 'fissi' su tutte le colonne del sistema. E' possibile impostare fino ad un massimo di 5 numeri fissi. Per impostare un numero fisso tra quelli in lista attivare la casella di spunta corrispondente al numero stesso. Per attivare questa scheda utilizzare la casella 'attiva'."},
    {1, 1, "Questa scheda serve per impostare la consecutività minima e massima per i numeri presenti nelle colonne del sistema. E' possibile scegliere se la condizione deve essere applicata a gruppi di numeri o all'intera sestina. Per attivare questa scheda utilizzare la casella 'attiva'."},
    {2, 2, "Questa scheda serve per impostare il numero di interruzioni possibili in ogni colonna. Le interruzioni sono costituite da coppie di numeri non consecutivi. Per attivare questa scheda utilizzare la casella 'attiva'."},
    {3, 3, "Questa scheda serve per impostare le colonne filtro del sistema. Per impostare una colonna filtro bisogna selezionare una combinazione di numeri ed il punteggio che le colonne dovranno rispettare in base a tale combinazione. Per attivare questa scheda utilizzare la casella 'attiva'."},
    {4, 4, "Questa scheda serve per impostare le sezioni del sistema. Per impostare una sezione definire l'intervallo numerico minimo e massimo, quindi inserire le presenze minime e massime dei numeri che ogni colonna dovrà rispettare in ogni sezione. Premere 'aggiungi' per creare la sezione. Per attivare questa scheda utilizzare la casella 'attiva'."},
    {5, 5, "Questa scheda serve per impostare l'intervallo in cui dovrà variare la somma globale dei numeri presenti in ogni colonna.  Per attivare questa scheda utilizzare la casella 'attiva'."},
    {6, 6, "Questa scheda serve per impostare il numero di pari e dispari possibili su ogni colonna. E' possibile impostare anche la consecutività sia per i pari che per i dispari.  Per attivare questa scheda utilizzare la casella 'attiva'."},
    {7, 7, "Questa scheda serve per impostare la distanza minima e massima tra i numeri presenti nelle colonne. La distanza può essere calcolata in base ai segni o in base alle unità. Per attivare questa scheda utilizzare la casella 'attiva'."},
    {8, 12, "Questa scheda serve per impostare il numero di gruppi pari e dispari costituiti da combinazioni consecutive di segni pari(P) o dispari(D).  Per attivare questa scheda utilizzare la casella 'attiva'."},
    {9, 9, "Questa scheda serve per impostare il numero di interruzioniPD possibili in ogni colonna. Le interruzioniPD sono costituite da numeri pari e dispari consecutivi. Per attivare questa scheda utilizzare la casella 'attiva'."},
    {10, 10, "Questa scheda serve per impostare l'intervallo numerico per ogni posizione in colonna.  Per attivare questa scheda utilizzare la casella 'attiva'."},
    {11, 11, "Questa scheda serve per impostare combinazioni di numeri pari e/o dispari e le rispettive presenze in ogni colonna.  Per attivare questa scheda utilizzare la casella 'attiva'."},
    {12, 8, "Questa scheda serve per impostare il numero massimo di segni in comune con le colonne presenti in archivio.  Per attivare questa scheda utilizzare la casella 'attiva'."},
    {13, 14, "Questa scheda serve per impostare il valore medio di ritardo e frequenza dei numeri in colonna."},
    {14, 13, "Questa scheda serve per impostare il numero massimo di condizioni errate ammesse. Per attivare questa scheda utilizzare la casella 'attiva'."},
};

}  // namespace form3_testi
