// outils/manuel.cpp — écrit, à la construction, les pages de manuel vorn2(1)
// et vorn2mesure(1) en français, à partir des textes que l'utilisateur lit
// déjà : le début et les tableaux du README, ou sa section de l'outil de
// mesure, et l'aide que le programme affiche (vorn2 aide, vorn2mesure aide).
// Le manuel ne peut donc pas s'écarter d'eux : il est refait quand ils
// changent. Une section attendue absente du README fait échouer l'outil.
//
// Usage : vorn2manuel [--mesure] <README.md> <aide.txt> <version> <page.1>
#include <cstdio>   // fprintf()
#include <fstream>  // lecture du README et de l'aide, écriture du manuel
#include <iterator> // std::begin(), std::end()
#include <sstream>  // assemblage du texte
#include <string>
#include <vector>

namespace
{

std::vector<std::string> lignes(const std::string &chemin, bool &lu)
{
    std::ifstream f(chemin);
    lu = static_cast<bool>(f);
    std::vector<std::string> resultat;
    for (std::string l; std::getline(f, l);)
        resultat.push_back(l);
    return resultat;
}

bool commencePar(const std::string &s, const std::string &debut)
{
    return s.compare(0, debut.size(), debut) == 0;
}

std::string sansBlancs(const std::string &s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Texte ordinaire pour roff : la barre oblique inverse et le tiret s'échappent,
// `code` passe en gras, l'espace avant « : ; ! ? » » et après « « » devient
// insécable, comme en typographie française ; une ligne ne commence jamais
// par un point ou une apostrophe, qui y seraient des requêtes.
std::string roff(const std::string &s)
{
    std::string r;
    bool code = false;
    for (size_t i = 0; i < s.size(); i++) {
        const char c = s[i];
        const std::string suite = s.substr(i + 1, 2);
        if (c == '\\')
            r += "\\e";
        else if (c == '-')
            r += "\\-";
        else if (c == '`') {
            r += code ? "\\fR" : "\\fB";
            code = !code;
        } else if (c == ' ' && (suite[0] == ':' || suite[0] == ';' || suite[0] == '!' ||
                                suite[0] == '?' || suite == "\xc2\xbb"))
            r += "\\~";
        else if (c == ' ' && i >= 2 && s.compare(i - 2, 2, "\xc2\xab") == 0)
            r += "\\~";
        else
            r += c;
    }
    if (code)
        r += "\\fR";
    if (!r.empty() && (r[0] == '.' || r[0] == '\''))
        r = "\\&" + r;
    return r;
}

// Cellules d'une ligne de tableau « | a | b | ».
std::vector<std::string> cellules(const std::string &ligne)
{
    std::vector<std::string> c;
    std::string s = sansBlancs(ligne);
    if (s.size() < 2)
        return c;
    s = s.substr(1, s.size() - 2);
    size_t debut = 0;
    for (;;) {
        const size_t fin = s.find('|', debut);
        c.push_back(sansBlancs(s.substr(debut, fin - debut)));
        if (fin == std::string::npos)
            break;
        debut = fin + 1;
    }
    return c;
}

bool separation(const std::string &ligne)
{
    return sansBlancs(ligne).find_first_not_of("|-: ") == std::string::npos;
}

// Corps d'une section du README : paragraphes, tableaux et blocs de code.
// Un tableau devient une liste : la première colonne en étiquette, les
// autres dessous, chacune précédée de son titre quand il y en a plusieurs.
void convertit(const std::vector<std::string> &corps, std::ostringstream &m)
{
    size_t i = 0;
    while (i < corps.size()) {
        const std::string l = sansBlancs(corps[i]);
        if (l.empty() || commencePar(l, "![")) {
            i++; // les images du README ne vont pas au manuel
        } else if (commencePar(l, "### ")) {
            m << ".SS " << roff(sansBlancs(l.substr(4))) << "\n";
            i++;
        } else if (commencePar(l, "```")) {
            m << ".PP\n.RS\n.nf\n";
            for (i++; i < corps.size() && !commencePar(sansBlancs(corps[i]), "```"); i++)
                m << roff(corps[i]) << "\n";
            m << ".fi\n.RE\n";
            i++;
        } else if (l[0] == '|') {
            const std::vector<std::string> titres = cellules(l);
            i++;
            if (i < corps.size() && separation(corps[i]))
                i++;
            m << ".PP\n";
            for (; i < corps.size() && sansBlancs(corps[i]).rfind('|', 0) == 0; i++) {
                const std::vector<std::string> c = cellules(corps[i]);
                if (c.empty())
                    continue;
                m << ".TP\n.B " << roff(c[0]) << "\n";
                bool premiere = true;
                for (size_t k = 1; k < c.size(); k++) {
                    if (c[k].empty())
                        continue;
                    if (!premiere)
                        m << ".br\n";
                    premiere = false;
                    if (c.size() > 2 && k < titres.size() && !titres[k].empty())
                        m << roff(titres[k] + " : ") << roff(c[k]) << "\n";
                    else
                        m << roff(c[k]) << "\n";
                }
            }
        } else {
            m << ".PP\n";
            for (; i < corps.size() && !sansBlancs(corps[i]).empty() &&
                   sansBlancs(corps[i])[0] != '|' && !commencePar(sansBlancs(corps[i]), "```") &&
                   !commencePar(sansBlancs(corps[i]), "### ") &&
                   !commencePar(sansBlancs(corps[i]), "![");
                 i++)
                m << roff(sansBlancs(corps[i])) << "\n";
        }
    }
}

// Lignes de la section « ## titre » du README, jusqu'au titre suivant ;
// pour le titre vide, ce qui précède le premier « ## » (sans le « # »).
bool section(const std::vector<std::string> &readme, const std::string &titre,
             std::vector<std::string> &corps)
{
    bool dedans = titre.empty();
    bool trouve = titre.empty();
    for (const std::string &l : readme) {
        if (commencePar(l, "## ")) {
            if (dedans)
                break;
            dedans = sansBlancs(l.substr(3)) == titre;
            trouve = trouve || dedans;
            continue;
        }
        if (dedans && !commencePar(l, "# "))
            corps.push_back(l);
    }
    return trouve;
}

// L'aide telle que le programme l'affiche, tabulations comprises.
void aideDuProgramme(const std::vector<std::string> &aide, const char *commande,
                     std::ostringstream &m)
{
    m << ".SH AIDE DU PROGRAMME\n"
      << ".PP\n"
      << "Le texte que\n.B " << commande << " aide\naffiche :\n"
      << ".PP\n.nf\n.ta 8n 16n 24n 32n 40n 48n\n";
    for (const std::string &l : aide)
        m << roff(l) << "\n";
    m << ".fi\n";
}

// Les sections du README, dans l'ordre du manuel ; faux si l'une manque.
struct morceau {
    const char *readme; // titre de la section du README ("" : l'introduction)
    const char *manuel; // titre de la section du manuel
};

bool morceaux(const std::vector<std::string> &readme, const morceau *debut, const morceau *fin,
              const char *chemin, std::ostringstream &m)
{
    for (const morceau *x = debut; x != fin; x++) {
        std::vector<std::string> corps;
        if (!section(readme, x->readme, corps)) {
            std::fprintf(stderr, "vorn2manuel : section « ## %s » absente de %s\n", x->readme,
                         chemin);
            return false;
        }
        m << ".SH " << roff(x->manuel) << "\n";
        convertit(corps, m);
    }
    return true;
}

// En-tête, nom et synopsis d'une page : la commande, puis « commande aide ».
void entete(const char *commande, const char *titre, const char *source, const char *version,
            const char *nom, const char *arguments, std::ostringstream &m)
{
    m << "'\\\" -*- coding: UTF-8 -*-\n"
      << ".\\\" Écrit par vorn2manuel à partir du README et de l'aide " << source << ".\n"
      << ".TH " << titre << " 1 \"\" \"vorn2 " << roff(version)
      << "\" \"Commandes de l'utilisateur\"\n"
      << ".nh\n" // pas de coupure des mots, ni des chemins
      << ".SH NOM\n"
      << commande << " \\- " << nom << "\n"
      << ".SH SYNOPSIS\n"
      << ".B " << commande << "\n"
      << arguments << "\n"
      << ".br\n"
      << ".B " << commande << " aide\n";
}

bool vorn2(const std::vector<std::string> &readme, const std::vector<std::string> &aide,
           const char *chemin, const char *version, std::ostringstream &m)
{
    entete("vorn2", "VORN2", "du programme", version,
           "simulateur d'une chaîne de pendules couplés (sine\\-Gordon discrète)",
           "[\\fImot valeur\\fR]...", m);
    const morceau liste[] = {
        {"", "DESCRIPTION"},
        {"Options de la ligne de commande", "OPTIONS"},
        {"Commandes", "COMMANDES"},
        {"Expériences préparées", "EXPÉRIENCES PRÉPARÉES"},
        {"Répertoire de données", "FICHIERS"},
    };
    if (!morceaux(readme, std::begin(liste), std::end(liste), chemin, m))
        return false;
    aideDuProgramme(aide, "vorn2", m);
    return true;
}

bool vorn2mesure(const std::vector<std::string> &readme, const std::vector<std::string> &aide,
                 const char *chemin, const char *version, std::ostringstream &m)
{
    entete("vorn2mesure", "VORN2MESURE", "de l'outil", version,
           "mesures de la chaîne de Vorn2 sans fenêtre : séries, diagrammes espace\\-temps, "
           "courbes courant\\-tension, spectres",
           "\\fIcommande\\fR [\\fImot valeur\\fR]...", m);
    const morceau liste[] = {{"Outil de mesure : `vorn2mesure`", "DESCRIPTION"}};
    if (!morceaux(readme, std::begin(liste), std::end(liste), chemin, m))
        return false;
    aideDuProgramme(aide, "vorn2mesure", m);
    m << ".SH VOIR AUSSI\n"
      << ".BR vorn2 (1)\n";
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool mesure = argc == 6 && std::string(argv[1]) == "--mesure";
    if (argc != 5 && !mesure) {
        std::fprintf(stderr,
                     "usage : vorn2manuel [--mesure] <README.md> <aide.txt> <version> <page.1>\n");
        return 1;
    }
    char **a = argv + (mesure ? 2 : 1);
    bool lu = false;
    const std::vector<std::string> readme = lignes(a[0], lu);
    if (!lu) {
        std::fprintf(stderr, "vorn2manuel : %s illisible\n", a[0]);
        return 1;
    }
    const std::vector<std::string> aide = lignes(a[1], lu);
    if (!lu || aide.empty()) {
        std::fprintf(stderr, "vorn2manuel : aide %s illisible ou vide\n", a[1]);
        return 1;
    }

    std::ostringstream m;
    if (!(mesure ? vorn2mesure(readme, aide, a[0], a[2], m) : vorn2(readme, aide, a[0], a[2], m)))
        return 1;

    std::ofstream sortie(a[3]);
    sortie << m.str();
    sortie.close();
    if (!sortie) {
        std::fprintf(stderr, "vorn2manuel : écriture impossible de %s\n", a[3]);
        return 1;
    }
    return 0;
}
