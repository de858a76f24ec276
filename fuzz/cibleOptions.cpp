// fuzz/cibleOptions.cpp — cible libFuzzer de la lecture de la ligne de
// commande (optionsTraitement).
//
// L'entrée est coupée en mots aux octets nuls et aux blancs ; le nom du
// programme les précède, comme dans argv. Propriétés vérifiées : chaque
// option finit dans ses valeurs acceptées (la table des paramètres), le
// fond, qu'aucun mot ne règle, garde son défaut, et la lecture dit l'aide
// exactement quand un mot « aide » ou « help » est là.
#include "fuzz/cible.h"

#include <cctype>  // isspace()
#include <cstdio>  // fprintf() des violations
#include <cstdlib> // abort()
#include <string>
#include <vector>

#include "controleur/options.h"
#include "modele/console.h"    // consoleChoisit(), CONSOLE_MUETTE
#include "modele/parametres.h" // valeurs acceptées de chaque option

namespace
{

[[noreturn]] void echec(const char *nom, double valeur)
{
    std::fprintf(stderr, "Lecture des options : %s = %.9g hors de ses valeurs\n", nom, valeur);
    std::fflush(stderr);
    std::abort();
}

void verifieEntier(const parametreEntier *parametre, int valeur)
{
    if (!parametreEntierAccepte(parametre, valeur))
        echec(parametre->nom, valeur);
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
            liste.push_back(mot);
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
    const statutOptions statut =
        optionsTraitement(&o, static_cast<int>(opt.size() - 1), opt.data());
    bool aide = false;
    for (const std::string &mot : liste)
        aide = aide || mot == "aide" || mot == "help";
    if ((statut == OPTIONS_AIDE) != aide)
        echec("aide", statut);

    if (o.fond != FOND_DEFAUT)
        echec("fond", o.fond);
    // modePause : l'une des deux bornes seulement.
    if (o.modePause != PARAMETRE_MODE_PAUSE.minimum && o.modePause != PARAMETRE_MODE_PAUSE.maximum)
        echec("modePause", o.modePause);
    verifieEntier(&PARAMETRE_DUREE, o.duree);
    if (!parametreAccepteDouble(&PARAMETRE_DT, static_cast<double>(o.dt)))
        echec("dt", static_cast<double>(o.dt));
    verifieEntier(&PARAMETRE_NOMBRE, o.nombre);
    verifieEntier(&PARAMETRE_EQUATION, o.equation);
    verifieEntier(&PARAMETRE_SOLITON, o.soliton);
    verifieEntier(&PARAMETRE_SUPPORT, o.support);
    return 0;
}
