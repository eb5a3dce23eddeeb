/*
 * Turns a results page into a list of draws by parsing it with libxml2 and walking the element
 * tree in document order. One recursive walker serves the page scan, the search for a first tag
 * and the collection of the numbers; its callback decides when to stop. A draw is appended after
 * all its parts have been read, so no partial entry reaches the result. Texts are copied into Qt
 * strings, which lets the tree be freed on return.
 */
#include "archive/lettore_risultati.h"

#include <QStringList>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>

namespace {

bool eElemento(const xmlNode* n, const char* nome)
{
    return n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(nome)) == 0;
}

// libxml2 returns an allocated copy that must be released with xmlFree, here and in testoInterno.
// A missing attribute reads as an empty text.
QString attributo(const xmlNode* n, const char* nome)
{
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nome));
    if (!v) return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

QString testoInterno(const xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    if (!v) return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

bool classeCon(const xmlNode* n, const QString& gettone)
{
    // simplified() turns line breaks and runs of blanks into single spaces, so the split yields
    // whole class names. The comparison is exact: "lottoDraws2" does not match.
    return attributo(n, "class").simplified().split(u' ').contains(gettone);
}

// Visits the descendants of `n` (not `n` itself) in document order; `visita`
// returns false to stop.
template <class F>
bool visitaDiscendenti(const xmlNode* n, F&& visita)
{
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (!visita(c)) return false;
        // Passing false upwards ends the walk at every level, not just among the current siblings.
        if (!visitaDiscendenti(c, visita)) return false;
    }
    return true;
}

const xmlNode* primoDiscendente(const xmlNode* n, const char* nome)
{
    const xmlNode* trovato = nullptr;
    visitaDiscendenti(n, [&](const xmlNode* c) {
        if (eElemento(c, nome)) {
            trovato = c;
            return false;
        }
        return true;
    });
    return trovato;
}

// Rounds half to even, whatever the caller's rounding mode.
int64_t arrotonda(double v)
{
    if (!std::isfinite(v)) return 0;
    // The clamp keeps the value within about 8.6 billion either way, so the cast to int64_t is
    // defined, while numbers too large for 32 bits still come out as large.
    const double lim = static_cast<double>(std::numeric_limits<int32_t>::max()) * 4;
    v = std::clamp(v, -lim, lim);
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // nearbyint follows the current rounding mode, hence the switch before it and the restore
    // after it: 12.5 gives 12 and 13.5 gives 14.
    const double r = std::nearbyint(v);
    std::fesetround(modo);
    return static_cast<int64_t>(r);
}

void leggiElemento(const xmlNode* el, std::vector<EstrazioneLetta>& out)
{
    const xmlNode* strong = primoDiscendente(el, "strong");
    if (!strong) return;
    const QString data = testoInterno(strong).trimmed();
    if (!IsDataValida(data)) return;
    const xmlNode* span = primoDiscendente(el, "span");
    // The draw number is a condition only and is not stored. ParseEstrNum's -1 for no digits and 0
    // for overflow both fail here.
    if (!span || ParseEstrNum(testoInterno(span)) <= 0) return;

    EstrazioneLetta e;
    e.giorno = DataToISO(data);
    e.scritto = data;
    size_t contati = 0;
    visitaDiscendenti(el, [&](const xmlNode* c) {
        if (eElemento(c, "li") && attributo(c, "class").contains(QStringLiteral("ball"), Qt::CaseInsensitive))
            e.numeri[contati++] = arrotonda(ValoreIniziale(testoInterno(c)));
        // Stopping at the fifth match also keeps the index into e.numeri within 0..4. An item
        // without a readable number still counts, as 0.
        return contati < 5;
    });
    if (contati < 5) return;
    std::sort(e.numeri.begin(), e.numeri.end());
    out.push_back(std::move(e));
}

}  // namespace

bool IsDataValida(const QString& testo)
{
    // Checks the shape alone, so "99/99/9999" passes. The length is tested first, which makes the
    // two index accesses valid.
    return testo.size() == 10 && testo[2] == u'/' && testo[5] == u'/';
}

QString DataToISO(const QString& testo)
{
    const QStringList p = testo.split(u'/');
    if (p.size() < 3) return testo;
    return p[2] + u'-' + p[1] + u'-' + p[0];
}

int32_t ParseEstrNum(const QString& testo)
{
    QString cifre;
    // Digits are joined across whatever separates them: "12/2024" becomes 122024.
    for (QChar c : testo)
        if (c >= u'0' && c <= u'9') cifre += c;
    if (cifre.isEmpty()) return -1;
    bool ok = false;
    const int32_t v = cifre.toInt(&ok);
    return ok ? v : 0;
}

double ValoreIniziale(const QString& testo)
{
    QString n;
    bool punto = false, cifre = false;
    for (QChar c : testo) {
        // Blanks are dropped inside a number too, so "1 2" reads as 12. A sign counts only before
        // anything else has been kept, and a second point ends the reading: "3-4" gives 3 and
        // "7.5.1" gives 7.5.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (c >= u'0' && c <= u'9') {
            n += c;
            cifre = true;
        } else if ((c == u'-' || c == u'+') && n.isEmpty()) {
            n += c;
        } else if (c == u'.' && !punto) {
            n += c;
            punto = true;
        } else {
            break;
        }
    }
    // A lone sign or point has no digits and yields 0 without being converted.
    if (!cifre) return 0;
    return n.toDouble();
}

PaginaLetta ParseQuorvantelHTML(const QByteArray& pagina)
{
    PaginaLetta r;
    if (pagina.isEmpty()) return r;
    const int opzioni = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    // The smart pointer frees the tree on every return path; the nodes used below point into it
    // and must not outlive it.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        htmlReadMemory(pagina.constData(), static_cast<int>(pagina.size()), nullptr, nullptr, opzioni), &xmlFreeDoc);
    if (!doc) return r;
    const xmlNode* radice = xmlDocGetRootElement(doc.get());
    if (!radice) return r;
    const QString gettone = QStringLiteral("lottoDraws");
    const auto esamina = [&](const xmlNode* n) {
        if (classeCon(n, gettone)) {
            // Set before the element is read, so a page whose draw elements are all skipped gives
            // true with an empty list, unlike a page that has none.
            r.trovata = true;
            leggiElemento(n, r.estrazioni);
        }
        return true;
    };
    // The walker leaves out its starting node, so the root is examined separately.
    esamina(radice);
    visitaDiscendenti(radice, esamina);
    return r;
}
