// tests/mesure/entrees_test.cpp — les entrées fautives de l'outil de mesure,
// en une table : statut 2, un message français qui dit la faute sur la
// sortie d'erreur, et aucun fichier laissé, ni partiel ni vide.
#include "outil.h"

namespace
{

// A row of CAS, which becomes one run of the tool and one gtest case. A row should carry a single
// fault: the test looks for one piece of message, and a second fault could be reported in its
// place.
struct casFautif {
    // Becomes the suffix of the gtest test name, so it must be unique in the table and made of
    // ASCII letters, digits or underscores. An accent, a space or a hyphen is not accepted there.
    const char *nom;
    // The arguments as given to the tool: the command first, then its words. Some words take a
    // value (temps 0) and others stand alone (retour, independant).
    std::vector<std::string> mots;
    const char *message; // un morceau du message attendu
};

// Le texte des paramètres, la ligne-ième (à partir de 1) changée.
std::string avecLigne(std::string texte, int ligne, const std::string &valeur)
{
    // Works on its own copy of the text, so the caller can derive several damaged versions from
    // the same original. The text must have at least ligne lines: past the last newline, find
    // returns npos, npos + 1 is 0, and the search would start again at the first line.
    size_t debut = 0;
    // Each turn moves debut just past the next newline. With "a\nbb\nc\n" and ligne 2, the single
    // turn finds the newline at 1 and leaves debut at 2, the start of "bb". With ligne 1 the loop
    // does not run.
    for (int l = 1; l < ligne; l++)
        debut = texte.find('\n', debut) + 1;
    // The length stops before the newline, which therefore stays, and the later lines keep their
    // numbers. In the example above, find gives 4, so 4 - 2 = 2 characters are replaced. If the
    // last line has no newline, npos makes the length huge and replace cuts it at the end of the
    // text.
    return texte.replace(debut, texte.find('\n', debut) - debut, valeur);
}

// Emplacements abîmés posés dans le répertoire de travail de l'essai.
void prepareEmplacements(const travailTemporaire &t)
{
    // The damaged slots below start from slot aa and differ from it only by the fault they carry,
    // so the expected message can be tied to that fault.
    const std::string parametres = contenuDe(t.enregistrement("parametre_aa.vorn"));
    const std::string positions = contenuDe(t.enregistrement("position_aa.vorn"));
    auto ecrit = [&](const std::string &fichier, const std::string &texte) {
        // The stream is a temporary: it is destroyed at the end of the statement, which flushes
        // and closes the file before the tool is started. Binary mode keeps the bytes as they were
        // read.
        std::ofstream(t.enregistrement(fichier), std::ios::binary) << texte;
    };
    // m : le cinquième nombre (fréquence) n'en est pas un.
    ecrit("parametre_m.vorn", avecLigne(parametres, 5, "abc"));
    // The positions stay intact, so the unreadable fifth parameter is the only thing wrong with
    // slot m.
    ecrit("position_m.vorn", positions);
    // n : les positions s'arrêtent à la moitié de la chaîne.
    ecrit("parametre_n.vorn", parametres);
    // The cut is made at half the bytes, not at a line end, so the last line may itself be cut
    // short. The parameters still announce the full number of pendulums, hence the expected
    // "incomplet".
    ecrit("position_n.vorn", positions.substr(0, positions.size() / 2));
    // o : 700 pendules, que le validateur du programme refuse.
    ecrit("parametre_o.vorn", avecLigne(parametres, 12, "700"));
    // The positions are still those of aa and are not extended to 700 lines. The case etatRefuse
    // nevertheless expects the refusal of the number, not the "incomplet" of slot n.
    ecrit("position_o.vorn", positions);
    // p : les paramètres sans les positions.
    ecrit("parametre_p.vorn", parametres);
    // u : une masse minuscule, que le message historique écrit 0.000000.
    ecrit("parametre_u.vorn", avecLigne(parametres, 16, "1e-9"));
    // With six decimals, 1e-9 prints as 0.000000. The case etatValeurMinuscule therefore also
    // expects the line number and the value as 1e-09, without which the message would not show
    // what was read.
    ecrit("position_u.vorn", positions);
    // v : un angle qu'aucun float ne tient.
    ecrit("parametre_v.vorn", parametres);
    // 1e300 fits in a double but is beyond the largest float, about 3.4e38. The bad line goes in
    // front of the others because the expected message names "ligne 1"; placed elsewhere, the case
    // would have to change too.
    ecrit("position_v.vorn", "0.5 1e300\n" + positions);
    // y : un répertoire à la place du fichier de paramètres, que la
    // sauvegarde de l'état final ne peut remplacer.
    fs::create_directory(t.enregistrement("parametre_y.vorn"));
    // Parts de courbe : a et b laissent un trou (la part de 0.3 manque), c
    // n'en est pas une.
    const std::string entete = "gamma,courant,tension,vitesse,sens\n";
    // Joined, a and b give 0.1, 0.2, 0.4, 0.5: the step is 0.1 except between 0.2 and 0.4, where
    // the missing part shows. Part a is also given twice by joindreDoublon, which repeats 0.1 and
    // 0.4.
    std::ofstream(t.chemin() / "part_a.csv") << entete << "0.1,1,1,1,montee\n0.4,1,1,1,montee\n";
    std::ofstream(t.chemin() / "part_b.csv") << entete << "0.2,1,1,1,montee\n0.5,1,1,1,montee\n";
    // A well-formed CSV with another header and two columns, so that joindre has to refuse it for
    // what it contains and not because it cannot be read.
    std::ofstream(t.chemin() / "part_c.csv") << "temps,energie\n0,1\n";
}

// gtest finds this function through the namespace of casFautif, so it must stay beside the type.
// Without it, a failing case would be shown as the raw bytes of the structure.
void PrintTo(const casFautif &c, std::ostream *flux)
{
    *flux << c.nom;
}

// Holds no shared state: the working directory is built in the test body, so no case sees the
// files of another and the cases can run in any order or alone.
class EntreeFautive : public ::testing::TestWithParam<casFautif>
{
};

// Prepares the slots, lists the files, runs the tool once, then checks status, message and files
// on that same run. The checks are EXPECT and not ASSERT, so one failure does not hide the next
// ones.
TEST_P(EntreeFautive, StatutDeuxMessageFrancaisEtAucunFichier)
{
    const casFautif &c = GetParam();
    travailTemporaire t;
    prepareEmplacements(t);
    // Must come after prepareEmplacements and before mesure: taken earlier, the list would lack
    // the planted slots and parts, and these would pass for files left by the tool.
    const std::set<std::string> avant = t.fichiers();
    const processus outil = mesure(t, c.mots);
    // Status 2 is the refusal; a chain that diverges ends with 3 in divergence_test.cpp, so a test
    // for merely non-zero would confuse the two.
    EXPECT_EQ(2, outil.statut) << outil.erreur;
    // Only a piece is searched, so the rest of the message may change freely. The piece may span
    // lines: ligneHorsBornes includes a newline and the indented start of the ERREUR line that
    // follows.
    EXPECT_NE(std::string::npos, outil.erreur.find(c.message))
        << "attendu « " << c.message << " » dans : " << outil.erreur;
    EXPECT_NE(std::string::npos, outil.erreur.find("vorn2mesure : ")) << outil.erreur;
    // Comparing whole sets also catches a file that has disappeared. In enregistreImpossible the
    // output r.csv is valid and only the saving to y fails, yet r.csv must be absent as well.
    EXPECT_EQ(avant, t.fichiers()) << "un fichier est resté";
}

// Rows naming m, n, o, p, u, v or y rely on what prepareEmplacements writes there. Conversely,
// slot k and the directory "absent" must never be created, since several rows expect them to be
// missing. Limits are often tested just outside: partie 4/3 and 0/3 surround the range 1 to 3. The
// range 0:1:1e-6 asks for about a million points, above the 100000 named in its message.
const casFautif CAS[] = {
    {"commande", {"spectacle"}, "commande inconnue « spectacle »"},
    {"mot", {"serie", "vitesse", "3", "sortie", "r.csv"}, "mot inconnu « vitesse »"},
    {"motAutreCommande", {"serie", "grandeur", "phase", "sortie", "r.csv"}, "mot sans effet ici"},
    {"valeurManquante", {"serie", "sortie", "r.csv", "temps"}, "« temps » attend une valeur"},
    {"motDeuxFois", {"serie", "temps", "1", "temps", "2", "sortie", "r.csv"}, "deux fois"},
    {"nombre", {"serie", "nombre", "700", "sortie", "r.csv"}, "Option nombre non valide"},
    {"dt", {"serie", "dt", "0.00301", "sortie", "r.csv"}, "Option dt non valide"},
    {"duree", {"diagramme", "duree", "0", "sortie", "r.png"}, "Option duree non valide"},
    {"soliton", {"image", "soliton", "49", "sortie", "r.png"}, "Option soliton non valide"},
    {"equation", {"serie", "equation", "5", "sortie", "r.csv"}, "Option equation non valide"},
    {"pasUnNombre", {"serie", "nombre", "12abc", "sortie", "r.csv"}, "nombre entier est attendu"},
    {"tempsNul", {"serie", "temps", "0", "sortie", "r.csv"}, "doit être positif"},
    {"tempsNegatif", {"diagramme", "temps", "-3", "sortie", "r.png"}, "doit être positif"},
    {"nomEtat", {"serie", "etat", "abc", "sortie", "r.csv"}, "emplacement inconnu"},
    {"etatAbsent", {"serie", "etat", "k", "sortie", "r.csv"}, "n'existe pas"},
    {"etatSansPositions", {"diagramme", "etat", "p", "sortie", "r.png"}, "n'existe pas"},
    {"etatIllisible", {"serie", "etat", "m", "sortie", "r.csv"}, "ne se lit pas"},
    {"etatTronque", {"diagramme", "etat", "n", "sortie", "r.png"}, "incomplet"},
    {"etatRefuse", {"image", "etat", "o", "sortie", "r.png"}, "le programme le refuse"},
    {"etatValeurMinuscule",
     {"serie", "etat", "u", "sortie", "r.csv"},
     "(*systeme).masse = 1.000000 (ligne 16 du fichier : 1e-09)"},
    {"etatAngleSansFloat",
     {"serie", "etat", "v", "sortie", "r.csv"},
     "/donnees/enregistrement/position_v.vorn (ligne 1) n'est pas un nombre fini"},
    {"sortieImpossible", {"serie", "sortie", "absent/r.csv"}, "impossible d'écrire"},
    {"sortieRepertoire", {"image", "sortie", "donnees"}, "c'est un répertoire"},
    {"donneesImpossibles",
     {"diagramme", "sortie", "r.png", "donnees", "absent/m.csv"},
     "impossible d'écrire"},
    {"enregistrePrepare", {"serie", "enregistre", "aa", "sortie", "r.csv"}, "d'une lettre"},
    {"enregistreImpossible",
     {"serie", "temps", "0.01", "enregistre", "y", "sortie", "r.csv"},
     "l'état final n'a pas pu être enregistré dans « y »"},
    {"grandeur", {"diagramme", "grandeur", "couleur", "sortie", "r.png"}, "phase, vitesse ou"},
    {"taille", {"image", "taille", "10x10", "sortie", "r.png"}, "« taille 10x10 »"},
    {"tailleDiagramme", {"diagramme", "taille", "640x480", "sortie", "r.png"}, "800 × 600"},
    {"echantillon", {"serie", "echantillon", "0", "sortie", "r.csv"}, "echantillon 0"},
    {"repertoire", {"serie", "repertoire", "absent", "sortie", "r.csv"}, "inaccessible"},
    // les lignes du fichier de paramètres, par leurs mots
    {"ligneHorsBornes",
     {"serie", "etat", "dd", "masse", "100", "sortie", "r.csv"},
     "« masse 100 » refusé par le programme (0.7 à 77.7 (1)) :\n    ERREUR systemeInitialiseMasse"},
    {"ligneSansEtat",
     {"serie", "gravitation", "0.01", "sortie", "r.csv"},
     "« gravitation 0.01 » refusé"},
    {"ligneParPendule",
     {"serie", "etat", "aa", "couplage", "30000", "sortie", "r.csv"},
     "« couplage 30000 » refusé par le programme (0.099 à 99.9 fois nombre"},
    {"ligneEntierHorsBornes",
     {"diagramme", "libreFixe", "5", "sortie", "r.png"},
     "« libreFixe 5 » refusé"},
    {"ligneTorsion",
     {"serie", "etat", "aa", "torsion", "400", "sortie", "r.csv"},
     "« torsion 400 » refusé"},
    {"ligneImage",
     {"image", "etat", "bb", "dissipation", "0", "sortie", "r.png"},
     "« dissipation 0 » refusé"},
    {"ligneSpectre",
     {"spectre", "etat", "ii", "masse", "0.1", "sortie", "r.csv"},
     "« masse 0.1 » refusé"},
    {"ligneCourbe",
     {"courbe", "etat", "dd", "gamma", "0.1:0.2:0.1", "couplage", "1", "sortie", "r.csv"},
     "« couplage 1 » refusé"},
    {"ligneEntiere",
     {"serie", "generateur", "1.5", "sortie", "r.csv"},
     "« generateur 1.5 » : un nombre entier"},
    {"ligneReelle",
     {"serie", "masse", "lourde", "sortie", "r.csv"},
     "« masse lourde » : un nombre est attendu"},
    {"ligneDeuxFois",
     {"serie", "masse", "2", "masse", "3", "sortie", "r.csv"},
     "« masse » est donné deux fois"},
    {"dtAvecEtat",
     {"serie", "etat", "aa", "dt", "0.5", "sortie", "r.csv"},
     "« dt 0.5 » refusé par le programme"},
    {"equationAvecEtat",
     {"serie", "etat", "aa", "equation", "7", "sortie", "r.csv"},
     "« equation 7 » refusé"},
    {"nombreAvecEtat",
     {"serie", "etat", "aa", "nombre", "300", "sortie", "r.csv"},
     "« nombre 300 » : refusé avec etat, le nombre de pendules est celui de l'état « aa »"},
    {"solitonAvecEtat",
     {"diagramme", "soliton", "2", "etat", "aa", "sortie", "r.png"},
     "« soliton 2 » : refusé avec etat"},
    {"solitonEtDephasage",
     {"serie", "soliton", "1", "dephasage", "3", "sortie", "r.csv"},
     "« soliton » et « dephasage » donnent tous deux"},
    {"solitonEtTorsion",
     {"serie", "torsion", "3", "soliton", "1", "sortie", "r.csv"},
     "« soliton » et « torsion »"},
    {"courbeCourant",
     {"courbe", "etat", "dd", "gamma", "0.1:0.2:0.1", "courantJosephson", "1", "sortie", "r.csv"},
     "la courbe règle elle-même le courant"},
    {"courbeEtatJosephson",
     {"courbe", "gamma", "0.1:0.2:0.1", "etatJosephson", "0", "sortie", "r.csv"},
     "« etatJosephson » : la courbe règle"},
    // courbe
    {"courbeSansGamma", {"courbe", "etat", "dd", "sortie", "r.csv"}, "demande le mot gamma"},
    {"gammaMalForme", {"courbe", "gamma", "0.1:0.5", "sortie", "r.csv"}, "DEBUT:FIN:PAS attendu"},
    {"gammaPasUnNombre", {"courbe", "gamma", "0.1:x:0.1", "sortie", "r.csv"}, "trois nombres"},
    {"gammaVide", {"courbe", "gamma", "0.5:0.1:0.1", "sortie", "r.csv"}, "plage vide"},
    {"gammaPasNul", {"courbe", "gamma", "0.1:0.5:0", "sortie", "r.csv"}, "pas doit être positif"},
    {"gammaTropDePoints", {"courbe", "gamma", "0:1:1e-6", "sortie", "r.csv"}, "100000 points"},
    {"gammaHorsCourant",
     {"courbe", "etat", "dd", "gamma", "0.001:0.01:0.001", "sortie", "r.csv"},
     "que le modèle refuse"},
    {"attenteNegative",
     {"courbe", "gamma", "0.1:0.2:0.1", "attente", "-1", "sortie", "r.csv"},
     "positif ou nul"},
    {"courbeTempsNegatif",
     {"courbe", "gamma", "0.1:0.2:0.1", "temps", "-2", "sortie", "r.csv"},
     "doit être positif"},
    {"partieHors",
     {"courbe", "gamma", "0.1:0.2:0.1", "independant", "partie", "4/3", "sortie", "r.csv"},
     "K doit aller de 1 à 3"},
    {"partieZero",
     {"courbe", "gamma", "0.1:0.2:0.1", "independant", "partie", "0/3", "sortie", "r.csv"},
     "K doit aller de 1 à 3"},
    {"partieMalFormee",
     {"courbe", "gamma", "0.1:0.2:0.1", "independant", "partie", "3", "sortie", "r.csv"},
     "K/N attendu"},
    {"partieAdiabatique",
     {"courbe", "gamma", "0.1:0.2:0.1", "partie", "1/2", "sortie", "r.csv"},
     "ajouter independant"},
    {"retourIndependant",
     {"courbe", "gamma", "0.1:0.2:0.1", "retour", "independant", "sortie", "r.csv"},
     "retour ne va qu'avec"},
    {"enregistreIndependant",
     {"courbe", "gamma", "0.1:0.2:0.1", "independant", "enregistre", "z", "sortie", "r.csv"},
     "enregistre ne va qu'avec"},
    {"courbeEtatIllisible",
     {"courbe", "etat", "m", "gamma", "0.1:0.2:0.1", "sortie", "r.csv"},
     "ne se lit pas"},
    {"graphiqueImpossible",
     {"courbe", "gamma", "0.1:0.2:0.1", "sortie", "r.csv", "graphique", "absent/c.png"},
     "impossible d'écrire"},
    // spectre
    {"bruitNegatif", {"spectre", "bruit", "-0.1", "sortie", "r.csv"}, "amplitude de 0 à 10"},
    {"graineNegative", {"spectre", "graine", "-3", "sortie", "r.csv"}, "entier positif ou nul"},
    {"spectreTempsNegatif", {"spectre", "temps", "-5", "sortie", "r.csv"}, "doit être positif"},
    {"spectreTropLong",
     {"spectre", "nombre", "601", "temps", "1000000", "sortie", "r.csv"},
     "spectre trop long"},
    {"spectreEtatAbsent", {"spectre", "etat", "k", "sortie", "r.csv"}, "n'existe pas"},
    {"spectreGraphiqueImpossible",
     {"spectre", "sortie", "r.csv", "graphique", "absent/s.png"},
     "impossible d'écrire"},
    // joindre
    {"joindreSansParts", {"joindre", "sortie", "j.csv"}, "demande les fichiers des parts"},
    {"joindrePartAbsente", {"joindre", "sortie", "j.csv", "absente.csv"}, "impossible de lire"},
    {"joindrePasUnePart", {"joindre", "sortie", "j.csv", "part_c.csv"}, "n'est pas une part"},
    {"joindreTrou", {"joindre", "sortie", "j.csv", "part_a.csv", "part_b.csv"}, "une part manque"},
    {"joindreDoublon", {"joindre", "sortie", "j.csv", "part_a.csv", "part_a.csv"}, "deux fois"},
};

// ValuesIn makes one test per row, so a new fault only needs a new row in CAS.
INSTANTIATE_TEST_SUITE_P(Mesure, EntreeFautive, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<casFautif> &info) {
                             // Names the case after its row instead of its index: etatTronque can
                             // be picked with a filter ending in /etatTronque, and inserting a row
                             // does not rename the others.
                             return std::string(info.param.nom);
                         });

} // namespace
