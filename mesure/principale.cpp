// mesure/principale.cpp — point d'entrée de vorn2mesure : la commande, ses
// mots, le nom du résultat, le répertoire de travail, puis la commande.
// Le modèle travaille en silence : la console ne va nulle part.
//
// Usage : vorn2mesure COMMANDE [MOT VALEUR]...   (vorn2mesure aide)
#include <unistd.h> // chdir()

#include <cstdlib> // getenv()

#include <cerrno>     // errno
#include <cstdio>     // printf(), fprintf()
#include <cstring>    // strcmp()
#include <filesystem> // absolute()
#include <string>
#include <system_error>

#include "mesure/commandes.h"
#include "mesure/depart.h"    // departRepertoireDeDonnees()
#include "mesure/execution.h" // mesureMessage()
#include "mesure/fichier.h"   // fichierProtegeSignaux()
#include "mesure/mots.h"
#include "modele/console.h"         // consoleChoisit(), CONSOLE_MUETTE
#include "sauvegarde/disque.h"      // disqueRaison()
#include "sauvegarde/emplacement.h" // emplacementSuitLiens()

namespace
{

// Un mot de l'aide : nom, valeurs, effet, en colonnes alignées sur les
// caractères et non les octets (UTF-8).
void ligneAide(FILE *flux, const motMesure &mot)
{
    const char *valeurs = mot.valeurs != nullptr ? mot.valeurs : "(seul, sans valeur)";
    int largeur = 0;
    for (const char *c = valeurs; *c != '\0'; c++)
        largeur += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
    std::fprintf(flux, "  %-16s %s%*s %s\n", mot.nom, valeurs, largeur < 32 ? 32 - largeur : 0, "",
                 mot.effet);
}

void aide(FILE *flux)
{
    std::fprintf(flux, "Usage : vorn2mesure COMMANDE [MOT VALEUR]...\n\nCommandes :\n");
    for (int i = 0; i < NOMBRE_COMMANDES_MESURE; i++) {
        const commandeMesure &c = COMMANDES_MESURE[i];
        std::fprintf(flux, "  %-10s %s\n             mots :", c.nom, c.resume);
        for (const char *const *m = c.mots; *m != nullptr; m++)
            std::fprintf(flux, " %s", *m == MOTS_DU_FICHIER ? "PARAMÈTRES" : *m);
        std::fprintf(flux, "\n");
    }
    std::fprintf(flux, "\nMots (chacun suivi de sa valeur, dans n'importe quel ordre) :\n");
    for (int i = 0; i < NOMBRE_MOTS_MESURE; i++)
        ligneAide(flux, MOTS_MESURE[i]);
    std::fprintf(flux,
                 "\nPARAMÈTRES : une ligne du fichier de paramètres par mot, dans ses unités ;\n"
                 "avec etat, comme si le fichier de l'état portait cette valeur (nombre et\n"
                 "soliton y sont refusés, dt et equation en sont des lignes) :\n");
    for (const motMesure &m : motsParametres())
        ligneAide(flux, m);
    std::fprintf(flux, "\nStatuts de sortie :\n"
                       "  0  mesure faite, résultats écrits\n"
                       "  1  la machine manque (mémoire, SDL, polices) : rien n'est écrit\n"
                       "  2  entrée fautive ou écriture impossible : rien n'est écrit\n"
                       "  3  la chaîne a divergé : résultats écrits, « nan » dès la divergence, "
                       "état final non enregistré\n");
}

// Un chemin relatif se lit depuis le répertoire d'appel, même avec repertoire.
std::string absolu(const std::string &chemin)
{
    std::error_code erreur;
    const std::filesystem::path p = std::filesystem::absolute(chemin, erreur);
    return erreur ? chemin : p.string();
}

} // namespace

int main(int nb, char *opt[])
{
    if (nb < 2) {
        aide(stderr);
        return MESURE_REFUSEE;
    }
    if (std::strcmp(opt[1], "aide") == 0 || std::strcmp(opt[1], "help") == 0) {
        aide(stdout);
        return MESURE_REUSSIE;
    }
    const commandeMesure *commande = commandeCherche(opt[1]);
    if (commande == nullptr) {
        std::string liste;
        for (int i = 0; i < NOMBRE_COMMANDES_MESURE; i++)
            liste += std::string(i ? ", " : "") + COMMANDES_MESURE[i].nom;
        mesureMessage(std::string("commande inconnue « ") + opt[1] + " » (" + liste +
                      " ; vorn2mesure aide)");
        return MESURE_REFUSEE;
    }

    consoleChoisit(&CONSOLE_MUETTE);
    // Un lien posé au nom d'un fichier d'emplacement n'est pas suivi : l'outil
    // ne lit que les états du répertoire de travail.
    emplacementSuitLiens(false);
    reglages r;
    reglagesInitialise(&r);
    std::string erreur;
    if (motsLecture(&r, commande->mots, nb - 2, opt + 2, &erreur, commande->fichiers) != 0) {
        mesureMessage(erreur);
        return MESURE_REFUSEE;
    }
    if (!(r.temps > 0.0))
        r.temps = commande->tempsDefaut;
    if (r.sortie.empty()) {
        // Une part d'une courbe partagée a son propre nom : courbe_dd_partie3de8.csv.
        const std::string partie =
            r.parties > 0 ? "_partie" + std::to_string(r.partie) + "de" + std::to_string(r.parties)
                          : "";
        r.sortie = std::string(commande->nom) + (r.etat.empty() ? "" : "_" + r.etat) + partie +
                   commande->extension;
        std::fprintf(stderr, "vorn2mesure : résultat dans %s (mot sortie pour un autre nom)\n",
                     r.sortie.c_str());
    }
    r.sortie = absolu(r.sortie);
    if (!r.donnees.empty())
        r.donnees = absolu(r.donnees);
    if (!r.graphique.empty())
        r.graphique = absolu(r.graphique);
    for (std::string &f : r.fichiers)
        f = absolu(f);
    // Sans données ici, celles de l'utilisateur, là où le lanceur les met ;
    // seulement pour une commande qui en a besoin.
    const bool donnees =
        !r.etat.empty() || !r.enregistre.empty() || std::strcmp(commande->nom, "image") == 0;
    if (r.repertoire.empty() && donnees) {
        r.repertoire = departRepertoireDeDonnees();
        if (!r.repertoire.empty())
            std::fprintf(stderr,
                         "vorn2mesure : données lues dans %s (aucun donnees/enregistrement ici ; "
                         "mot repertoire pour un autre)\n",
                         r.repertoire.c_str());
    }
    if (!r.repertoire.empty() && chdir(r.repertoire.c_str()) != 0) {
        mesureMessage("répertoire de travail « " + r.repertoire +
                      " » inaccessible : " + disqueRaison(errno));
        return MESURE_REFUSEE;
    }
    fichierProtegeSignaux();
    return commande->execute(&r);
}
