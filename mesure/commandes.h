// mesure/commandes.h — la table des commandes de l'outil de mesure : le
// premier mot choisit la commande, qui dit ses mots et le nom par défaut de
// son résultat. Une commande de plus : une ligne ici et son module.
#pragma once

#include "mesure/statuts.h" // MESURE_*

struct reglages;

struct commandeMesure {
    const char *nom;
    const char *resume;
    const char *const *mots; // mots acceptés, nullptr à la fin
    const char *extension;   // du résultat par défaut : commande[_etat].extension
    double tempsDefaut;      // temps simulé sans le mot temps
    int (*execute)(const reglages *reglages); // MESURE_*
    bool fichiers; // prend aussi des noms de fichiers après ses mots (joindre)
};

extern const commandeMesure COMMANDES_MESURE[];
extern const int NOMBRE_COMMANDES_MESURE;

const commandeMesure *commandeCherche(const char *nom);
