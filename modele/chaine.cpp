// modele/chaine.cpp — l'anneau des pendules : création élément par élément,
// longueur et libération. Seules allocations du modèle.
#include "modele/chaine.h"

#include <cstdlib> // malloc(), free()

#include "modele/console.h" // consoleErreur()

// Allocations restant avant un échec simulé ; négatif : jamais d'échec.
static int allocationsAvantEchec = -1;

void chaineEchecAllocation(int n)
{
    allocationsAvantEchec = n;
}

static chaine *chaineAlloue()
{
    if (allocationsAvantEchec == 0)
        return nullptr;
    if (allocationsAvantEchec > 0)
        allocationsAvantEchec--;
    // Élément remis à zéro : un pendule neuf n'a rien d'indéterminé.
    return static_cast<chaine *>(std::calloc(1, sizeof(chaine)));
}

chaine *chaineCreationPremier()
{
    chaine *premier = chaineAlloue();
    if (premier == nullptr) {
        consoleErreur("erreur de malloc dans chaineCreationPremier");
        return nullptr;
    }
    premier->precedent = premier;
    premier->suivant = premier;
    return premier;
}

int chaineCreationPendule(chaine *element)
{
    chaine *nouveau = chaineAlloue();
    if (nouveau == nullptr) {
        consoleErreur("erreur de malloc dans chaineCreationPendule");
        return 1; // l'anneau reste tel qu'il était
    }
    nouveau->precedent = element;
    nouveau->suivant = element->suivant;
    element->suivant->precedent = nouveau;
    element->suivant = nouveau;
    return 0;
}

chaine *chaineCreation(int n)
{
    chaine *premier = chaineCreationPremier();
    if (premier == nullptr)
        return nullptr;
    // Après un échec, inutile d'insister : l'appelant voit l'anneau trop court.
    for (int i = 1; i < n; i++)
        if (chaineCreationPendule(premier) != 0)
            break;
    return premier;
}

int chaineSuppression(chaine *premier)
{
    if (premier == nullptr)
        return 0;
    chaine *element = premier->suivant;
    while (element != premier) {
        chaine *suivant = element->suivant;
        std::free(element);
        element = suivant;
    }
    // Le premier, seul, reste un anneau valide jusqu'à sa propre libération.
    premier->suivant = premier;
    premier->precedent = premier;
    return 0;
}

int chaineLongueur(const chaine *premier)
{
    if (premier == nullptr)
        return 0;
    int n = 1;
    for (const chaine *e = premier->suivant; e != premier; e = e->suivant)
        n++;
    return n;
}
