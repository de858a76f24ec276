// mesure/joindre.cpp — la commande joindre (voir l'en-tête).
#include "mesure/joindre.h"

#include <fcntl.h> // AT_FDCWD

#include <algorithm> // std::stable_sort()
#include <cmath>     // std::fabs(), std::isfinite()
#include <cstdio>    // fwrite()
#include <cstdlib>   // strtod()
#include <sstream>

#include "mesure/courbe.h" // COURBE_COLONNES
#include "mesure/execution.h"
#include "mesure/fichier.h"
#include "mesure/mots.h"
#include "mesure/statuts.h"    // MESURE_*
#include "sauvegarde/disque.h" // litFichier(), disqueRaison()

namespace
{

// Écart toléré entre deux pas de γ, relatif au pas : les γ sont écrits à 15
// chiffres significatifs.
constexpr double TOL_PAS = 1e-6;
// Une part de 100000 points fait une dizaine de Mo.
constexpr size_t PART_TAILLE_MAX = 64u << 20;

// Keeps the parsed γ only as a sort and spacing key; the text is the line as read, so joining
// never reformats or rounds a value.
struct ligneCourbe {
    double gamma;
    std::string texte;
};

// Formats γ for the error messages with the 15 significant digits the parts are written with, so a
// quoted value can be searched for in the files.
std::string nombre(double x)
{
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.15g", x);
    return texte;
}

} // namespace

// Checks and collects the lines of each part, sorts them together by γ, then requires a single
// regular grid. noms runs parallel to contenus and serves the messages only. Returns 0, or 1 with
// *erreur set; *resultat is written only on success.
int joindreParts(const std::vector<std::string> &contenus, const std::vector<std::string> &noms,
                 std::string *resultat, std::string *erreur)
{
    std::string entete(COURBE_COLONNES);
    entete.pop_back(); // sans la fin de ligne
    std::vector<ligneCourbe> lignes;
    for (size_t f = 0; f < contenus.size(); f++) {
        std::istringstream flux(contenus[f]);
        std::string ligne;
        // An empty part fails the getline and gets the same refusal as a wrong header.
        if (!std::getline(flux, ligne) || ligne != entete) {
            *erreur = "« " + noms[f] +
                      " » n'est pas une part de courbe : la première ligne doit "
                      "être " +
                      entete;
            return 1;
        }
        for (int numero = 2; std::getline(flux, ligne); numero++) {
            char *fin = nullptr;
            const double gamma = std::strtod(ligne.c_str(), &fin);
            const std::string sens = ligne.substr(ligne.rfind(',') + 1);
            // strtod also accepts "nan" and "inf", hence the isfinite test: a NaN key would break
            // the ordering that the sort relies on. A blank line converts nothing and is refused
            // too.
            if (fin == ligne.c_str() || *fin != ',' || !std::isfinite(gamma) || sens != "montee") {
                // La ligne n'est pas citée : un fichier quelconque ne se lit pas ici.
                *erreur = "« " + noms[f] + " », ligne " + std::to_string(numero) +
                          " : pas une ligne d'une courbe de points indépendants (γ fini, puis "
                          "courant, tension, vitesse, et le sens montee)";
                return 1;
            }
            lignes.push_back({gamma, ligne});
        }
    }
    // Parts may be given in any order. Sorting also brings equal γ side by side, which the
    // zero-gap test below needs.
    std::stable_sort(lignes.begin(), lignes.end(),
                     [](const ligneCourbe &a, const ligneCourbe &b) { return a.gamma < b.gamma; });
    // The first gap sets the step for the whole curve: with γ = 0, 0.1, 0.2, 0.4 the step is 0.1
    // and the last gap of 0.2 is refused. With zero or one point the loop does not run.
    for (size_t i = 1; i < lignes.size(); i++) {
        const double pas = lignes[1].gamma - lignes[0].gamma;
        const double ecart = lignes[i].gamma - lignes[i - 1].gamma;
        // Must come before the tolerance test, so that a repeated γ is reported as a duplicate and
        // not as a hole.
        if (ecart == 0.0) {
            *erreur = "γ = " + nombre(lignes[i].gamma) +
                      " est deux fois dans les parts : une part donnée deux fois ?";
            return 1;
        }
        if (std::fabs(ecart - pas) > TOL_PAS * std::fabs(pas)) {
            *erreur = "il manque des points entre γ = " + nombre(lignes[i - 1].gamma) +
                      " et γ = " + nombre(lignes[i].gamma) + " : une part manque ?";
            return 1;
        }
    }
    *resultat = COURBE_COLONNES;
    // Each line gets its newline back, even when a part ended without one, so two parts cannot run
    // together.
    for (const ligneCourbe &l : lignes)
        *resultat += l.texte + "\n";
    return 0;
}

int joindreExecute(const reglages *r)
{
    if (r->fichiers.empty()) {
        mesureMessage("joindre demande les fichiers des parts "
                      "(joindre sortie courbe.csv courbe_partie*.csv)");
        return MESURE_REFUSEE;
    }
    std::vector<std::string> contenus;
    for (const std::string &nom : r->fichiers) {
        // Par la lecture sûre : un tube ne fait pas attendre, un périphérique
        // ne s'ouvre pas ; un lien donné par l'utilisateur mène à son fichier.
        std::string texte;
        int cause = 0;
        // Asking for one byte over the limit distinguishes a part that is too large from one that
        // fits exactly; cause then stays 0 and selects the size message.
        if (!litFichier(AT_FDCWD, nom, PART_TAILLE_MAX + 1, true, &texte, &cause) ||
            texte.size() > PART_TAILLE_MAX) {
            mesureMessage("impossible de lire la part « " + nom + " » : " +
                          (cause != 0 ? disqueRaison(cause) : "trop grande pour une courbe"));
            return MESURE_REFUSEE;
        }
        contenus.push_back(texte);
    }
    std::string resultat, erreur;
    if (joindreParts(contenus, r->fichiers, &resultat, &erreur) != 0) {
        mesureMessage(erreur);
        return MESURE_REFUSEE;
    }
    fichierSortie sortie;
    // The output is opened only once the parts are read and joined, so refused parts never touch
    // it.
    if (fichierOuvre(&sortie, r->sortie, &erreur) != 0) {
        mesureMessage(erreur);
        return MESURE_REFUSEE;
    }
    fichierSortie *sorties[1] = {&sortie};
    bool nonFini = false;
    if (std::fwrite(resultat.data(), 1, resultat.size(), sortie.flux) != resultat.size()) {
        // The message is built from sortie, so it comes before the abandon.
        mesureMessage(fichierEchecEcriture(&sortie));
        fichierAbandonne(&sortie);
        return MESURE_REFUSEE;
    }
    // No simulation ran here, hence no final state to pass.
    if (executionEngage(sorties, 1, nullptr, "", &nonFini, &erreur) != MESURE_REUSSIE) {
        mesureMessage(erreur);
        return MESURE_REFUSEE;
    }
    // One newline belongs to the header: four newlines mean three points.
    const long points = static_cast<long>(std::count(resultat.begin(), resultat.end(), '\n')) - 1;
    std::fprintf(stderr, "vorn2mesure joindre : %zu parts, %ld points ; résultat dans %s\n",
                 r->fichiers.size(), points, sortie.cible.c_str());
    return MESURE_REUSSIE;
}
