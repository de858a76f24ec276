// mesure/image.h — la commande image : la fenêtre du programme telle qu'il
// la montre juste après le chargement de l'état (Maj+lettre, Ctrl+lettre
// ou bouton du panneau) dans un programme démarré en pause avec les mêmes
// mots, dessinée par le contrôleur et le dessin du programme sur le rendu
// logiciel de la SDL, sans écran (pilote vidéo factice). Avec le mot temps,
// après autant d'Entrée.
#pragma once

#include <vector>

struct deroulement;
struct reglages;
struct systeme;

// Les pixels RVB de la fenêtre, le déroulement des Entrée et une copie de
// l'état final (final, à rendre par systemeSuppression) ; MESURE_* (le
// message est écrit). Une image du répertoire de travail qui ne se charge
// pas refuse la mesure.
int imageFenetre(const reglages *reglages, std::vector<unsigned char> *pixels, int *largeur,
                 int *hauteur, deroulement *deroulement, systeme *final);

int imageExecute(const reglages *reglages);
