// affichage/commandes.h — le panneau de commandes : disposition en fractions
// de la fenêtre, position de la souris, tests de survol, état des aiguilles
// et des lumières. Sans dépendance à la SDL ; le dessin est dans
// dessin/dessinCommandes.
#pragma once

struct systeme;
struct projection;

constexpr int ROTATIFS = 5;
constexpr int BOUTONS_DROITE = 17;
constexpr int ROTATIFS_BAS = 4;
constexpr int BOUTONS_BAS = 21;

struct commandes {
    int limiteDroite;
    int rotatifX;
    int rotatifY[ROTATIFS];
    int rotatifDemiLargeur, rotatifDemiHauteur;
    int aiguilleX[ROTATIFS], aiguilleY[ROTATIFS];
    int limiteBoutons;
    int boutonX;
    int boutonY[BOUTONS_DROITE];
    int demiLargeur, demiHauteur;
    int lumiere[BOUTONS_DROITE];
    int sourisX, sourisY;
    int sourisMinX, sourisMaxX, sourisMinY, sourisMaxY;
    int limiteBas;
    int rotatifBasY;
    int rotatifBasX[ROTATIFS_BAS];
    int basDemiHauteur;
    int boutonBasY;
    int lumiereBasY;
    int basDemiLargeur;
    int boutonBasX[BOUTONS_BAS];
    int lumiereBas[BOUTONS_BAS]; // 0 éteinte, 1 verte, 2 rouge, -1 repère de vitesse
    int curseurX;
    float curseurPenteBas, curseurOrigineBas;
    float curseurPenteHaut, curseurOrigineHaut;
};

void commandesInitialise(commandes *commandes, int largeur, int hauteur);
void commandesSouris(commandes *commandes, int x, int y);
void commandesActualise(const systeme *systeme, const projection *projection, commandes *commandes,
                        int duree, int modePause);

// Tests de survol : indice de l'élément sous la souris, ou -1.
int commandesBoutonDroite(const commandes *commandes);  // 0..16
int commandesRotatifDroite(const commandes *commandes); // 0..4
int commandesBoutonBas(const commandes *commandes);     // 0..20
int commandesRotatifBas(const commandes *commandes);    // 0..3
