// mesure/joindre.h — la commande joindre : les fichiers des parts d'une
// courbe de points indépendants (courbe ... independant partie K/N) réunis
// en le fichier que donne la même courbe d'un seul tenant. Les lignes sont
// reprises telles quelles, rangées par γ croissant ; une part manquante ou
// donnée deux fois se voit à un trou ou à un doublon dans le pas de γ.
#pragma once

#include <string>
#include <vector>

struct reglages;

// Réunit les parts (contenus des fichiers) en un texte. 0, ou 1 et le
// message ; noms sert aux messages.
int joindreParts(const std::vector<std::string> &contenus, const std::vector<std::string> &noms,
                 std::string *resultat, std::string *erreur);

int joindreExecute(const reglages *reglages);
