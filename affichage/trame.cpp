// affichage/trame.cpp — la dernière trame dessinée, comparée à celle du tic :
// les membres que le dessin lit, rien de plus. Sans dépendance à la SDL.
#include "affichage/trame.h"

#include <cstring> // std::memcmp(), std::memcpy()

// Les enregistrements comparés octet par octet n'ont que des int et des
// float : pas de trou entre leurs membres, et un float NaN s'égale lui-même.
static_assert(sizeof(pointTrame) == 4 * sizeof(int) + sizeof(float), "pointTrame sans trou");
static_assert(sizeof(pointEcran) == 2 * sizeof(int), "pointEcran sans trou");

// Le panneau sans la souris : la position et la boîte suivent le pointeur à
// chaque tic, et le panneau n'a rien qui change à son survol.
static void panneauSansSouris(struct commandes *panneau)
{
    panneau->sourisX = panneau->sourisY = 0;
    panneau->sourisMinX = panneau->sourisMaxX = 0;
    panneau->sourisMinY = panneau->sourisMaxY = 0;
}

// D'un point projeté, ce que la trame en retient.
static pointTrame pointVu(const pointGraphe *p)
{
    return {p->masseX, p->masseY, p->axeX, p->axeY, p->sinus};
}

int trameAFaire(trame *trame, const graphe *graphe, const commandes *commandes,
                const capteurs *capteurs, int largeur, int hauteur)
{
    struct commandes panneau = *commandes;
    panneauSansSouris(&panneau);
    bool pareille = trame->valide == 1 && trame->largeur == largeur && trame->hauteur == hauteur &&
                    std::memcmp(&trame->commandes, &panneau, sizeof panneau) == 0 &&
                    std::memcmp(&trame->capteurs, capteurs, sizeof *capteurs) == 0 &&
                    std::memcmp(trame->supportX, graphe->supportX, sizeof graphe->supportX) == 0 &&
                    std::memcmp(trame->supportY, graphe->supportY, sizeof graphe->supportY) == 0 &&
                    trame->support == graphe->support && trame->vueDessous == graphe->vueDessous &&
                    trame->vueCoteSupport == graphe->vueCoteSupport &&
                    trame->vueCoteNegatif == graphe->vueCoteNegatif;
    if (pareille) {
        // Les points, dans l'ordre de la chaîne, comparés sur place.
        pareille = trame->nombre == graphe->nombre;
        for (int i = 0; pareille && i < graphe->nombre; i++) {
            const pointTrame vu = pointVu(&graphe->points[i]);
            pareille = std::memcmp(&vu, &trame->points[i], sizeof vu) == 0;
        }
    }
    if (pareille)
        return 0;
    trame->largeur = largeur;
    trame->hauteur = hauteur;
    trame->commandes = panneau;
    std::memcpy(&trame->capteurs, capteurs, sizeof *capteurs);
    std::memcpy(trame->supportX, graphe->supportX, sizeof graphe->supportX);
    std::memcpy(trame->supportY, graphe->supportY, sizeof graphe->supportY);
    trame->support = graphe->support;
    trame->vueDessous = graphe->vueDessous;
    trame->vueCoteSupport = graphe->vueCoteSupport;
    trame->vueCoteNegatif = graphe->vueCoteNegatif;
    trame->nombre = graphe->nombre;
    for (int i = 0; i < graphe->nombre; i++)
        trame->points[i] = pointVu(&graphe->points[i]);
    trame->valide = 1;
    return 1;
}

void trameOublie(trame *trame)
{
    trame->valide = 0;
}
