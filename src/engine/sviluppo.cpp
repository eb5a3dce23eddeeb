/*
 * Develops the five-number columns that can be drawn from a forecast, keeping those whose failed
 * conditions stay within a tolerance. SviluppaSistema resets the counters, precomputes the lookup
 * tables in Preparazione and hands them to one of two nested-loop enumerations, which write the
 * accepted rows into ColonneCondizionate and leave the last column reached in the Sistema. Columns
 * are walked by forecast place in lexicographic order, so a failure in the first places can reject
 * a whole run of neighbours at once; the skipped ones still count as examined. VerificaCondizioni
 * applies the same tolerance and skip rules to the single column currently held in the Sistema.
 */
#include "engine/sviluppo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "engine/combinatoria.h"

using condizioni::Colonna;
using condizioni::Condizioni;

// Example with N = 10, places 1 2 3 4 5 and L = 3: C(6, 2) = 15 columns with a larger fourth place
// plus C(5, 1) = 5 with a larger fifth give 20, which is the C(7, 2) = 21 columns of the branch
// less the current one. The current column is excluded, so the caller must count it separately.
int64_t ColonneSuccessiveNelRamo(int N, const int* p, int L)
{
    // The later columns with the same first j - 1 places and a larger j-th place, for
    // j = L + 1..5: the j-th place and those after it are any 6 - j places above p[j].
    int64_t n = 0;
    for (int j = L + 1; j <= 5; ++j) n += comb::binomiale(N - p[j], 6 - j);
    return n;
}

// Returns false as soon as the running total of failures passes the tolerance, so the later kinds
// are not tried. A rejection can also move the IndiceSviluppo fields and add the skipped columns
// to NumEsaminate; the tested column itself is not added here.
bool VerificaCondizioni(Sistema& s, const Condizioni& cc)
{
    // Entry 0 is a filler, so that p[j] is the j-th place, as ColonneSuccessiveNelRamo expects.
    int p[6] = {0, s.IndiceSviluppo1, s.IndiceSviluppo2, s.IndiceSviluppo3, s.IndiceSviluppo4,
                s.IndiceSviluppo5};
    int16_t posti[6];
    for (int k = 0; k < 6; ++k) posti[k] = static_cast<int16_t>(p[k]);
    const Colonna col(s.ColonnaCorrente.data(), posti);

    const int tolleranza = cc.tolleranza();
    int errori = 0;
    for (int tipo : condizioni::OrdineTest) {
        if (!cc.attiva(tipo)) continue;
        const condizioni::Fallimenti f = cc.prova(tipo, col);
        if (f.numero == 0) continue;
        // One kind can contribute several failures, so the total may jump past the tolerance in a
        // single step.
        errori += f.numero;
        if (errori <= tolleranza) continue;

        int livello = 0;
        // Only with tolerance 0 does one failure among the first places condemn all the columns
        // that share them. Kind 11 reports a position, so the branch is that long; kind 8 reports
        // the first place of a pair, so the branch needs one place more. A failure that involves
        // the fifth place has no branch to skip.
        if (tolleranza == 0) {
            if (tipo == 11 && f.dove <= 4) livello = f.dove;
            if (tipo == 8 && f.dove <= 3) livello = f.dove + 1;
        }
        // The skipped columns must be counted before p changes, because the count is taken from
        // the current places.
        if (livello > 0) {
            s.NumEsaminate += static_cast<int32_t>(ColonneSuccessiveNelRamo(s.NumNumeri, p, livello));
            // Moves to the next branch but leaves the fifth index one short, so that adding 1 to
            // it gives the branch's first column. With level 2, places 1 3 4 5 9 become 1 4 5 6 6,
            // and the next step makes 1 4 5 6 7. The new indexes are not compared with NumNumeri
            // here.
            p[livello] += 1;
            for (int k = livello + 1; k <= 4; ++k) p[k] = p[k - 1] + 1;
            p[5] = p[4];
            s.IndiceSviluppo1 = p[1];
            s.IndiceSviluppo2 = p[2];
            s.IndiceSviluppo3 = p[3];
            s.IndiceSviluppo4 = p[4];
            s.IndiceSviluppo5 = p[5];
        }
        return false;
    }
    return true;
}

