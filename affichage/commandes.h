// affichage/commandes.h — le panneau de commandes : disposition en fractions
// de la fenêtre, position de la souris, tests de survol, état des aiguilles
// et des lumières. Sans dépendance à la SDL ; le dessin est dans
// dessin/dessinCommandes.
#pragma once

struct systeme;
struct projection;

constexpr int ROTATIFS = 5;
constexpr int ROTATIFS_BAS = 4;

// Les boutons de la colonne de droite, de haut en bas : l'indice de leur
// place, de leur lumière, de leur action et du test de survol.
enum boutonDroite : int {
    BOUTON_PERIODIQUE, // extrémités
    BOUTON_LIBRES,
    BOUTON_FIXES,
    BOUTON_FIXE_LIBRE,           // un bout fixe, l'autre libre, dans un sens ou dans l'autre
    BOUTON_DISSIPATION_UNIFORME, // forme de la dissipation
    BOUTON_DISSIPATION_NULLE,
    BOUTON_DISSIPATION_ABSORBANTE,
    BOUTON_COURANT_MARCHE, // courant Josephson
    BOUTON_COURANT_ARRET,
    BOUTON_SENS_PLUS,
    BOUTON_SENS_MOINS,
    BOUTON_GENERATEUR_ETEINT, // les quatre modes du générateur, dans leur ordre
    BOUTON_GENERATEUR_SINUS,
    BOUTON_GENERATEUR_CARRE,
    BOUTON_GENERATEUR_IMPULSION,
    BOUTON_KINK, // un tour injecté, +2π puis -2π
    BOUTON_ANTIKINK,
};
constexpr int BOUTONS_DROITE = BOUTON_ANTIKINK + 1;

// Les boutons de la rangée du bas, de gauche à droite, indicés de même.
enum boutonBas : int {
    BOUTON_BAS_ROTATION_3, // rotation automatique, de +3 à -3
    BOUTON_BAS_ROTATION_1,
    BOUTON_BAS_ROTATION_0,
    BOUTON_BAS_ROTATION_MOINS_1,
    BOUTON_BAS_ROTATION_MOINS_3,
    BOUTON_BAS_FOIS_032, // vitesse : les pas par tic multipliés par 0,32
    BOUTON_BAS_FOIS_091,
    BOUTON_BAS_PAUSE,
    BOUTON_BAS_CENT, // 100 pas par tic, le défaut
    BOUTON_BAS_FOIS_11,
    BOUTON_BAS_FOIS_31,
    BOUTON_BAS_MOTIF_1, // positions initiales, motifs 1 à 6
    BOUTON_BAS_MOTIF_2,
    BOUTON_BAS_MOTIF_3,
    BOUTON_BAS_MOTIF_4,
    BOUTON_BAS_MOTIF_5,
    BOUTON_BAS_MOTIF_6,
    BOUTON_BAS_PREPARE_A, // états préparés "aaa" à "ddd"
    BOUTON_BAS_PREPARE_B,
    BOUTON_BAS_PREPARE_C,
    BOUTON_BAS_PREPARE_D,
};
constexpr int BOUTONS_BAS = BOUTON_BAS_PREPARE_D + 1;

// L'état d'une lumière. À droite, allumée pose le mobile sur le bouton ; au
// bas, elle est verte ou rouge. Le repère de vitesse n'allume rien : posé
// sur un bouton de vitesse, il dit sur quelle échelle est le curseur et s'il
// en touche le bout.
enum etatLumiere : int {
    LUMIERE_REPERE_VITESSE = -1,
    LUMIERE_ETEINTE = 0,
    LUMIERE_ALLUMEE = 1, // verte au bas
    LUMIERE_ROUGE = 2,
};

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
    etatLumiere lumiere[BOUTONS_DROITE];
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
    etatLumiere lumiereBas[BOUTONS_BAS];
    int curseurX;
    float curseurPenteBas, curseurOrigineBas;
    float curseurPenteHaut, curseurOrigineHaut;
};

void commandesInitialise(commandes *commandes, int largeur, int hauteur);
void commandesSouris(commandes *commandes, int x, int y);
void commandesActualise(const systeme *systeme, const projection *projection, commandes *commandes,
                        int pasParTic, int modePause);

// Tests de survol : indice de l'élément sous la souris, ou -1.
int commandesBoutonDroite(const commandes *commandes);  // boutonDroite
int commandesRotatifDroite(const commandes *commandes); // 0..4
int commandesBoutonBas(const commandes *commandes);     // boutonBas
int commandesRotatifBas(const commandes *commandes);    // 0..3
