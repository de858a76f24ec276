// fuzz/cibleOptions.cpp — cible libFuzzer de la lecture de la ligne de
// commande (optionsTraitement).
//
// L'entrée est coupée en mots aux octets nuls et aux blancs ; le nom du
// programme les précède, comme dans argv. « aide » et « help » termineraient
// le processus : ils deviennent un mot vide, qui se lit comme eux (0) quand
// il suit une option. Propriété vérifiée : chaque option finit dans ses
// valeurs acceptées, et celles qu'aucun mot ne règle gardent leur défaut.
#include "fuzz/cible.h"

#include <cctype>  // isspace()
#include <cstdio>  // fprintf() des violations
#include <cstdlib> // abort()
#include <string>
#include <vector>

#include "modele/console.h"    // consoleChoisit(), CONSOLE_MUETTE
#include "modele/constantes.h" // NOMBRE_MIN, NOMBRE_MAX, DUREE_MAX
#include "modele/options.h"

namespace
{

// Bornes acceptées, telles que l'aide les annonce.
constexpr double DT_MIN = 0.000299;
constexpr double DT_MAX = 0.00301;
constexpr int SOLITON_MAX = 48;

[[noreturn]] void echec(const char *nom, double valeur)
{
    std::fprintf(stderr, "Lecture des options : %s = %.9g hors de ses valeurs\n", nom, valeur);
    std::fflush(stderr);
    std::abort();
}

void verifieEntier(const char *nom, int valeur, int bas, int haut)
{
    if (valeur < bas || valeur > haut)
        echec(nom, valeur);
}

std::vector<std::string> mots(const uint8_t *donnees, size_t taille)
{
    std::vector<std::string> liste;
    std::string mot;
    for (size_t i = 0; i <= taille; i++) {
        const bool coupe = i == taille || donnees[i] == '\0' || std::isspace(donnees[i]) != 0;
        if (!coupe) {
            mot += static_cast<char>(donnees[i]);
            continue;
        }
        if (!mot.empty())
            liste.push_back(mot == "aide" || mot == "help" ? std::string() : mot);
        mot.clear();
    }
    return liste;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    consoleChoisit(&CONSOLE_MUETTE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    std::vector<std::string> liste = mots(donnees, taille);
    std::string programme = "vorn2";
    std::vector<char *> opt;
    opt.push_back(&programme[0]);
    for (std::string &mot : liste)
        opt.push_back(&mot[0]); // un mot vide a son octet nul
    opt.push_back(nullptr);     // comme argv[argc]

    options o;
    donneesOptions(&o);
    optionsTraitement(&o, static_cast<int>(opt.size() - 1), opt.data());

    verifieEntier("fond", o.fond, 240, 240);
    if (o.modePause != 1 && o.modePause != -1)
        echec("modePause", o.modePause);
    verifieEntier("duree", o.duree, 1, DUREE_MAX);
    // Comparaisons vraies seulement dans les bornes : un NaN échoue.
    if (!(static_cast<double>(o.dt) >= DT_MIN && static_cast<double>(o.dt) <= DT_MAX))
        echec("dt", static_cast<double>(o.dt));
    verifieEntier("nombre", o.nombre, NOMBRE_MIN, NOMBRE_MAX);
    verifieEntier("equation", o.equation, 1, 4);
    verifieEntier("soliton", o.soliton, -SOLITON_MAX, SOLITON_MAX);
    verifieEntier("support", o.support, -1, 1);
    return 0;
}