namespace {

// Columns actually tested between two progress reports; those passed over by a branch skip do not
// advance this count.
constexpr int PassoProgresso = 5000;

// Everything the development's loop reads, computed once from the forecast and the
// condition snapshot: per forecast place its number, bit, delay and frequency and
// whether each position allows it; per pair of places whether their distance passes;
// the kinds that depend only on the parities and the consecutive pairs folded into one
// table of failure counts; per section a table by (numbers inside, consecutive pairs).
struct Preparazione {
    int N = 0;
    int tolleranza = 0;
    // Named after the condition kinds. A kind that is active but has nothing to compare with, such
    // as kind 13 without draws, is turned off in the constructor. aSchemi covers kinds 2, 3, 7, 9,
    // 10 and 12 together.
    bool a1 = false, a11 = false, a8 = false, a4 = false, a13 = false, a5 = false, a6 = false,
         a15 = false, aSchemi = false;

    // Places run from 1 to N; entry 0 is unused in the tables indexed by place.
    std::vector<int> num;          // place -> number
    std::vector<uint64_t> bit;     // place -> bit of its number
    std::vector<int> rit, frq;     // place -> delay, frequency
    std::vector<uint8_t> okPos;    // okPos[p * (N + 1) + place]
    std::vector<uint8_t> okDist;   // okDist[a * (N + 1) + b]
    // Bit i of the parity part is set when the (i+1)-th number is odd, bit i of the consecutive
    // part when the number after it is exactly one more. For 3 4 10 11 12 the parities give 9 and
    // the consecutive pairs 13, so the index is 9 + 13 * 32 = 425.
    std::array<uint16_t, 512> erroriSchemi{};  // by parity | consecutive << 5

    // Kinds 4 and 13 count the numbers a column shares with each filter column and each
    // stored draw. A count is at most 5, so sixteen counts travel packed in the 4-bit
    // fields of a 64-bit word, and a column's counts are the sum of its numbers' words.
    // Fields 0..F-1 are the filter columns, F.. the draws.
    struct CampoFiltro {
        // The set with index 18, for example, lies in word 1 at shift 8.
        int parola = 0, spostamento = 0;
        unsigned punti = 0;  // bit h: h shared numbers allowed
    };
    std::vector<CampoFiltro> filtri;
    // Words per place; 0 when neither kind 4 nor kind 13 has anything to check, which makes the
    // loop skip both.
    int parole = 0;
    std::vector<uint64_t> incrementi;  // incrementi[place * parole + w]
    // Per word: (7 - CondPuntiMassimi) in the draw fields, so that a count above the most
    // allowed sets bit 3 of its field; and the mask of those bits.
    std::vector<uint64_t> sogliaEstrazioni, altiEstrazioni;
    bool estrazioniSempreErrate = false;  // a negative most allowed: every draw fails

    int sezioni = 0;
    std::vector<uint8_t> dentroSez;    // dentroSez[z * (N + 1) + place]
    std::vector<uint8_t> erroriSez;    // erroriSez[z * 512 + dentro | consecutive << 5]

    // Kind 15 by the sums of delays and of frequencies over the five numbers.
    int ritBase = 0, frqBase = 0;
    // Indexed by the sum less its base, since the smallest sum can be negative.
    std::vector<uint8_t> okRit, okFrq;

    bool okPosizione(int p, int posto) const { return okPos[static_cast<size_t>(p * (N + 1) + posto)]; }
    // Filled for a < b only; the other entries, and the whole table when kind 8 is off, stay at 1.
    bool okDistanza(int a, int b) const { return okDist[static_cast<size_t>(a * (N + 1) + b)]; }

    // The conditions are asked here about all the patterns a column can present, so the inner loop
    // mostly reads tables. The tables are a snapshot: a change to the forecast or the conditions
    // needs a new object.
    Preparazione(const Sistema& s, const Condizioni& cc)
    {
        N = s.NumNumeri;
        tolleranza = cc.tolleranza();
        a1 = cc.attiva(1) && cc.numeriFissi() > 0;
        a11 = cc.attiva(11);
        a8 = cc.attiva(8);
        a4 = cc.attiva(4) && cc.colonneFiltro() > 0;
        a13 = cc.attiva(13) && cc.estrazioni() > 0;
        a5 = cc.attiva(5) && cc.sezioni() > 0;
        a6 = cc.attiva(6);
        a15 = cc.attiva(15);

        // Row stride of the tables indexed by place, one more than N because places start at 1.
        const size_t w = static_cast<size_t>(N + 1);
        num.assign(w, 0);
        bit.assign(w, 0);
        rit.assign(w, 0);
        frq.assign(w, 0);
        for (int i = 1; i <= N; ++i) {
            num[static_cast<size_t>(i)] = s.NumeriPronostico(i);
            bit[static_cast<size_t>(i)] = condizioni::bitNumero(num[static_cast<size_t>(i)]);
            rit[static_cast<size_t>(i)] = cc.ritardo(num[static_cast<size_t>(i)]);
            frq[static_cast<size_t>(i)] = cc.frequenza(num[static_cast<size_t>(i)]);
        }

        okPos.assign(6 * w, 1);
        if (a11)
            for (int p = 1; p <= 5; ++p)
                for (int i = 1; i <= N; ++i)
                    okPos[static_cast<size_t>(p) * w + static_cast<size_t>(i)] =
                        cc.posizioneValida(p, num[static_cast<size_t>(i)]);

        okDist.assign(w * w, 1);
        if (a8)
            for (int a = 1; a <= N; ++a)
                for (int b = a + 1; b <= N; ++b) {
                    // The distance is measured either in forecast places or in numbers. Places 2
                    // and 5 holding 10 and 30 are 3 apart the first way and 20 the second.
                    const int d = cc.distanzaSegni() ? b - a
                                                     : num[static_cast<size_t>(b)] - num[static_cast<size_t>(a)];
                    okDist[static_cast<size_t>(a) * w + static_cast<size_t>(b)] = cc.distanzaValida(d);
                }

        // All 512 patterns are filled, including those no column can produce, so the lookup needs
        // no check.
        for (unsigned par = 0; par < 32; ++par)
            for (unsigned cons = 0; cons < 16; ++cons) {
                int e = 0;
                if (cc.attiva(2)) e += !cc.consecutivitaValida(cons);
                if (cc.attiva(3)) e += !cc.interruzioniValide(cons);
                if (cc.attiva(9)) e += !cc.gruppiValidi(par);
                if (cc.attiva(7)) e += !cc.pariDispariValidi(par);
                if (cc.attiva(10)) e += !cc.interruzioniPDValide(par);
                // Kind 12 adds one failure per sequence that does not pass, while the other kinds
                // in this table add at most one.
                if (cc.attiva(12))
                    for (int q = 1; q <= cc.sequele(); ++q) e += !cc.sequelaValida(q, par);
                // Clamped so that a large number of sequences cannot wrap round to a small failure
                // count.
                erroriSchemi[par | cons << 5] = static_cast<uint16_t>(std::min(e, 0xFFFF));
                // When no pattern fails, the flag stays false and the loop skips the lookup.
                if (e > 0) aSchemi = true;
            }

        {
            // Filter columns must go in before the draws: a set's index here decides its word and
            // its 4-bit field.
            std::vector<uint64_t> insiemi;  // the numbers of each field
            if (a4)
                for (int f = 1; f <= cc.colonneFiltro(); ++f) {
                    CampoFiltro c;
                    // The field is worked out from the size before the push, which is the index
                    // this set is about to get.
                    c.parola = static_cast<int>(insiemi.size()) / 16;
                    c.spostamento = 4 * (static_cast<int>(insiemi.size()) % 16);
                    // Allowed counts of 0 and 2 give the bits 101, that is 5.
                    for (int h = 0; h <= 5; ++h)
                        if (cc.puntiFiltroValidi(f, h)) c.punti |= 1u << h;
                    filtri.push_back(c);
                    insiemi.push_back(cc.numeriFiltro(f));
                }
            // Filters and draws can share a word, so the thresholds below start at this index and
            // leave the filter fields at 0.
            const size_t primaEstrazione = insiemi.size();
            if (a13)
                for (int d = 1; d <= cc.estrazioni(); ++d) insiemi.push_back(cc.numeriEstrazione(d));
            // Rounds up: 17 sets need 2 words.
            parole = static_cast<int>((insiemi.size() + 15) / 16);
            const size_t np = static_cast<size_t>(parole);
            incrementi.assign(w * np, 0);
            for (int i = 1; i <= N; ++i)
                for (size_t f = 0; f < insiemi.size(); ++f)
                    if (insiemi[f] & bit[static_cast<size_t>(i)])
                        incrementi[static_cast<size_t>(i) * np + f / 16] += uint64_t{1} << (4 * (f % 16));
            sogliaEstrazioni.assign(np, 0);
            altiEstrazioni.assign(np, 0);
            const int massimi = cc.puntiMassimi();
            estrazioniSempreErrate = a13 && massimi < 0;
            // A limit of 5 or more cannot be exceeded by five numbers, so its thresholds stay 0
            // and no draw fails. A negative limit is handled by the flag above, since 7 - massimi
            // would no longer be sure to fit the field.
            if (a13 && massimi >= 0 && massimi < 5)
                for (size_t f = primaEstrazione; f < insiemi.size(); ++f) {
                    // With at most 2 allowed, 5 is added: a count of 2 becomes 7 and leaves bit 3
                    // clear, a count of 3 becomes 8 and sets it. The largest sum is 5 + 7 = 12, so
                    // nothing carries into the next field.
                    sogliaEstrazioni[f / 16] |= static_cast<uint64_t>(7 - massimi) << (4 * (f % 16));
                    altiEstrazioni[f / 16] |= uint64_t{8} << (4 * (f % 16));
                }
        }

        if (a5) {
            sezioni = cc.sezioni();
            dentroSez.assign(static_cast<size_t>(sezioni) * w, 0);
            erroriSez.assign(static_cast<size_t>(sezioni) * 512, 0);
            // Sections are numbered from 1 in the conditions but stored from 0 in both tables.
            for (int z = 1; z <= sezioni; ++z) {
                for (int i = 1; i <= N; ++i)
                    dentroSez[static_cast<size_t>(z - 1) * w + static_cast<size_t>(i)] =
                        cc.dentroSezione(z, num[static_cast<size_t>(i)]);
                for (unsigned dentro = 0; dentro < 32; ++dentro)
                    for (unsigned cons = 0; cons < 16; ++cons)
                        erroriSez[static_cast<size_t>(z - 1) * 512 + (dentro | cons << 5)] =
                            !cc.sezioneValida(z, dentro, cons);
            }
        }

        if (a15) {
            // Tabulates the verdict for the possible sums of five values. Both extremes start from
            // 0, so the range includes it: values from 3 to 12 give base 0 and 61 entries, values
            // from -2 to 10 give base -10 and again 61. The condition is passed the sum, not the
            // average.
            auto tabella = [&](const std::vector<int>& val, int& base, std::vector<uint8_t>& ok, bool ritardo) {
                int mn = 0, mx = 0;
                for (int i = 1; i <= N; ++i) {
                    mn = std::min(mn, val[static_cast<size_t>(i)]);
                    mx = std::max(mx, val[static_cast<size_t>(i)]);
                }
                base = 5 * mn;
                ok.assign(static_cast<size_t>(5 * (mx - mn) + 1), 0);
                for (int v = 5 * mn; v <= 5 * mx; ++v)
                    ok[static_cast<size_t>(v - base)] = ritardo ? cc.mediaRitardoValida(static_cast<float>(v))
                                                                : cc.mediaFrequenzaValida(static_cast<float>(v));
            };
            tabella(rit, ritBase, okRit, true);
            tabella(frq, frqBase, okFrq, false);
        }
    }
};

// The state of the loop that the report and the result need.
struct Stato {
    // Columns tested plus columns skipped with their branch.
    int64_t esaminate = 0;
    int32_t accettate = 0;
    // Columns tested since the last progress report.
    int contatore = 0;
};

// Leaves the column where the development stopped in the Sistema, as places and as numbers. A
// place outside 1..N is stored as it is, but its number becomes 0.
void ScriviColonna(Sistema& s, const Preparazione& pr, int p1, int p2, int p3, int p4, int p5)
{
    s.IndiceSviluppo1 = p1;
    s.IndiceSviluppo2 = p2;
    s.IndiceSviluppo3 = p3;
    s.IndiceSviluppo4 = p4;
    s.IndiceSviluppo5 = p5;
    const int p[5] = {p1, p2, p3, p4, p5};
    s.ColonnaCorrente[0] = 0;
    for (int k = 0; k < 5; ++k)
        s.ColonnaCorrente[static_cast<size_t>(k + 1)] =
            p[k] >= 1 && p[k] <= pr.N ? static_cast<int16_t>(pr.num[static_cast<size_t>(p[k])]) : int16_t{0};
}

// How an enumeration ended: all columns seen, stopped by the progress object, or an accepted
// column with no row left for it.
enum class Fine { Completa, Interrotta, Piena };

// The loop levels carry partial results for the places chosen so far (sums, bit patterns, packed
// counts, first failures), so the innermost loop adds only the fifth number. Both per-level arrays
// are rebuilt from the level above, so moving to the next place needs no undoing.
Fine Enumera(Sistema& s, const Condizioni& cc, const Preparazione& pr, Progresso& prog, Stato& st)
{
    const int N = pr.N;
    const size_t w = static_cast<size_t>(N + 1);
    const int tol = pr.tolleranza;
    // Rows are six wide and used from 1, so row number st.accettate may reach this value but not
    // pass it.
    const int32_t capacita = std::max<int32_t>(0, s.ColonneCondizionate.colonne());
    int16_t* const out = s.ColonneCondizionate.colonna(0);
    const int* const num = pr.num.data();
    const uint64_t* const bit = pr.bit.data();

    const int nz = pr.sezioni;
    // Numbers inside each section among the first j places: dentroLiv[j * nz + z].
    std::vector<unsigned> dentroLiv(static_cast<size_t>(5 * nz), 0);
    const uint8_t* const dentroSez = pr.dentroSez.data();
    const uint8_t* const erroriSez = pr.erroriSez.data();
    const size_t np = static_cast<size_t>(pr.parole);
    // The packed counts of the first j places: contatori[j * np + w].
    std::vector<uint64_t> contatori(5 * np, 0);
    const uint64_t* const incrementi = pr.incrementi.data();
    // Level 1 starts from zero and the deeper levels add to the one above. Fields hold at most 5
    // after five places, so plain 64-bit additions do not carry between them.
    auto accumula = [&](int j, int posto) {
        for (size_t k = 0; k < np; ++k)
            contatori[static_cast<size_t>(j) * np + k] =
                (j > 1 ? contatori[static_cast<size_t>(j - 1) * np + k] : 0) + incrementi[static_cast<size_t>(posto) * np + k];
    };

    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0;
    int salta = 0;  // level of a branch being skipped (0: none)

    // The upper bounds leave room for the places still to choose: four more after p1, three after
    // p2, and so on.
    for (p1 = 1; p1 <= N - 4; ++p1) {
        const uint64_t m1 = bit[p1];
        const int s1 = num[p1], r1 = pr.rit[static_cast<size_t>(p1)], q1 = pr.frq[static_cast<size_t>(p1)];
        const unsigned par1 = static_cast<unsigned>(num[p1] & 1);
        // The e11 values hold the first position that fails among the places chosen so far, or 0.
        // Once set they are handed down unchanged, because the earliest failure gives the largest
        // branch to skip.
        const int e11_1 = pr.okPosizione(1, p1) ? 0 : 1;
        for (int z = 0; z < nz; ++z) dentroLiv[static_cast<size_t>(1 * nz + z)] = dentroSez[static_cast<size_t>(z) * w + static_cast<size_t>(p1)];
        accumula(1, p1);

        for (p2 = p1 + 1; p2 <= N - 3; ++p2) {
            const uint64_t m2 = m1 | bit[p2];
            const int s2 = s1 + num[p2], r2 = r1 + pr.rit[static_cast<size_t>(p2)], q2 = q1 + pr.frq[static_cast<size_t>(p2)];
            const unsigned par2 = par1 | static_cast<unsigned>(num[p2] & 1) << 1;
            const unsigned cons2 = num[p2] == num[p1] + 1;
            const int e11_2 = e11_1 ? e11_1 : (pr.okPosizione(2, p2) ? 0 : 2);
            // The e8 values work likewise for distances: k means that the pair of places k and k +
            // 1 fails first.
            const int e8_2 = pr.okDistanza(p1, p2) ? 0 : 1;
            for (int z = 0; z < nz; ++z)
                dentroLiv[static_cast<size_t>(2 * nz + z)] = dentroLiv[static_cast<size_t>(1 * nz + z)] |
                    static_cast<unsigned>(dentroSez[static_cast<size_t>(z) * w + static_cast<size_t>(p2)]) << 1;
            accumula(2, p2);

            for (p3 = p2 + 1; p3 <= N - 2; ++p3) {
                const uint64_t m3 = m2 | bit[p3];
                const int s3 = s2 + num[p3], r3 = r2 + pr.rit[static_cast<size_t>(p3)], q3 = q2 + pr.frq[static_cast<size_t>(p3)];
                const unsigned par3 = par2 | static_cast<unsigned>(num[p3] & 1) << 2;
                const unsigned cons3 = cons2 | static_cast<unsigned>(num[p3] == num[p2] + 1) << 1;
                const int e11_3 = e11_2 ? e11_2 : (pr.okPosizione(3, p3) ? 0 : 3);
                const int e8_3 = e8_2 ? e8_2 : (pr.okDistanza(p2, p3) ? 0 : 2);
                for (int z = 0; z < nz; ++z)
                    dentroLiv[static_cast<size_t>(3 * nz + z)] = dentroLiv[static_cast<size_t>(2 * nz + z)] |
                        static_cast<unsigned>(dentroSez[static_cast<size_t>(z) * w + static_cast<size_t>(p3)]) << 2;
                accumula(3, p3);

                for (p4 = p3 + 1; p4 <= N - 1; ++p4) {
                    const uint64_t m4 = m3 | bit[p4];
                    const int s4 = s3 + num[p4], r4 = r3 + pr.rit[static_cast<size_t>(p4)], q4 = q3 + pr.frq[static_cast<size_t>(p4)];
                    const unsigned par4 = par3 | static_cast<unsigned>(num[p4] & 1) << 3;
                    const unsigned cons4 = cons3 | static_cast<unsigned>(num[p4] == num[p3] + 1) << 2;
                    const int e11_4 = e11_3 ? e11_3 : (pr.okPosizione(4, p4) ? 0 : 4);
                    const int e8_4 = e8_3 ? e8_3 : (pr.okDistanza(p3, p4) ? 0 : 3);
                    for (int z = 0; z < nz; ++z)
                        dentroLiv[static_cast<size_t>(4 * nz + z)] = dentroLiv[static_cast<size_t>(3 * nz + z)] |
                            static_cast<unsigned>(dentroSez[static_cast<size_t>(z) * w + static_cast<size_t>(p4)]) << 3;
                    accumula(4, p4);

                    for (p5 = p4 + 1; p5 <= N; ++p5) {
                        ++st.esaminate;
                        const uint64_t m = m4 | bit[p5];
                        const unsigned par = par4 | static_cast<unsigned>(num[p5] & 1) << 4;
                        const unsigned cons = cons4 | static_cast<unsigned>(num[p5] == num[p4] + 1) << 3;
                        const int e11 = e11_4 ? e11_4 : (pr.okPosizione(5, p5) ? 0 : 5);
                        const int e8 = e8_4 ? e8_4 : (pr.okDistanza(p4, p5) ? 0 : 4);

                        int errori = 0;
                        int livello = 0;  // level of the branch to skip after a rejection
                        bool respinta = false;
                        // Kinds 1, 11 and 8 in their order: the last two may skip a branch.
                        if (pr.a1) respinta = (errori += cc.fissiMancanti(m)) > tol;
                        // However many positions fail, kind 11 counts once. A failure at position
                        // 5 rejects this column alone, since the next one has another fifth place.
                        if (!respinta && e11) {
                            respinta = ++errori > tol;
                            if (respinta && tol == 0 && e11 <= 4) livello = e11;
                        }
                        if (!respinta && e8) {
                            respinta = ++errori > tol;
                            // If the pair of places 2 and 3 fails, the first three places are to
                            // blame, so the branch level is 3.
                            if (respinta && tol == 0 && e8 <= 3) livello = e8 + 1;
                        }
                        // The other kinds: only whether the count passes the tolerance
                        // matters now, so the cheap ones go first.
                        if (!respinta && pr.aSchemi) respinta = (errori += pr.erroriSchemi[par | cons << 5]) > tol;
                        if (!respinta && pr.a6 && !cc.sommaValida(s4 + num[p5])) respinta = ++errori > tol;
                        if (!respinta && pr.a15) {
                            // Subtracting the base turns the sum into a table index from 0 up.
                            // Delay and frequency together count as one failure even when both are
                            // wrong.
                            const int r = r4 + pr.rit[static_cast<size_t>(p5)] - pr.ritBase;
                            const int q = q4 + pr.frq[static_cast<size_t>(p5)] - pr.frqBase;
                            if (!pr.okRit[static_cast<size_t>(r)] || !pr.okFrq[static_cast<size_t>(q)])
                                respinta = ++errori > tol;
                        }
                        if (!respinta && np) {
                            const uint64_t* const c4 = contatori.data() + 4 * np;
                            const uint64_t* const i5 = incrementi + static_cast<size_t>(p5) * np;
                            // Kind 4 counts once however many filter columns fail, so the first
                            // failure ends the search.
                            bool errata4 = false;
                            for (const auto& f : pr.filtri) {
                                const uint64_t v = c4[f.parola] + i5[f.parola];
                                if (!(f.punti >> ((v >> f.spostamento) & 0xFu) & 1u)) {
                                    errata4 = true;
                                    break;
                                }
                            }
                            bool errata13 = pr.estrazioniSempreErrate;
                            // Checks up to sixteen draws per step. One draw above the limit is
                            // enough, and kind 13 then counts once.
                            for (size_t k = 0; k < np && !errata13; ++k)
                                errata13 = ((c4[k] + i5[k] + pr.sogliaEstrazioni[k]) & pr.altiEstrazioni[k]) != 0;
                            errori += errata4 + errata13;
                            respinta = errori > tol;
                        }
                        if (!respinta && nz) {
                            const unsigned c5 = cons << 5;
                            // Sections, unlike filters and draws, count one failure each, so the
                            // loop goes on until the tolerance is passed.
                            for (int z = 0; z < nz; ++z) {
                                const unsigned dentro =
                                    dentroLiv[static_cast<size_t>(4 * nz + z)] |
                                    static_cast<unsigned>(dentroSez[static_cast<size_t>(z) * w + static_cast<size_t>(p5)]) << 4;
                                if (erroriSez[static_cast<size_t>(z) * 512 + (dentro | c5)] && ++errori > tol) {
                                    respinta = true;
                                    break;
                                }
                            }
                        }

                        if (!respinta) {
                            // Checked before writing, so the buffer is not overrun. The column
                            // that finds no room is counted as examined but not as accepted, and
                            // becomes the current column.
                            if (st.accettate >= capacita) {
                                ScriviColonna(s, pr, p1, p2, p3, p4, p5);
                                return Fine::Piena;
                            }
                            ++st.accettate;
                            int16_t* o = out + static_cast<size_t>(st.accettate) * 6;
                            o[0] = 0;
                            o[1] = static_cast<int16_t>(num[p1]);
                            o[2] = static_cast<int16_t>(num[p2]);
                            o[3] = static_cast<int16_t>(num[p3]);
                            o[4] = static_cast<int16_t>(num[p4]);
                            o[5] = static_cast<int16_t>(num[p5]);
                        } else if (livello) {
                            const int p[6] = {0, p1, p2, p3, p4, p5};
                            // Counts the rest of the branch now, so that the final total of
                            // examined columns is the same as without skipping.
                            st.esaminate += ColonneSuccessiveNelRamo(N, p, livello);
                            salta = livello;
                        }

                        // Comes before the break for a skip, so a column that starts a skip also
                        // counts towards the next report. The Sistema's counters are refreshed
                        // first, so they are up to date while the progress object runs.
                        if (++st.contatore == PassoProgresso) {
                            st.contatore = 0;
                            s.NumEsaminate = static_cast<int32_t>(st.esaminate);
                            s.NumCondizionate = st.accettate;
                            if (!prog.avanza(st.esaminate, st.esaminate, st.accettate)) {
                                ScriviColonna(s, pr, p1, p2, p3, p4, p5);
                                return Fine::Interrotta;
                            }
                        }
                        // Leaves the loops deeper than level salta; the loop at that level clears
                        // it and moves to its next place. A level of 2 at places 1 3 4 5 6 leaves
                        // the p5, p4 and p3 loops and goes on with p2 = 4.
                        if (salta) break;
                    }
                    if (salta) {
                        if (salta < 4) break;
                        salta = 0;
                    }
                }
                if (salta) {
                    if (salta < 3) break;
                    salta = 0;
                }
            }
            if (salta) {
                if (salta < 2) break;
                salta = 0;
            }
        }
        // Only level 1 can still be pending here, and the p1 loop is about to advance anyway.
        salta = 0;
    }
    // The last column of the enumeration is the first of each of its branches, so it is
    // never skipped: it is the last one examined.
    ScriviColonna(s, pr, N - 4, N - 3, N - 2, N - 1, N);
    return Fine::Completa;
}

// Without an active test every column is accepted.
Fine EnumeraTutte(Sistema& s, const Preparazione& pr, Progresso& prog, Stato& st)
{
    const int N = pr.N;
    const int* const num = pr.num.data();
    const int32_t capacita = std::max<int32_t>(0, s.ColonneCondizionate.colonne());
    int16_t* const out = s.ColonneCondizionate.colonna(0);
    // Rows are stored in the same lexicographic order as in Enumera, with no branch to skip.
    for (int p1 = 1; p1 <= N - 4; ++p1)
        for (int p2 = p1 + 1; p2 <= N - 3; ++p2)
            for (int p3 = p2 + 1; p3 <= N - 2; ++p3)
                for (int p4 = p3 + 1; p4 <= N - 1; ++p4)
                    for (int p5 = p4 + 1; p5 <= N; ++p5) {
                        ++st.esaminate;
                        // The column without a row has already been counted as examined, as in
                        // Enumera.
                        if (st.accettate >= capacita) {
                            ScriviColonna(s, pr, p1, p2, p3, p4, p5);
                            return Fine::Piena;
                        }
                        ++st.accettate;
                        int16_t* o = out + static_cast<size_t>(st.accettate) * 6;
                        o[0] = 0;
                        o[1] = static_cast<int16_t>(num[p1]);
                        o[2] = static_cast<int16_t>(num[p2]);
                        o[3] = static_cast<int16_t>(num[p3]);
                        o[4] = static_cast<int16_t>(num[p4]);
                        o[5] = static_cast<int16_t>(num[p5]);
                        if (++st.contatore == PassoProgresso) {
                            st.contatore = 0;
                            s.NumEsaminate = static_cast<int32_t>(st.esaminate);
                            s.NumCondizionate = st.accettate;
                            if (!prog.avanza(st.esaminate, st.esaminate, st.accettate)) {
                                ScriviColonna(s, pr, p1, p2, p3, p4, p5);
                                return Fine::Interrotta;
                            }
                        }
                    }
    ScriviColonna(s, pr, N - 4, N - 3, N - 2, N - 1, N);
    return Fine::Completa;
}

}  // namespace

// The counters are cleared before the forecast is checked, so a refused forecast leaves them at 0.
// They are set again after the enumeration for all three endings, so a partial run reports what it
// reached.
Risultato SviluppaSistema(Sistema& s, Progresso& prog)
{
    const int64_t totale = CalcolaColonneIntegrali(s);
    s.NumCondizionate = 0;
    s.NumEsaminate = 0;
    if (s.NumNumeri > comb::MaxNumero)
        return Risultato::fallito("Il pronostico contiene più di 55 numeri.");
    prog.massimo(totale);

    Stato st;
    Fine fine = Fine::Completa;
    // With no columns to develop, no tables are built, the current column is left as it was and
    // the run still ends as completed.
    if (totale > 0) {
        const Condizioni cc(s);
        const Preparazione pr(s, cc);
        // The tables are built even when no test is active, because EnumeraTutte takes the numbers
        // from them.
        fine = cc.nessunaAttiva() ? EnumeraTutte(s, pr, prog, st) : Enumera(s, cc, pr, prog, st);
    }
    // At most C(55, 5) = 3,478,761 columns exist, so the narrowing loses nothing.
    s.NumEsaminate = static_cast<int32_t>(st.esaminate);
    s.NumCondizionate = st.accettate;

    switch (fine) {
    case Fine::Interrotta: {
        // The count with one leading blank, no separators: two blanks after the colon.
        std::string testo = "Condizionate: ";
        testo.append(" ").append(std::to_string(st.accettate));
        ScriviPannello(2, testo);
        return Risultato::interrotto();
    }
    // The rows accepted before the space ran out stay in ColonneCondizionate, and NumCondizionate
    // gives their number.
    case Fine::Piena:
        return Risultato::memoriaEsaurita();
    case Fine::Completa:
        break;
    }
    // A last report, so that the final totals are shown even when they fall between two steps. Its
    // answer is ignored because there is nothing left to stop.
    prog.avanza(st.esaminate, st.esaminate, st.accettate);
    return Risultato::completato();
}
